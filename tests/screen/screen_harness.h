// Drives the real console, screen and command loop with scripted keys on the
// in-memory screen, and reads the screen back as text.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix::screen_test {

// A fresh screen (blank, yellow on blue, whole window) and the default
// state with file access off.
void resetAll();

// Thrown when a key is awaited after the last one of the script, so that the
// run unwinds back to the runWithKeys that installed the keys.
struct ScriptEnded {};

// Parses `script` (the test fails on a mistake) and installs its keys.
void installScript(std::string_view script);

// Runs `action` with the keys of `script`. True when the action returned;
// false when it was still waiting for a key after the last one.
template <typename Action>
bool runWithKeys(std::string_view script, Action action) {
    installScript(script);
    try {
        action();
    } catch (const ScriptEnded&) {
        return false;
    }
    return true;
}

// runCommandLoop with the keys of `script`: true when it ended through Q.
bool runLoop(std::string_view script);
// The same with the texts of the script's pastes replaced, in their order,
// by `pastes`: texts a key script cannot hold (a line break).
bool runLoopPasting(std::string_view script, const std::vector<std::string>& pastes);

// Screen row `row` (1-25): its 80 characters as UTF-8, and its colours as one
// hexadecimal palette digit per cell.
std::string rowText(int row);
std::string rowForegrounds(int row);
std::string rowBackgrounds(int row);
// Columns `first` ... `last` of a row's text.
std::string cellsText(int row, int first, int last);

// An expected 80-column row: blanks with each (column, UTF-8 text) piece put
// in place.
std::string expectedRow(std::initializer_list<std::pair<int, std::string_view>> pieces);
// An expected colour row: `fill` everywhere, with each (first, last, digit)
// run put in place.
struct ColourRun {
    int first;
    int last;
    char digit;
};
std::string expectedColours(char fill, std::initializer_list<ColourRun> runs);

// n blanks, for texts written as in the notation tables ({16}1;30).
std::string blanks(int n);
// `text` padded with blanks to 55 columns (a window row's interior).
std::string boxed(std::string_view text);

// A fresh empty directory that is removed again; with `enter` it is also the
// working directory meanwhile, so that no save file from elsewhere is read.
class TemporaryDirectory {
  public:
    explicit TemporaryDirectory(const char* name, bool enter = false);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::filesystem::path& path() const { return directory; }

  private:
    std::filesystem::path directory;
    std::filesystem::path previous;
};

// A sexagesimal value from its integer part and fraction places.
SexagesimalNumber sexOf(bool negative, long integer, std::initializer_list<int> fraction = {});

}  // namespace talmorix::screen_test
