#include "system/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/ascii_glyphs.h"
#include "terminal/code_page.h"
#include "terminal/terminal_signals.h"

extern char** environ;

namespace talmorix {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSettingName = "TALMORIX_PRINTER";
constexpr const char* kDefaultSetting = "|lp -s";
constexpr char kCommandMark = '|';
constexpr const char* kDevicePrefix = "/dev/";
constexpr const char* kShell = "/bin/sh";
constexpr mode_t kNewFileMode = 0666;
constexpr int kAbortOnError = 1;
constexpr std::size_t kLineCapacity = 256;  // a report line: at most 79 code page characters, 3 UTF-8 bytes each, and CR LF
constexpr int kWaitSliceMilliseconds = 10;
constexpr std::size_t kAbandonedCapacity = 64;  // jobs still running after their wait; more and the printer is not ready

enum class PrinterKind { command, device, file };

struct Printer {
    PrinterKind kind = PrinterKind::command;
    std::string target;  // the command or the path
    int output = -1;     // the device, the file during a job, or the command's input during a job
    pid_t job = -1;
    bool failed = false;
    bool stopped = false;  // a stop request cut the job short: the rest is dropped, and it is no failure
    Clock::time_point deadline;
    std::chrono::milliseconds patience = kPrinterPatience;
};

Printer printer;

// Commands whose wait ran out: reaped by the SIGCHLD handler when they end,
// so none is left a zombie. A slot holds a process id, or 0.
volatile sig_atomic_t abandoned[kAbandonedCapacity];

void reapAbandoned(int) {
    const int saved = errno;
    for (auto& slot : abandoned) {
        const pid_t job = slot;
        if (job > 0 && waitpid(job, nullptr, WNOHANG) != 0) slot = 0;
    }
    errno = saved;
}

void watchAbandonedJobs() {
    struct sigaction action {};
    action.sa_handler = reapAbandoned;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &action, nullptr);
}

// SIGCHLD is held while a slot is taken, and the job reaped once here in
// case it ended before it had one.
void abandonJob() {
    sigset_t child;
    sigset_t before;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, &before);
    for (auto& slot : abandoned)
        if (slot == 0) {
            slot = printer.job;
            break;
        }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    reapAbandoned(SIGCHLD);
    printer.job = -1;
}

bool roomForAnotherJob() {
    for (auto& slot : abandoned)
        if (slot == 0) return true;
    return false;
}

bool isCharacterDevice(const std::string& path) {
    struct stat facts {};
    return stat(path.c_str(), &facts) == 0 && S_ISCHR(facts.st_mode);
}

bool existsAtAll(const std::string& path) {
    struct stat facts {};
    return stat(path.c_str(), &facts) == 0;
}

// A missing path under /dev/ is a printer that is not there, not a file to make.
PrinterKind kindOf(const std::string& path) {
    if (isCharacterDevice(path)) return PrinterKind::device;
    if (!existsAtAll(path) && path.rfind(kDevicePrefix, 0) == 0) return PrinterKind::device;
    return PrinterKind::file;
}

void closeOutput() {
    if (printer.output >= 0) close(printer.output);
    printer.output = -1;
}

