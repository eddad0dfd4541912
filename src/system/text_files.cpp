/*
 * Reads a file whole up to a byte limit, and writes one so that a regular file changes from old to
 * new contents in a single step. writeTextFile chooses the route: an existing device or FIFO takes
 * the text directly, anything else goes through a temporary file that is filled, closed and
 * renamed over the target. If a step fails after its creation, the temporary file is removed.
 * Reasons in `whyNot` name the path as the caller gave it.
 */
#include "system/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace talmorix {

namespace {

constexpr std::size_t kChunk = 1 << 16;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as any new file
constexpr mode_t kPermissionBits = 0777;
constexpr int kTemporaryAttempts = 100;

std::string cannotWrite(const char* path, int error) { return std::string("cannot write ") + path + ": " + std::strerror(error); }

// A failed write leaves its reason in errno, which the callers save before close can change it.
bool writeAll(int file, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = write(file, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// A device or a FIFO cannot be replaced by a new file: it takes the text itself.
bool writeInPlace(const char* path, const std::string& text, std::string& whyNot) {
    // Without O_CREAT, a path that vanished since it was looked at is an error and does not become
    // a regular file.
    const int file = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (file < 0) {
        whyNot = cannotWrite(path, errno);
        return false;
    }
    const bool written = writeAll(file, text);
    const int error = errno;
    if (close(file) != 0 || !written) {
        whyNot = cannotWrite(path, written ? errno : error);
        return false;
    }
    return true;
}

// For target /tmp/a.txt and process 42 the names tried are /tmp/a.txt.42.0.tmp, then
// /tmp/a.txt.42.1.tmp and so on. O_EXCL makes open refuse a name already taken, so no existing
// file is overwritten.
int createTemporaryBeside(const std::string& target, std::string& name) {
    const std::string stem = target + "." + std::to_string(getpid()) + ".";
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        name = stem + std::to_string(attempt) + ".tmp";
        const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        // Only a taken name is worth another attempt; an error such as a missing directory would
        // meet the next name too. After the last attempt errno is still EEXIST for the caller to
        // report.
        if (file >= 0 || errno != EEXIST) return file;
    }
    return -1;
}

bool fileFacts(const char* path, struct stat& facts) {
    return std::strcmp(path, "-") == 0 ? fstat(STDIN_FILENO, &facts) == 0 : stat(path, &facts) == 0;
}

}  // namespace

bool readTextFile(const char* path, std::size_t most, std::string& text, std::string& whyNot) {
    const bool standardInput = std::strcmp(path, "-") == 0;
    std::FILE* file = standardInput ? stdin : std::fopen(path, "rb");
    if (!file) {
        whyNot = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return false;
    }
    text.clear();
    char chunk[kChunk];
    std::size_t got = 0;
    bool ok = true;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Checked before appending, so `text` never grows past `most`; a file of exactly `most`
        // bytes is accepted. The message gives whole MiB, rounded down: 16777216 >> 20 is 16.
        if (text.size() + got > most) {
            whyNot = std::string(path) + " is longer than " + std::to_string(most >> 20) + " MiB";
            ok = false;
            break;
        }
        text.append(chunk, got);
    }
    if (ok && std::ferror(file)) {
        whyNot = std::string("cannot read ") + path + ": " + std::strerror(errno);
        ok = false;
    }
    if (!standardInput) std::fclose(file);
    return ok;
}

bool writeTextFile(const char* path, const std::string& text, std::string& whyNot) {
    struct stat old {};
    const bool exists = stat(path, &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return writeInPlace(path, text, whyNot);
    std::string target = path;
    if (exists) {
        // rename would replace a symbolic link itself, so the link is resolved first. The
        // temporary file then also lies in the real file's directory, as rename works only within
        // one file system.
        char* real = realpath(path, nullptr);
        if (real) target = real;
        std::free(real);
    }
    std::string temporary;
    const int file = createTemporaryBeside(target, temporary);
    if (file < 0) {
        whyNot = cannotWrite(path, errno);
        return false;
    }
    // Set on the open file because the mode given to open is cut by the umask: under umask 022 an
    // old 0664 would otherwise become 0644.
    if (exists) (void)fchmod(file, old.st_mode & kPermissionBits);
    bool ok = writeAll(file, text);
    int error = errno;
    // close can still report a failed write, so it must come before the rename, while the old file
    // is untouched. An earlier write error is kept as the reason.
    if (close(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    // `error` was saved at the failing step, so unlink cannot change the reason reported.
    if (!ok) {
        (void)unlink(temporary.c_str());
        whyNot = cannotWrite(path, error);
    }
    return ok;
}

bool sameFile(const char* a, const char* b) {
    struct stat first {}, second {};
    // Both numbers are needed, since inode numbers repeat from one file system to another.
    return fileFacts(a, first) && fileFacts(b, second) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
bool standardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace talmorix
