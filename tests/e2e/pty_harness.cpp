/*
 * Runs the built program under a pseudo-terminal, feeds it keys and signals, and keeps a libvterm
 * screen in step with its output so that tests can ask what a user would see. startSession comes
 * first, because it creates the emulator and the child that the other session calls rely on.
 * Output reaches the emulator only through pump, which type, waitUntil and the two end-of-run
 * waits call, so the screen stands still between those calls. Runs without a terminal go through
 * runCaptured, which collects both output pipes into a PlainRun.
 */
#include "pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <fstream>

namespace talmorix::e2e {

namespace {

// The longest single wait for output, so a waiting loop looks at its condition and at the child
// about every 20 ms even when the program is silent.
constexpr Milliseconds kPumpSlice{20};
constexpr std::size_t kReadChunk = 65536;
// The status shells use for a command that cannot be found. Here it marks a child that never got
// as far as the program.
constexpr int kExecFailed = 127;

std::string utf8(uint32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+2514 (└) gives 0xE2 0x94 0x94.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Indexed colours keep their palette number. A direct RGB colour has none and comes back as
// kTermDefault, so tests cannot tell it from the default.
int colourNumber(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return kTermDefault;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return kTermDefault;
}

int onBell(void* user) {
    ++static_cast<PtySession*>(user)->bells;
    return 1;
}

// libvterm calls this while it digests output or is reset, so the flags are as current as the last
// pump. Other properties are accepted and ignored.
int onProperty(VTermProp property, VTermValue* value, void* user) {
    auto* session = static_cast<PtySession*>(user);
    if (property == VTERM_PROP_ALTSCREEN) session->alternateScreen = value->boolean;
    if (property == VTERM_PROP_CURSORVISIBLE) session->cursorVisible = value->boolean;
    return 1;
}

// The emulator's answers to the program's queries go back as input.
void onEmulatorOutput(const char* bytes, size_t length, void* user) {
    auto* session = static_cast<PtySession*>(user);
    // After hangUp the master is -1 and the answer is dropped. The negation is there because GCC
    // still warns of an unused result behind a bare void cast.
    if (session->master >= 0) (void)!write(session->master, bytes, length);
}

// libvterm keeps the pointer to this table, not a copy, so it must outlive every session.
// Callbacks left null are skipped.
const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = onProperty;
    callbacks.bell = onBell;
    return callbacks;
}();

// mkdtemp fills in the X characters in place, hence the writable buffer. On failure the result is
// empty; chdir then fails in the child, which exits with kExecFailed.
std::string makeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "talmorix-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Called in the forked child and must not return, or a second copy of the test runner would carry
// on. _exit leaves the parent's inherited exit handlers and unflushed buffers alone.
[[noreturn]] void execProgram(const std::string& directory, const std::vector<std::string>& arguments,
                              const std::vector<std::pair<std::string, std::string>>& environment,
                              bool throughShell = false, const std::string& shellScript = "") {
    if (chdir(directory.c_str()) != 0) _exit(kExecFailed);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // Curses programs let LINES and COLUMNS override the real window size, and ESCDELAY changes
    // how they time a lone Escape, so the caller's values must not leak in.
    for (const char* name : {"LINES", "COLUMNS", "ESCDELAY"}) unsetenv(name);
    // Applied last, so a test can replace the settings above or bring back a removed one.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    // The command after the program keeps the shell from replacing itself by it.
    static char shell[] = "/bin/sh", dashC[] = "-c", command[] = "\"$0\" \"$@\"; status=$?";
    static char bash[] = "/bin/bash";
    // After -c and its script, the next word becomes $0 and the rest "$@". With the argument /n
    // the list is /bin/sh -c command, the binary, /n.
    if (throughShell) argv.insert(argv.end(), {shell, dashC, command});
    if (!shellScript.empty()) argv.insert(argv.end(), {bash, dashC, const_cast<char*>(shellScript.c_str())});
    argv.push_back(const_cast<char*>(TALMORIX_BINARY));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The path is resolved after the chdir above, so a relative TALMORIX_BINARY would be looked up
    // in the run's directory.
    execv(argv[0], argv.data());
    _exit(kExecFailed);
}

// Takes the exit status at most once. A reaped process number can be given to another process, so
// `exited` also keeps the destructor from killing it.
void reap(PtySession& session) {
    if (session.exited || session.child < 0) return;
    int status = 0;
    if (waitpid(session.child, &status, WNOHANG) == session.child) {
        session.exited = true;
        session.waitStatus = status;
    }
}

// Reads what the program wrote within `slice`; false when nothing came.
bool pump(PtySession& session, Milliseconds slice) {
    // Comes before the check for ended output, so that an exit is still noticed when there is
    // nothing left to read.
    reap(session);
    if (session.outputEnded) return false;
    pollfd watched{session.master, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(slice.count())) <= 0) return false;
    bool any = false;
    char chunk[kReadChunk];
    // Reads until the terminal is drained. This relies on O_NONBLOCK set in startSession; a
    // blocking read would hang here once the buffer is empty.
    for (;;) {
        const ssize_t got = read(session.master, chunk, sizeof chunk);
        if (got > 0) {
            session.transcript.append(chunk, static_cast<std::size_t>(got));
            vterm_input_write(session.terminal, chunk, static_cast<std::size_t>(got));
            any = true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // Linux answers with EIO rather than end of file when the last process has closed its side
        // of the terminal. Only EAGAIN means that more may come.
        if (got == 0 || errno != EAGAIN) session.outputEnded = true;
        break;
    }
    return any;
}

std::string rightTrimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

PtySession::~PtySession() {
    // The test for a positive number matters: kill with -1 would signal every process the user may
    // signal.
    if (child > 0 && !exited) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (master >= 0) close(master);
    if (terminal) vterm_free(terminal);
    std::error_code ignored;
    // Only a directory made by startSession is stored here, so one passed in the options survives.
    // It goes after the child has been killed and waited for.
    if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
}

void startSession(PtySession& session, const SessionOptions& options) {
    if (options.directory.empty()) session.directory = makeDirectory();
    const std::string& directory = options.directory.empty() ? session.directory : options.directory;
    session.terminal = vterm_new(options.rows, options.columns);
    vterm_set_utf8(session.terminal, 1);
    vterm_output_set_callback(session.terminal, onEmulatorOutput, &session);
    session.screen = vterm_obtain_screen(session.terminal);
    vterm_screen_enable_altscreen(session.screen, 1);
    vterm_screen_set_callbacks(session.screen, &kCallbacks, &session);
    vterm_screen_reset(session.screen, 1);
    // The kernel's window size must match the emulator's, or the program would lay out its screen
    // for a different grid.
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    session.started = std::chrono::steady_clock::now();
    session.child = forkpty(&session.master, nullptr, nullptr, &size);
    // The child does not come back from this call, so what follows runs in the parent alone.
    if (session.child == 0) execProgram(directory, options.arguments, options.environment, options.throughShell,
                                          options.shellScript);
    if (session.master >= 0) fcntl(session.master, F_SETFL, fcntl(session.master, F_GETFL) | O_NONBLOCK);
}

void type(PtySession& session, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = write(session.master, bytes.data() + sent, bytes.size() - sent);
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
        } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            // The terminal's input buffer is full. Reading output meanwhile lets a program that is
            // itself blocked on writing go on and take its keys.
            pump(session, kPumpSlice);
        }
    }
}

