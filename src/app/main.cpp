// The program's entry: the command line, then the calculator on the
// terminal, or on the in-memory screen with --play.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "dispatch/command_loop.h"
#include "app/start_up.h"
#include "table_command/table_command.h"
#include "system/play_session.h"
#include "system/printer.h"
#include "system/standard_output.h"
#include "terminal/terminal.h"

namespace {

constexpr int kNotSaved = 1;
constexpr int kCannotRun = 2;

int refuse(const std::string& why) {
    std::fprintf(stderr, "talmorix: %s\n", why.c_str());
    return kCannotRun;
}

// Without file access there is no printing either, so nothing is opened.
void startPrinter(const talmorix::StartOptions& start) {
    if (start.fileAccessEnabled) talmorix::printerStart();
}

// Said once the terminal is given back, where the user reads it.
int quitStatus(bool saved, const std::string& whyNot) {
    if (saved) return EXIT_SUCCESS;
    std::fprintf(stderr, "talmorix: the state could not be saved: %s\n", whyNot.c_str());
    return kNotSaved;
}

// Q, a stop request (the window closed, SIGTERM) or Q at the size notice:
// the state is saved before the terminal is given back.
int quitOnTerminal() {
    std::string whyNot;
    const bool saved = talmorix::runQuitSequence(whyNot);
    talmorix::terminalStop();
    return quitStatus(saved, whyNot);
}

int runOnTerminal(const talmorix::ProgramOptions& options) {
    std::string whyNot;
    if (talmorix::terminalStart(options.start.directScreenOutput, whyNot) != talmorix::TerminalStatus::started)
        return refuse(whyNot);
    talmorix::terminalOnStopRequest(quitOnTerminal);
    startPrinter(options.start);
    talmorix::initialiseState(options.start);
    talmorix::runCommandLoop();
    return quitOnTerminal();
}

// The screen printed is the one Q left, before the quit sequence clears it.
int runPlay(const talmorix::ProgramOptions& options) {
    std::string whyNot;
    if (!talmorix::playStart(options.playFile, options.playColours, whyNot)) return refuse(whyNot);
    startPrinter(options.start);
    talmorix::initialiseState(options.start);
    talmorix::runCommandLoop();
    talmorix::playPrintScreen();
    const bool saved = talmorix::runQuitSequence(whyNot);
    return talmorix::statusAfterOutput(quitStatus(saved, whyNot), "talmorix");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "table") return talmorix::runTableCommand(argc, argv);
    const talmorix::ProgramOptions options = talmorix::readProgramOptions(argc, argv);
    if (options.mistake) return refuse(std::string(options.mistake) + " (see --help)");
    if (options.showHelp) {
        talmorix::writeStandardOutput(talmorix::usageText());
        return talmorix::statusAfterOutput(EXIT_SUCCESS, "talmorix");
    }
    if (options.showVersion) {
        talmorix::writeStandardOutput(std::string("talmorix ") + TALMORIX_VERSION + "\n");
        return talmorix::statusAfterOutput(EXIT_SUCCESS, "talmorix");
    }
    return options.playFile ? runPlay(options) : runOnTerminal(options);
}
