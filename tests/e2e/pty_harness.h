// Runs the built program in a pseudo-terminal and reads what it draws back
// through a terminal emulator (libvterm): characters, colours, bells, the
// alternate screen and the cursor, as a user at an xterm would see them.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace talmorix::e2e {

using Milliseconds = std::chrono::milliseconds;
constexpr Milliseconds kPatience{5000};
// A run without a terminal may compute silently for long on a loaded machine
// (a fit); only a minute without a byte is taken as hung.
constexpr Milliseconds kSilentRunPatience{60000};

// Terminal colour numbers as the program sends them (the PC palette mapped
// onto the 16 colours of an xterm).
constexpr int kTermBlue = 4;
constexpr int kTermGreen = 2;
constexpr int kTermLightGreen = 10;
constexpr int kTermYellow = 11;
constexpr int kTermBrightWhite = 15;
constexpr int kTermDefault = -1;

struct SessionOptions {
    std::vector<std::string> arguments{"/n"};
    int columns = 80;
    int rows = 25;
    // Set in the program's environment on top of TERM=xterm-256color and
    // LC_ALL=C.UTF-8.
    std::vector<std::pair<std::string, std::string>> environment;
    // An existing working directory to run in, kept at the end (a second run
    // where the first one left its files); empty: a fresh one of its own.
    std::string directory;
    // Started by a shell (sh -c), as when typed at a prompt: the session's
    // child is then the shell, and the program one of its process group.
    bool throughShell = false;
    // Run by bash -c instead, with the program and its arguments as "$0" and
    // "$@": for a shell with job control (set -m) that Ctrl-Z returns to.
    std::string shellScript;
};

struct ScreenCell {
    std::string text;  // UTF-8, a blank for an empty cell
    int foreground = kTermDefault;
    int background = kTermDefault;
    bool bold = false;
};

// One run of the program. The destructor kills it if it is still running.
struct PtySession {
    pid_t child = -1;
    int master = -1;
    std::string directory;  // the program's working directory, removed at the end
    VTerm* terminal = nullptr;
    VTermScreen* screen = nullptr;
    std::string transcript;  // every byte the program wrote
    int bells = 0;
    bool alternateScreen = false;
    bool cursorVisible = true;
    bool outputEnded = false;
    bool exited = false;
    int waitStatus = 0;
    std::chrono::steady_clock::time_point started;

    PtySession() = default;
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession();
};

// Starts the program in a temporary working directory of its own, or in
// options.directory.
void startSession(PtySession& session, const SessionOptions& options = {});

// Sends bytes as typed keys.
void type(PtySession& session, const std::string& bytes);

// Reads the program's output until `condition` holds or `patience` ran out.
bool waitUntil(PtySession& session, const std::function<bool()>& condition, Milliseconds patience = kPatience);
// Row `row` (1 at the top) as UTF-8, trailing blanks kept.
std::string rowText(PtySession& session, int row);
// Columns `first` … `last` of a row.
std::string cellsText(PtySession& session, int row, int first, int last);
ScreenCell cellAt(PtySession& session, int column, int row);
// Where the terminal's cursor stands: (column, row), (1, 1) at the top left.
std::pair<int, int> cursorPosition(PtySession& session);
// Every row joined by line breaks, trailing blanks removed.
std::string screenText(PtySession& session);
// Waits until the text starting at (column, row) reads `text`.
bool waitForText(PtySession& session, int column, int row, const std::string& text, Milliseconds patience = kPatience);
// Waits until `text` stands anywhere on the screen.
bool waitForTextAnywhere(PtySession& session, const std::string& text, Milliseconds patience = kPatience);

// Changes the terminal's size as a window manager would (TIOCSWINSZ, which
// sends SIGWINCH).
void resizeTerminal(PtySession& session, int columns, int rows);
void sendSignal(PtySession& session, int signal);
// To every process of the session's process group, as the terminal does
// when its window is closed.
void signalProcessGroup(PtySession& session, int signal);
// Closes the terminal, as when its window is closed; nothing more is read.
void hangUp(PtySession& session);
// Waits for the program to end, reading its output meanwhile.
bool waitForExit(PtySession& session, Milliseconds patience = kPatience);
// Waits until no process holds the terminal open any more (the program
// behind a shell has ended too), reading its output meanwhile.
bool waitForTerminalClosed(PtySession& session, Milliseconds patience = kPatience);

// A run with standard input from /dev/null and output into pipes.
struct PlainRun {
    int waitStatus = 0;
    std::string standardOutput;
    std::string standardError;
};
PlainRun runWithoutTerminal(const std::vector<std::string>& arguments);
// bash -c COMMAND in `directory` (empty: a fresh one, removed at the end),
// with the built program as `talmorix` on PATH, standard input from
// /dev/null and both outputs into pipes: for redirections and pipelines.
PlainRun runInShell(const std::string& command, const std::string& directory = "");
// The run's exit status, or -1 when a signal ended it.
int exitStatus(const PlainRun& run);
std::vector<std::string> linesOf(const std::string& text);

// A temporary file holding `text`, removed when it goes out of scope.
struct TableFile {
    std::string path;
    explicit TableFile(const std::string& text);
    ~TableFile();
};

}  // namespace talmorix::e2e
