/*
 * Turns the argument list into a ProgramOptions in one pass from left to right. readProgramOptions
 * picks out the dash options itself and hands every other word to readCalculatorWord, which fills
 * options.start. A WordReader lives for one such pass and carries what earlier words have settled,
 * so order matters among those words while the options may stand anywhere. The play file is kept
 * as a pointer into the caller's array, which must outlive the result.
 */
#include "app/command_line.h"

#include <cstring>

#include "terminal/letter_case.h"

namespace talmorix {

namespace {

// Has to grow with any longer word added below, or isWord would refuse that word before comparing
// a letter.
constexpr int kLongestWord = 4;  // FAST and NFSA

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The word upper-cased (a-z only) equals `word`, which is in capitals.
bool isWord(const char* parameter, const char* word) {
    const size_t length = std::strlen(parameter);
    // Equal lengths keep the loop inside both strings and rule out prefixes: "FAS" has 3
    // characters against 4 and does not match FAST.
    if (length != std::strlen(word) || length > static_cast<size_t>(kLongestWord)) return false;
    for (size_t i = 0; i < length; ++i) {
        if (upperAscii(parameter[i]) != word[i]) return false;
    }
    return true;
}

struct WordReader {
    bool firstSeen = false;
    bool pathChosen = false;
};

void readCalculatorWord(const char* parameter, WordReader& reader, StartOptions& start) {
    // Whatever word comes first uses up the only chance for /n: after "FSA /n" file access stays
    // on. The comparison is exact, so "/N" leaves it on too.
    if (!reader.firstSeen) {
        reader.firstSeen = true;
        start.fileAccessEnabled = !same(parameter, "/n");
    }
    // The first path word wins: "jp FAST" sets directScreenOutput to false and FAST is then passed
    // over.
    if (reader.pathChosen) return;
    if (isWord(parameter, "FSA") || isWord(parameter, "FAST")) {
        start.directScreenOutput = true;
        reader.pathChosen = true;
    } else if (isWord(parameter, "JP") || isWord(parameter, "NFSA")) {
        start.directScreenOutput = false;
        reader.pathChosen = true;
    }
}

}  // namespace

ProgramOptions readProgramOptions(int count, const char* const* words) {
    ProgramOptions options;
    WordReader reader;
    // words[0] is the program's name by convention, so reading starts at 1; a count of 0 or 1
    // gives the defaults.
    for (int i = 1; i < count; ++i) {
        const char* word = words[i];
        if (same(word, "--help") || same(word, "-h")) {
            options.showHelp = true;
        } else if (same(word, "--version")) {
            options.showVersion = true;
        } else if (same(word, "--colours") || same(word, "--colors")) {
            options.playColours = true;
        } else if (same(word, "--play")) {
            // Tested before the next word is used. The early return keeps the options read so far,
            // and main looks at mistake before showHelp, so "--help --play" is refused.
            if (i + 1 == count) {
                options.mistake = "--play needs a key script file, or - for standard input";
                return options;
            }
            // Stepping past the file name keeps it from being judged as an option or a calculator
            // word: in "--play /n" the file is /n and file access stays on. A second --play
            // replaces the first file.
            options.playFile = words[++i];
        } else {
            // Only words that reach this call count as first, so "--colours /n" still turns file
            // access off, while an unknown word ahead of /n takes its place.
            readCalculatorWord(word, reader, options.start);
        }
    }
    return options;
}

// The text is a literal with static storage, so the caller must not free it. Its "table" form is
// told apart in main before readProgramOptions runs.
const char* usageText() {
    return "Usage: talmorix [/n] [FSA | FAST | JP | NFSA]\n"
           "       talmorix --play FILE [--colours] [/n] [...]\n"
           "       talmorix table --keys KEYS ARGUMENTS [options]\n"
           "\n"
           "An RPN calculator with exact base-60 arithmetic on an 80 x 25 screen.\n"
           "\n"
           "  /n          first word only: no save file is read or written, no printing\n"
           "  FSA, FAST   write straight into the screen (the default)\n"
           "  JP, NFSA    write through the terminal character by character\n"
           "              (the first of these four words decides; any case)\n"
           "  --play FILE play the keys of FILE (- for standard input) on the screen\n"
           "              without a terminal and print the final screen\n"
           "  --colours   with --play: print the colours of the screen as well\n"
           "  --help      show this text\n"
           "  --version   show the version\n"
           "  table ...   as the first word: compute, compare or fit a whole table\n"
           "              without a terminal (talmorix table --help)\n"
           "Other words are ignored. --play, --colours and their file do not count\n"
           "as words, so /n still has to come first among the rest.\n"
           "\n"
           "The state is saved in save.qv (any case) in the current directory.\n"
           "Alt-P prints to TALMORIX_PRINTER:\n"
           "  |COMMAND    pipe each report to sh -c COMMAND (UTF-8); unset: |lp -s\n"
           "  /dev/...    a printer device such as /dev/usb/lp0 (PC code page 437)\n"
           "  PATH        any other path: a file, appended to (UTF-8)\n"
           "\n"
           "Keys besides those the menus show:\n"
           "  Alt-U       undo the last command that changed anything (100 back)\n"
           "  Alt-R       redo what Alt-U undid\n"
           "  L           push LAST X: the X that the last operation used up\n"
           "  Alt-X       show X with all its fifteen places on the prompt line\n"
           "  Alt-W       copy X with all its places to the clipboard (OSC 52)\n"
           "A number pasted into the terminal is pushed as if typed; any other\n"
           "paste is refused with a beep and runs no key. Into an open question a\n"
           "paste is typed into the answer where the answer takes it, else refused.\n"
           "\n"
           "Key scripts: every character is the key that types it (UTF-8; any\n"
           "character of the PC code page), a line break is Enter - the final one\n"
           "too. Named keys: <Enter> <Esc> <BS> <Up> <Down> <F1> ... <F10> <Alt-X>\n"
           "for a letter X, <NUL>, <Paste:TEXT> for TEXT pasted (no <, > or line\n"
           "break in it); << is a plain <. Names are not case-sensitive.\n"
           "An unknown name stops with its line and column and exit status 2.\n"
           "The run ends at Q (the screen printed is the one before quitting, and\n"
           "the quit sequence then runs) or where the script runs out (the screen\n"
           "as it stands; nothing is saved).\n"
           "\n"
           "Output of --play: 25 lines, one per screen row, in UTF-8, with trailing\n"
           "blanks removed. With --colours there follow a line \"foreground:\" and\n"
           "25 lines of 80 hexadecimal digits, the text colour of each cell, then a\n"
           "line \"background:\" and 25 such lines for the background. Colours:\n"
           "0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,\n"
           "8 dark grey, 9 light blue, A light green, B light cyan, C light red,\n"
           "D light magenta, E yellow, F bright white.\n"
           "\n"
           "Exit status: 0 after Q or the end of a script, 1 when the state could not\n"
           "be saved at Q (said on standard error), 2 when the terminal cannot be\n"
           "used, the options are wrong or the key script cannot be read, 3 when\n"
           "standard output cannot be written, 128 + n when signal n ended the run\n"
           "(after the state was saved).\n";
}

}  // namespace talmorix
