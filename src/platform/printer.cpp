#include "platform/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/code_page.h"

extern char** environ;

namespace talmorix {

namespace {

constexpr const char* kSettingName = "TALMORIX_PRINTER";
constexpr const char* kDefaultSetting = "|lp -s";
constexpr char kCommandMark = '|';
constexpr const char* kDevicePrefix = "/dev/";
constexpr const char* kShell = "/bin/sh";
constexpr mode_t kNewFileMode = 0666;
constexpr int kAbortOnError = 1;
constexpr std::size_t kLineCapacity = 256;  // a report line: at most 79 code page characters, 3 UTF-8 bytes each, and CR LF

enum class PrinterKind { command, device, file };

struct Printer {
    PrinterKind kind = PrinterKind::command;
    std::string target;  // the command or the path
    int output = -1;     // the device or file, or the command's input during a job
    pid_t job = -1;
    bool failed = false;
};

Printer printer;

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

void openDevice() {
    printer.output = open(printer.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    // A parallel printer that is off or out of paper then fails the write
    // instead of retrying for ever; other devices refuse the request.
    if (printer.output >= 0) (void)ioctl(printer.output, LPABORT, kAbortOnError);
}

void openFile() {
    printer.output = open(printer.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, kNewFileMode);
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
    sigaddset(&signals, SIGPIPE);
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
    printer.output = ends[1];
    return true;
}

// True when the command ran and exited with status 0.
bool finishCommand() {
    closeOutput();
    if (printer.job < 0) return false;
    int status = 0;
    pid_t ended;
    do {
        ended = waitpid(printer.job, &status, 0);
    } while (ended < 0 && errno == EINTR);
    printer.job = -1;
    return ended >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

constexpr std::size_t kLongestCharacter = kLongestUtf8;
constexpr std::size_t kLineEnd = 2;

// The line in the printer's character set, with CR LF; too long a line is cut.
std::size_t encodeLine(std::string_view line, char out[kLineCapacity]) {
    std::size_t length = 0;
    for (char c : line) {
        if (length + kLongestCharacter + kLineEnd > kLineCapacity) break;
        const auto byte = static_cast<uint8_t>(c);
        if (printer.kind == PrinterKind::device) {
            out[length++] = c;
        } else {
            const char32_t u = cp437ToUnicode(byte);
            length += static_cast<std::size_t>(encodeUtf8(u == 0 ? U' ' : u, out + length));  // byte 0 is a blank, as on the screen
        }
    }
    out[length++] = '\r';
    out[length++] = '\n';
    return length;
}

// A device must take the whole line at once; a file or pipe may take it in parts.
bool send(const char* bytes, std::size_t count) {
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t n = write(printer.output, bytes + sent, count - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
        if (printer.kind == PrinterKind::device && sent < count) return false;
    }
    return true;
}

void noteFailure() {
    printer.failed = true;
    // A device that failed may be back later (switched on, plugged in) under a new open.
    if (printer.kind != PrinterKind::command) closeOutput();
}

}  // namespace

void printerStart() { printerStartWith(std::getenv(kSettingName)); }

void printerStartWith(const char* setting) {
    if (printer.job >= 0) finishCommand();
    closeOutput();
    printer = Printer{};
    const std::string value = (setting && *setting) ? setting : kDefaultSetting;
    if (value[0] == kCommandMark) {
        printer.kind = PrinterKind::command;
        printer.target = value.substr(1);
        // A command that ends early must not end the calculator.
        std::signal(SIGPIPE, SIG_IGN);
        return;
    }
    printer.target = value;
    printer.kind = kindOf(value);
    openStream();
}

void printerBeginJob() {
    printer.failed = false;
    if (printer.kind == PrinterKind::command) {
        if (!startCommand()) printer.failed = true;
        return;
    }
    if (printer.output < 0) openStream();
    if (printer.output < 0) printer.failed = true;
}

void printerWriteLine(std::string_view line) {
    if (printer.output < 0) {
        printer.failed = true;
        return;
    }
    char bytes[kLineCapacity];
    const std::size_t length = encodeLine(line, bytes);
    if (!send(bytes, length)) noteFailure();
}

void printerEndJob() {
    if (printer.kind == PrinterKind::command && !finishCommand()) printer.failed = true;
}

bool printerTakeFailure() {
    const bool failed = printer.failed;
    printer.failed = false;
    return failed;
}

}  // namespace talmorix