// Opened without waiting: a serial line without carrier or a FIFO without a
// reader fails now instead of holding the calculator.
void openDevice() {
    printer.output = open(printer.target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (printer.output < 0) return;
    struct stat facts {};
    if (fstat(printer.output, &facts) != 0 || !S_ISCHR(facts.st_mode)) {
        closeOutput();
        return;
    }
    // A parallel printer that is off or out of paper then fails the write
    // instead of retrying for ever; other devices refuse the request.
    (void)ioctl(printer.output, LPABORT, kAbortOnError);
}

void openFile() {
    printer.output =
        open(printer.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, kNewFileMode);
}

void openStream() {
    if (printer.kind == PrinterKind::device) openDevice();
    if (printer.kind == PrinterKind::file) openFile();
}

// The command reads the pipe; its own messages go nowhere, since the
// calculator owns the terminal.
void setUpChildFiles(posix_spawn_file_actions_t& actions, int readEnd) {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, readEnd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
}

// SIGPIPE is ignored here, which exec would keep for the command.
void setUpChildSignals(posix_spawnattr_t& attributes) {
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    // What the calculator ignores, the print command gets as any program does.
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

bool startCommand() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    setUpChildFiles(actions, ends[0]);
    setUpChildSignals(attributes);
    char* arguments[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), printer.target.data(), nullptr};
    const int started = posix_spawn(&printer.job, kShell, &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    if (started != 0) {
        printer.job = -1;
        close(ends[1]);
        return false;
    }
    // A command that does not read must not hold the calculator either.
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    printer.output = ends[1];
    return true;
}

enum class Waited { ready, timedOut, stopped };

// One short wait for `descriptor` to take more (or, at -1, just a pause),
// cut short by any handled signal; a stop request ends the waiting.
Waited waitSlice(int descriptor) {
    if (signalsStopRequest() != 0) return Waited::stopped;
    if (Clock::now() >= printer.deadline) return Waited::timedOut;
    pollfd watched[] = {{descriptor, POLLOUT, 0}, {signalsWakeDescriptor(), POLLIN, 0}};
    const int ready = poll(watched, 2, kWaitSliceMilliseconds);
    if (ready > 0 && (watched[1].revents & POLLIN)) signalsDrainWake();
    return signalsStopRequest() != 0 ? Waited::stopped : Waited::ready;
}

// True when the command exited with status 0 within the job's time; a
// command still running then is left to end on its own.
bool finishCommand() {
    closeOutput();
    if (printer.job < 0) return false;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(printer.job, &status, WNOHANG);
        if (ended == printer.job) {
            printer.job = -1;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (ended < 0 && errno != EINTR) {
            printer.job = -1;
            return false;
        }
        const Waited waited = waitSlice(-1);
        if (waited == Waited::ready) continue;
        abandonJob();
        if (waited == Waited::stopped) printer.stopped = true;
        return false;
    }
}

constexpr std::size_t kLongestCharacter = kLongestUtf8;
constexpr std::size_t kLineEnd = 2;
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kDelete = 0x7F;

// A control byte would drive the printer; it gets the stand-in that a
// terminal without the screen's glyphs shows for it (mostly ?).
char printableOnDevice(uint8_t byte) {
    if (byte >= kFirstPrintable && byte != kDelete) return static_cast<char>(byte);
    if (byte == 0) return ' ';  // a blank, as on the screen
    return asciiGlyph(cp437ToUnicode(byte));
}

// The line in the printer's character set, with CR LF; too long a line is cut.
std::size_t encodeLine(std::string_view line, char out[kLineCapacity]) {
    std::size_t length = 0;
    for (char c : line) {
        if (length + kLongestCharacter + kLineEnd > kLineCapacity) break;
        const auto byte = static_cast<uint8_t>(c);
        if (printer.kind == PrinterKind::device) {
            out[length++] = printableOnDevice(byte);
        } else {
            const char32_t u = cp437ToUnicode(byte);
            length += static_cast<std::size_t>(encodeUtf8(u == 0 ? U' ' : u, out + length));  // byte 0 is a blank, as on the screen
        }
    }
    out[length++] = '\r';
    out[length++] = '\n';
    return length;
}

// Waits for room while the printer takes nothing, for a device or file at
// most the patience after the last byte it took, for a command within the
// job's time.
bool send(const char* bytes, std::size_t count) {
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t n = write(printer.output, bytes + sent, count - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            if (printer.kind != PrinterKind::command) printer.deadline = Clock::now() + printer.patience;
            continue;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
        const Waited waited = waitSlice(printer.output);
        if (waited == Waited::timedOut) return false;
        if (waited == Waited::stopped) {
            printer.stopped = true;
            return true;
        }
    }
    return true;
}

void noteFailure() {
    printer.failed = true;
    // A device that failed may be back later (switched on, plugged in) under a new open.
    if (printer.kind != PrinterKind::command) closeOutput();
}

// The rest of a job cut short by a stop request goes nowhere.
void dropJob() {
    if (printer.kind == PrinterKind::command && printer.job >= 0) {
        closeOutput();
        abandonJob();
    }
    if (printer.kind == PrinterKind::file) closeOutput();
}

}  // namespace

void printerStart() { printerStartWith(std::getenv(kSettingName)); }

void printerStartWith(const char* setting, std::chrono::milliseconds patience) {
    if (printer.job >= 0) {
        closeOutput();
        abandonJob();
    }
    closeOutput();
    printer = Printer{};
    printer.patience = patience;
    // A printer or command that goes away mid-report is a failed job, never
    // the end of the calculator.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string value = (setting && *setting) ? setting : kDefaultSetting;
    if (value[0] == kCommandMark) {
        printer.kind = PrinterKind::command;
        printer.target = value.substr(1);
        watchAbandonedJobs();
        return;
    }
    printer.target = value;
    printer.kind = kindOf(value);
    // A file is opened for each report, so one removed or rotated meanwhile is made again.
    if (printer.kind == PrinterKind::device) openStream();
}

void printerBeginJob() {
    printer.failed = false;
    printer.stopped = false;
    printer.deadline = Clock::now() + printer.patience;
    if (printer.kind == PrinterKind::command) {
        if (!roomForAnotherJob() || !startCommand()) printer.failed = true;
        return;
    }
    if (printer.output < 0) openStream();
    if (printer.output < 0) printer.failed = true;
}

void printerWriteLine(std::string_view line) {
    if (printer.stopped) return;
    if (printer.output < 0) {
        printer.failed = true;
        return;
    }
    char bytes[kLineCapacity];
    const std::size_t length = encodeLine(line, bytes);
    if (!send(bytes, length)) noteFailure();
    if (printer.stopped) dropJob();
}

void printerEndJob() {
    if (printer.stopped) return;
    if (printer.kind == PrinterKind::command && !finishCommand() && !printer.stopped) printer.failed = true;
    if (printer.kind == PrinterKind::file) closeOutput();
}

bool printerTakeFailure() {
    const bool failed = printer.failed && !printer.stopped;
    printer.failed = false;
    return failed;
}

}  // namespace talmorix
