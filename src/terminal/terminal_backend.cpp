// The console on a real terminal through ncursesw: the cell model is drawn
// with only what changed since the last presentation, keys come from
// terminal_input, and every way out puts the terminal back.
#include <langinfo.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "terminal/ascii_glyphs.h"
#include "terminal/clipboard_sequence.h"
#include "terminal/colour_map.h"
#include "terminal/keys.h"
#include "terminal/size_notice.h"
#include "terminal/terminal.h"
#include "terminal/terminal_description.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_rows.h"
#include "terminal/terminal_signals.h"

// After our headers: curses names must not leak into them.
#define NCURSES_NOMACROS
#include <curses.h>

namespace talmorix {

namespace {

constexpr int kPaletteSize = 16;
constexpr int kNoPair = -1;
constexpr int kExitStatusOfSignal = 128;

struct Session {
    bool active = false;
    SCREEN* screen = nullptr;
    FILE* input = nullptr;
    FILE* output = nullptr;
    int inputDescriptor = -1;
    int outputDescriptor = -1;
    bool unicode = true;
    bool linuxConsole = false;
    bool hasAlternateScreen = false;
    int colours = 0;
    int width = 0;
    int height = 0;
    bool tooSmall = false;
    bool noticeShown = false;
    bool shownValid = false;
    // What the terminal shows. Curses keeps a copy too, but handing it all
    // 2000 cells on every present makes a key about five times as slow.
    Cell shown[kScreenRows][kScreenColumns];
    int pairs[kPaletteSize][kPaletteSize];
    int (*stopHandler)() = nullptr;
    bool stopping = false;
};

// Made at first use: built at start it wrote 17 KB, which --version and
// the table command never look at.
Session& session() {
    static Session made;
    return made;
}

// ---- Drawing ---------------------------------------------------------------

wchar_t glyphFor(char32_t c) {
    if (session().unicode || c < 0x80) return static_cast<wchar_t>(c);
    if (wctob(static_cast<wint_t>(c)) != EOF) return static_cast<wchar_t>(c);
    return static_cast<wchar_t>(asciiGlyph(c));
}

int pairFor(const TerminalColour& colour, uint8_t foreground, uint8_t background) {
    if (session().colours <= 0) return 0;
    int& pair = session().pairs[foreground % kPaletteSize][background % kPaletteSize];
    if (pair == kNoPair) {
        pair = alloc_pair(colour.foreground, colour.background);
        if (pair < 0) pair = 0;
    }
    return pair;
}

void drawCell(int row, int column, const Cell& cell) {
    const TerminalColour colour = mapColours(cell.foreground, cell.background, session().colours);
    int pair = pairFor(colour, cell.foreground, cell.background);
    attr_t attributes = A_NORMAL;
    if (colour.bold) attributes |= A_BOLD;
    if (colour.reverse) attributes |= A_REVERSE;
    const wchar_t text[] = {glyphFor(cell.character), L'\0'};
    cchar_t drawn;
    setcchar(&drawn, text, attributes, static_cast<short>(pair), &pair);
    // The bottom right cell reports an error because the cursor cannot move
    // past it, yet it is drawn.
    mvwadd_wch(stdscr, row - 1, column - 1, &drawn);
}

void drawChangedCells(const CellScreen& screen) {
    for (int row = 1; row <= kScreenRows; ++row) {
        const int terminalRow = terminalRowOf(row, session().height);
        if (terminalRow == 0) continue;
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& cell = screen.cells[row - 1][column - 1];
            Cell& was = session().shown[row - 1][column - 1];
            if (session().shownValid && cell == was) continue;
            drawCell(terminalRow, column, cell);
            was = cell;
        }
    }
    session().shownValid = true;
}

void placeCursor(const CellScreen& screen) {
    const int row = std::min(std::max(screen.cursorRow, 1), kScreenRows);
    const int column = std::min(std::max(screen.cursorColumn, 1), kScreenColumns);
    wmove(stdscr, cursorTerminalRow(row, session().height) - 1, column - 1);
}

// The notice, centred, in the terminal's own colours.
void showSizeNotice() {
    if (session().noticeShown) return;
    wbkgdset(stdscr, ' ' | A_NORMAL);
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    werase(stdscr);
    const std::vector<std::u32string> lines = wrapText(sizeNoticeText(session().width, session().height), session().width);
    const int top = std::max(0, (session().height - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < session().height; ++i) {
        std::wstring text;
        for (char32_t c : lines[i]) text += glyphFor(c);
        const int left = std::max(0, (session().width - static_cast<int>(text.size())) / 2);
        mvwaddnwstr(stdscr, top + static_cast<int>(i), left, text.c_str(), static_cast<int>(text.size()));
    }
    wmove(stdscr, 0, 0);
    wnoutrefresh(stdscr);
    doupdate();
    session().noticeShown = true;
}

void takeWindowSize() {
    winsize size{};
    if (ioctl(session().outputDescriptor, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    session().width = COLS;
    session().height = LINES;
    session().tooSmall = !terminalShowsScreen(session().width, session().height);
    session().noticeShown = false;
    session().shownValid = false;
    clearok(curscr, TRUE);
    // Beyond the 80 × 25 cells the terminal keeps its own colours.
    wbkgdset(stdscr, ' ' | A_NORMAL);
    werase(stdscr);
}

void present(const CellScreen& screen) {
    if (!session().active) return;
    if (signalsTakeResize()) takeWindowSize();
    if (session().tooSmall) {
        showSizeNotice();
        return;
    }
    drawChangedCells(screen);
    placeCursor(screen);
    wnoutrefresh(stdscr);
    doupdate();
}

// ---- Keys and stop requests -------------------------------------------------

void tone();
void writeAll(const char* bytes, std::size_t length);

// A script that started the calculator can tell a kill from Q: the process
// ends of the signal itself, without a core dump, as if never caught.
[[noreturn]] void dieOfStopSignal(int signal) {
    terminalStop();
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    std::_Exit(kExitStatusOfSignal + signal);
}

// Runs the program's quit sequence once, and gives its exit status. Should
// it ask for a key while it runs, it gets ESC, which abandons any question.
bool runQuitHandlerOnce(int& status) {
    if (session().stopping) return false;
    session().stopping = true;
    status = session().stopHandler ? session().stopHandler() : EXIT_SUCCESS;
    return true;
}

Key actOnStopRequest(int signal) {
    int status = 0;
    if (!runQuitHandlerOnce(status)) return keyForCharacter(kCharEscape);
    dieOfStopSignal(signal);
}

// Q at the size notice quits as Q at the calculator would.
Key quitAtNotice() {
    int status = EXIT_SUCCESS;
    if (!runQuitHandlerOnce(status)) return keyForCharacter(kCharEscape);
    terminalStop();
    std::exit(status);
}

// Ctrl-Z: the terminal goes back to the shell as at the end of the run, and
// when the shell continues the program the whole screen is drawn afresh.
void suspendToShell() {
    // A stop sent while in the background must not stop the program again
    // as it gives the terminal back.
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    endwin();
    writeAll(kBracketedPasteOff.data(), kBracketedPasteOff.size());
    sigprocmask(SIG_SETMASK, &before, nullptr);
    signalsSuspend();
    // Terminal settings the user changed meanwhile are theirs at the end.
    def_shell_mode();
    flushinp();
    inputDiscard();
    writeAll(kBracketedPasteOn.data(), kBracketedPasteOn.size());
    // The window may have changed size meanwhile.
    takeWindowSize();
    present(consoleScreen());
}

bool isQuitKey(const Key& key) { return key.character == 'q' || key.character == 'Q'; }

// While the notice is shown, keys other than Q are read and dropped with the
// bell, so nothing typed blind reaches the calculator; stop requests still act.
Key readKey() {
    for (;;) {
        if (const int signal = signalsStopRequest()) return actOnStopRequest(signal);
        if (signalsTakeSuspend()) suspendToShell();
        if (signalsTakeResize()) {
            takeWindowSize();
            present(consoleScreen());
        }
        Key key;
        const InputResult result = inputReadKey(consoleTextEntry(), key);
        if (result == InputResult::closed) return actOnStopRequest(SIGHUP);
        if (result != InputResult::key) continue;
        if (!session().tooSmall) return key;
        if (isQuitKey(key)) return quitAtNotice();
        tone();
    }
}

// ---- Tone -------------------------------------------------------------------

void writeAll(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(session().outputDescriptor, bytes, length);
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// The Linux console sounds BEL at a pitch and length set by escapes; they are
// set back to the console's defaults right after.
void tone() {
    if (!session().active) return;
    static const char kConsoleTone[] = "\x1b[10;1000]\x1b[11;150]\a\x1b[10]\x1b[11]";
    static const char kBell[] = "\a";
    if (session().linuxConsole) {
        writeAll(kConsoleTone, sizeof kConsoleTone - 1);
    } else {
        writeAll(kBell, sizeof kBell - 1);
    }
}

// ---- Clipboard and paste ----------------------------------------------------

// The Linux console would print an OSC 52 sequence as text, so it gets none.
bool copyToClipboard(std::string_view text) {
    if (!session().active || session().linuxConsole) return false;
    const std::string sequence = clipboardSequence(text);
    writeAll(sequence.data(), sequence.size());
    return true;
}

std::string_view pastedText() { return inputPastedText(); }

// ---- Start and stop ---------------------------------------------------------

std::string terminalName() {
    const char* name = std::getenv("TERM");
    return name && *name ? name : "(not set)";
}

bool isLinuxConsole() { return terminalName().rfind("linux", 0) == 0; }

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Ctrl-S and Ctrl-Q are keys here, not flow control.
void keysWithoutFlowControl() {
    termios modes{};
    if (tcgetattr(session().inputDescriptor, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(session().inputDescriptor, TCSANOW, &modes);
    def_prog_mode();
}

void setUpColours() {
    session().colours = 0;
    for (auto& row : session().pairs)
        for (int& pair : row) pair = kNoPair;
    if (!has_colors() || start_color() != OK) return;
    use_default_colors();
    session().colours = COLORS;
}

bool openCurses(int inputDescriptor, int outputDescriptor) {
    session().input = fdopen(dup(inputDescriptor), "r");
    session().output = fdopen(dup(outputDescriptor), "w");
    if (session().input && session().output) session().screen = newterm(nullptr, session().output, session().input);
    if (session().screen) return true;
    if (session().input) std::fclose(session().input);
    if (session().output) std::fclose(session().output);
    session().input = session().output = nullptr;
    return false;
}

void setUpScreen() {
    set_term(session().screen);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Updates are never cut short by keys typed ahead.
    typeahead(-1);
    leaveok(stdscr, FALSE);
    curs_set(1);
    keysWithoutFlowControl();
    // Until it has once come back from endwin, ncurses flushes at every
    // cursor move (several writes a key); one round trip makes each
    // presentation one write. Before the colours, whose palette a resume
    // would reset.
    endwin();
    doupdate();
    setUpColours();
}

void stopAtExit() { terminalStop(); }

TerminalStatus refuse(TerminalStatus why, const std::string& message, std::string& whyNot) {
    whyNot = message;
    return why;
}

}  // namespace

TerminalStatus terminalStartOn(int inputDescriptor, int outputDescriptor, bool directOutput, std::string& whyNot) {
    if (session().active) return TerminalStatus::started;
    if (!isatty(inputDescriptor) || !isatty(outputDescriptor))
        return refuse(TerminalStatus::notATerminal,
                      "standard input and output must be a terminal; TALMORIX is a full-screen program", whyNot);
    std::setlocale(LC_CTYPE, "");
    const TerminalDescription description = readTerminalDescription(outputDescriptor);
    if (!description.found || !description.canAddressCursor)
        return refuse(TerminalStatus::cannotAddressCursor,
                      "the terminal (TERM=" + terminalName() +
                          ") cannot place the cursor; TALMORIX needs a full-screen terminal such as xterm or the "
                          "Linux console",
                      whyNot);
    if (!signalsInstall(inputDescriptor, outputDescriptor,
                        description.resetBytes + std::string(kBracketedPasteOff)))
        return refuse(TerminalStatus::cannotAddressCursor, "cannot watch for signals", whyNot);
    if (!openCurses(inputDescriptor, outputDescriptor)) {
        signalsRemove();
        return refuse(TerminalStatus::cannotAddressCursor,
                      "cannot set up the terminal (TERM=" + terminalName() + ")", whyNot);
    }
    session().inputDescriptor = inputDescriptor;
    session().outputDescriptor = outputDescriptor;
    session().unicode = localeIsUtf8();
    session().linuxConsole = isLinuxConsole();
    session().hasAlternateScreen = description.hasAlternateScreen;
    session().stopping = false;
    setUpScreen();
    inputStart(InputSettings{inputDescriptor, signalsWakeDescriptor(), session().unicode, escapeWindowFromEnvironment(),
                             description.keys});
    session().active = true;
    takeWindowSize();
    static bool stopRegistered = false;
    if (!stopRegistered) stopRegistered = std::atexit(stopAtExit) == 0;
    writeAll(kBracketedPasteOn.data(), kBracketedPasteOn.size());
    consoleInstall(ConsoleBackend{present, readKey, tone, true, copyToClipboard, pastedText}, directOutput);
    return TerminalStatus::started;
}

TerminalStatus terminalStart(bool directOutput, std::string& whyNot) {
    return terminalStartOn(STDIN_FILENO, STDOUT_FILENO, directOutput, whyNot);
}

void terminalStop() {
    if (!session().active) return;
    session().active = false;
    // Without an alternate screen the calculator's colours are wiped.
    if (!session().hasAlternateScreen) {
        wbkgdset(stdscr, ' ' | A_NORMAL);
        wattr_set(stdscr, A_NORMAL, 0, nullptr);
        werase(stdscr);
        wnoutrefresh(stdscr);
        doupdate();
    }
    endwin();
    writeAll(kBracketedPasteOff.data(), kBracketedPasteOff.size());
    delscreen(session().screen);
    session().screen = nullptr;
    std::fclose(session().input);
    std::fclose(session().output);
    session().input = session().output = nullptr;
    inputDiscard();
    signalsRemove();
}

void terminalOnStopRequest(int (*handler)()) { session().stopHandler = handler; }

}  // namespace talmorix
