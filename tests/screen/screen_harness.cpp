/*
 * Drives the command loop with scripted keys and turns the resulting cell screen into strings that
 * tests can compare. A script is parsed into keys held by this file and handed to the key reader;
 * when they run out an exception unwinds the loop, which the run functions report as false. Row
 * readers and builders of expected rows both count columns from 1 and produce UTF-8, so their
 * results compare directly. Screen and calculator state are global and outlive a run, so resetAll
 * has to come before each independent case.
 */
#include "screen_harness.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "dispatch/command_loop.h"
#include "terminal/console.h"
#include "system/key_script.h"
#include "system/scripted_keys.h"
#include "state/calculator_state.h"

namespace talmorix::screen_test {

namespace {

// The key reader is given pointers into these vectors, so they must stay unchanged until the next
// install.
std::vector<Key> scriptKeys;
std::vector<std::string> scriptPastes;

void endOfScript() { throw ScriptEnded{}; }

// Expects well-formed UTF-8, since the lead byte alone decides the length. For °, bytes C2 B0, one
// more byte follows and 2·64 + 30 hex gives B0.
std::u32string fromUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int more = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t u = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= more; ++k) u = (u << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += u;
        i += more + 1;
    }
    return out;
}

// Writes at most three bytes, enough up to U+FFFF: the box line U+2502 becomes E2 94 82.
std::string toUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t u : text) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

void resetAll() {
    consoleScreen() = CellScreen{};
    consoleResetWindow();
    consoleSetForeground(kYellow);
    consoleSetBackground(kBlue);
    consoleSetTextEntry(false);
    // Tests of the save file must therefore call initialiseState after the reset, not before it.
    state.fileAccessEnabled = false;
    setDefaults(state);
    for (DisplayText& text : state.stackText) text.clear();
}

void installScript(std::string_view script) {
    KeyScript parsed = parseKeyScript(script);
    // A script mistake fails the test but does not stop it; whatever was parsed is still
    // installed.
    EXPECT_TRUE(parsed.ok) << "script mistake at line " << parsed.line << ", column " << parsed.column << ": "
                           << parsed.error;
    scriptKeys = std::move(parsed.keys);
    scriptPastes = std::move(parsed.pastes);
    scriptedKeysInstall(scriptKeys.data(), scriptKeys.size(), endOfScript, scriptPastes.data(), scriptPastes.size());
}

bool runLoop(std::string_view script) { return runWithKeys(script, [] { runCommandLoop(); }); }

bool runLoopPasting(std::string_view script, const std::vector<std::string>& pastes) {
    installScript(script);
    EXPECT_EQ(scriptPastes.size(), pastes.size()) << "one text for each paste";
    scriptPastes = pastes;
    // The first install only served to parse the script and count its pastes. Assigning the real
    // texts may move the vector's storage, so the pointers have to be handed over again.
    scriptedKeysInstall(scriptKeys.data(), scriptKeys.size(), endOfScript, scriptPastes.data(), scriptPastes.size());
    try {
        runCommandLoop();
    } catch (const ScriptEnded&) {
        return false;
    }
    return true;
}

std::string rowText(int row) { return cellsText(row, 1, kScreenColumns); }

// Both columns are inclusive, and the result can have more bytes than cells.
std::string cellsText(int row, int first, int last) {
    std::u32string out;
    for (int column = first; column <= last; ++column) out += consoleScreen().cells[row - 1][column - 1].character;
    return toUtf8(out);
}

std::string rowForegrounds(int row) {
    std::string out;
    for (const Cell& cell : consoleScreen().cells[row - 1]) out += kHex[cell.foreground & 0x0F];
    return out;
}

std::string rowBackgrounds(int row) {
    std::string out;
    for (const Cell& cell : consoleScreen().cells[row - 1]) out += kHex[cell.background & 0x0F];
    return out;
}

// Text beyond the last column is cut off, and a later piece overwrites an earlier one.
std::string expectedRow(std::initializer_list<std::pair<int, std::string_view>> pieces) {
    std::u32string row(kScreenColumns, U' ');
    for (const auto& [column, text] : pieces) {
        const std::u32string piece = fromUtf8(text);
        for (size_t i = 0; i < piece.size() && column - 1 + i < row.size(); ++i) row[column - 1 + i] = piece[i];
    }
    return toUtf8(row);
}

std::string expectedColours(char fill, std::initializer_list<ColourRun> runs) {
    std::string row(kScreenColumns, fill);
    for (const ColourRun& run : runs)
        for (int column = run.first; column <= run.last; ++column) row[column - 1] = run.digit;
    return row;
}

std::string blanks(int n) { return std::string(n, ' '); }

// Cuts or pads to 55 characters before encoding, so ° counts as one cell, not two bytes.
std::string boxed(std::string_view text) {
    std::u32string out = fromUtf8(text);
    out.resize(55, U' ');
    return toUtf8(out);
}

// The integer is a magnitude, split from the units leftwards: 60 puts 0 in place 0 and 1 in place
// -1. The sign is set even for zero.
SexagesimalNumber sexOf(bool negative, long integer, std::initializer_list<int> fraction) {
    SexagesimalNumber x;
    x.sign = negative ? 1 : 0;
    for (int place = 0; place >= kFirstPlace; --place) {
        x.place(place) = static_cast<int16_t>(integer % 60);
        integer /= 60;
    }
    int place = 1;
    for (int digit : fraction) x.place(place++) = static_cast<int16_t>(digit);
    return x;
}

TemporaryDirectory::TemporaryDirectory(const char* name, bool enter) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    // mkdtemp replaces the six X in the buffer itself, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary directory";
    directory = pattern;
    if (!enter) return;
    previous = std::filesystem::current_path();
    std::filesystem::current_path(directory);
}

TemporaryDirectory::~TemporaryDirectory() {
    // previous is filled only when the directory was entered. The working directory must move back
    // before the tree is deleted.
    if (!previous.empty()) std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

}  // namespace talmorix::screen_test