bool waitUntil(PtySession& session, const std::function<bool()>& condition, Milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Tested before the deadline and the end of output, so text that arrived with the last
        // pump still counts, and zero patience still gives one look.
        if (condition()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || session.outputEnded) return false;
        pump(session, std::min(kPumpSlice, std::chrono::duration_cast<Milliseconds>(deadline - now)));
    }
}

ScreenCell cellAt(PtySession& session, int column, int row) {
    VTermScreenCell cell{};
    // Callers count columns and rows from 1, libvterm from 0 and with the row first.
    vterm_screen_get_cell(session.screen, VTermPos{row - 1, column - 1}, &cell);
    ScreenCell result;
    result.text = cell.chars[0] == 0 ? std::string(" ") : utf8(cell.chars[0]);
    result.foreground = colourNumber(cell.fg, true);
    result.background = colourNumber(cell.bg, false);
    result.bold = cell.attrs.bold;
    return result;
}

std::pair<int, int> cursorPosition(PtySession& session) {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(session.terminal), &position);
    return {position.col + 1, position.row + 1};
}

std::string cellsText(PtySession& session, int row, int first, int last) {
    std::string text;
    for (int column = first; column <= last; ++column) text += cellAt(session, column, row).text;
    return text;
}

std::string rowText(PtySession& session, int row) {
    // The size is asked of the emulator each time, so it follows resizeTerminal.
    int rows = 0, columns = 0;
    vterm_get_size(session.terminal, &rows, &columns);
    return cellsText(session, row, 1, columns);
}

std::string screenText(PtySession& session) {
    int rows = 0, columns = 0;
    vterm_get_size(session.terminal, &rows, &columns);
    std::string text;
    for (int row = 1; row <= rows; ++row) text += rightTrimmed(rowText(session, row)) + "\n";
    return text;
}

bool waitForText(PtySession& session, int column, int row, const std::string& text, Milliseconds patience) {
    return waitUntil(
        session,
        [&] {
            const std::string shown = rowText(session, row);
            // Turns a column into a byte offset by stepping over UTF-8 continuation bytes. For a
            // row starting "└ab", column 2 is byte 3, as the corner takes three bytes.
            std::size_t at = 0;
            for (int c = 1; c < column && at < shown.size(); ++c) {
                ++at;
                while (at < shown.size() && (static_cast<unsigned char>(shown[at]) & 0xC0) == 0x80) ++at;
            }
            return shown.compare(at, text.size(), text) == 0;
        },
        patience);
}

