// The command line: the calculator's own words and the program's options.
#pragma once

namespace talmorix {

// What the calculator's words decide: "/n" as the first word turns file
// access off; the first of FSA, FAST (direct) or JP, NFSA (through the
// system) found in any case chooses the output path.
struct StartOptions {
    bool fileAccessEnabled = true;
    bool directScreenOutput = true;
};

struct ProgramOptions {
    StartOptions start;
    bool showHelp = false;
    bool showVersion = false;
    const char* playFile = nullptr;  // "-" for standard input
    bool playColours = false;
    const char* mistake = nullptr;  // set when the options cannot be used
};

// Reads argv[1 ...]. The options --help, --version, --play FILE and
// --colours are taken out first; the calculator's words are judged among
// the words that remain, so "/n" keeps its meaning beside --play.
ProgramOptions readProgramOptions(int count, const char* const* words);

// The text of --help.
const char* usageText();

}  // namespace talmorix
