/*
 * Plays a key script: playStart reads the whole text, has it parsed and hands the keys and paste
 * texts to the scripted console backend. The backend reads them through pointers, so both are
 * first moved to variables of this file, which outlive the call. Once the keys run out,
 * endOfScript prints the screen and exits with the status that statusAfterOutput gives after
 * closing standard output.
 */
#include "system/play_session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "terminal/console.h"
#include "system/key_script.h"
#include "terminal/screen_text.h"
#include "system/scripted_keys.h"
#include "system/standard_output.h"

namespace talmorix {

namespace {

constexpr size_t kReadChunk = 4096;

// Must not be resized or replaced while keys are still being read from them.
std::vector<Key> playKeys;
std::vector<std::string> playPastes;
bool printColours = false;

bool readAll(std::FILE* file, std::string& text) {
    char chunk[kReadChunk];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    return std::ferror(file) == 0;
}

bool readScript(const char* path, std::string& text, std::string& whyNot) {
    const bool standardInput = std::strcmp(path, "-") == 0;
    std::FILE* file = standardInput ? stdin : std::fopen(path, "rb");
    if (!file) {
        whyNot = std::string("cannot open the key script ") + path + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = readAll(file, text);
    if (!standardInput) std::fclose(file);
    if (!ok) whyNot = std::string("cannot read the key script ") + path;
    return ok;
}

void endOfScript() {
    playPrintScreen();
    std::exit(statusAfterOutput(EXIT_SUCCESS, "talmorix"));
}

}  // namespace

bool playStart(const char* path, bool withColours, std::string& whyNot) {
    std::string text;
    if (!readScript(path, text, whyNot)) return false;
    KeyScript script = parseKeyScript(text);
    if (!script.ok) {
        whyNot = std::string(std::strcmp(path, "-") == 0 ? "standard input" : path) + ", line " + std::to_string(script.line) + ", column " +
                 std::to_string(script.column) + ": " + script.error;
        return false;
    }
    playKeys = std::move(script.keys);
    playPastes = std::move(script.pastes);
    printColours = withColours;
    // The pointers are taken after the moves, since they must point into the vectors that stay.
    scriptedKeysInstall(playKeys.data(), playKeys.size(), endOfScript, playPastes.data(), playPastes.size());
    return true;
}

void playPrintScreen() {
    const CellScreen& screen = consoleScreen();
    // The colour map follows only text that was written in full; a failure is kept and shows up in
    // the exit status.
    if (writeStandardOutput(screenText(screen)) && printColours) writeStandardOutput(screenColourMap(screen));
}

}  // namespace talmorix