bool waitForTextAnywhere(PtySession& session, const std::string& text, Milliseconds patience) {
    // Rows are joined by line breaks, so a text that wraps onto the next row is not found.
    return waitUntil(session, [&] { return screenText(session).find(text) != std::string::npos; }, patience);
}

void resizeTerminal(PtySession& session, int columns, int rows) {
    // Output written before the resize but not yet pumped is drawn on the new grid.
    vterm_set_size(session.terminal, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(session.master, TIOCSWINSZ, &size);
}

void sendSignal(PtySession& session, int signal) { kill(session.child, signal); }

// The child leads a session and process group of its own (forkpty).
void signalProcessGroup(PtySession& session, int signal) { kill(-session.child, signal); }

void hangUp(PtySession& session) {
    close(session.master);
    // Keeps the destructor from closing the descriptor twice; outputEnded below stops pump from
    // polling it.
    session.master = -1;
    session.outputEnded = true;
}

bool waitForExit(PtySession& session, Milliseconds patience) {
    // The child's exit decides here, not the end of output: a process left behind by a shell can
    // hold the terminal open longer.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!session.exited && std::chrono::steady_clock::now() < deadline) {
        // Once the terminal is closed, only the exit is left to wait for.
        if (!pump(session, kPumpSlice) && session.outputEnded) poll(nullptr, 0, static_cast<int>(kPumpSlice.count()));
        reap(session);
    }
    // Whatever the program wrote last is still in the terminal's buffer.
    while (pump(session, Milliseconds{0})) {
    }
    return session.exited;
}

bool waitForTerminalClosed(PtySession& session, Milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!session.outputEnded && std::chrono::steady_clock::now() < deadline) pump(session, kPumpSlice);
    // The child may have ended after the last pump looked.
    reap(session);
    return session.outputEnded;
}

namespace {

// Runs `start` in a child with standard input from /dev/null and both
// outputs into pipes, and reads them until it ends.
PlainRun runCaptured(const std::function<void()>& start) {
    PlainRun run;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // The copies made by dup2 stay. A leftover write end would keep the pipe open after the
        // program closes its output.
        for (int end : {out[0], out[1], err[0], err[1], nothing}) close(end);
        start();
        _exit(kExecFailed);
    }
    // While the parent held a write end, its reads would never see the end of the output.
    close(out[1]);
    close(err[1]);
    // Both pipes are watched together, since a program blocked on a full error pipe would never
    // finish its standard output.
    pollfd watched[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[] = {&run.standardOutput, &run.standardError};
    int open = 2;
    char chunk[kReadChunk];
    // The patience starts anew with each poll, so it bounds silence and not the length of the run.
    while (open > 0 && poll(watched, 2, static_cast<int>(kSilentRunPatience.count())) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (watched[i].fd < 0 || !(watched[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t got = read(watched[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                into[i]->append(chunk, static_cast<std::size_t>(got));
            } else {
                close(watched[i].fd);
                // poll skips negative descriptors, so the finished pipe drops out while the other
                // is still read.
                watched[i].fd = -1;
                --open;
            }
        }
    }
    // Pipes still open mean that the loop gave up. Without the kill, the wait below could block
    // for good.
    if (open > 0) kill(child, SIGKILL);
    waitpid(child, &run.waitStatus, 0);
    return run;
}

}  // namespace

PlainRun runWithoutTerminal(const std::vector<std::string>& arguments) {
    const std::string directory = makeDirectory();
    // The program starts in the fresh directory, so file arguments need absolute paths.
    const PlainRun run = runCaptured([&] { execProgram(directory, arguments, {}); });
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    return run;
}

PlainRun runInShell(const std::string& command, const std::string& directory) {
    const std::string own = directory.empty() ? makeDirectory() : directory;
    const PlainRun run = runCaptured([&] {
        if (chdir(own.c_str()) != 0) return;
        const std::string bin = std::filesystem::path(TALMORIX_BINARY).parent_path().string();
        const char* path = getenv("PATH");
        // Put in front, so the built program wins over an installed one of the same name.
        setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl("/bin/bash", "bash", "-c", command.c_str(), static_cast<char*>(nullptr));
    });
    std::error_code ignored;
    if (directory.empty()) std::filesystem::remove_all(own, ignored);
    return run;
}

int exitStatus(const PlainRun& run) { return WIFEXITED(run.waitStatus) ? WEXITSTATUS(run.waitStatus) : -1; }

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line break adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TableFile::TableFile(const std::string& text) {
    char pattern[] = "/tmp/talmorix-table-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    path = pattern;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the constructor returns.
    std::ofstream(path, std::ios::binary) << text;
}

TableFile::~TableFile() { unlink(path.c_str()); }

}  // namespace talmorix::e2e
