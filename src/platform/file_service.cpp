/*
 * Carries out file operations with POSIX calls and offers them as a table of functions that can be
 * swapped at run time. Callers reach the table in use through fileService. To replace a file
 * whole, the steps are: create a temporary, write, flush, close, then rename it over the target,
 * so that the old content stands until the new is complete. Failures come back as false or -1, and
 * a temporary left by a failed step is the caller's to remove.
 */
#include "platform/file_service.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace talmorix {

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as any new file
constexpr mode_t kPermissionBits = 07777;
constexpr int kTemporaryAttempts = 100;

// Changes A to Z alone, whatever the locale; bytes of other characters must match exactly.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    // Both names must end together, or "AB" would match "ABC".
    return i == a.size() && b[i] == '\0';
}

// Searches the current directory. An exact match wins at once; otherwise the smallest name in byte
// order is taken, so the result does not depend on the order of the listing: for "data", "DATA" is
// preferred to "Data". Without a match `found` is left alone.
bool posixFind(const std::string& name, std::string& found) {
    DIR* directory = opendir(".");
    if (!directory) return false;
    bool any = false;
    while (const dirent* entry = readdir(directory)) {
        if (!sameIgnoringCase(name, entry->d_name)) continue;
        // Copied because the entry may be overwritten by the next readdir.
        const std::string candidate = entry->d_name;
        if (candidate == name) {
            found = candidate;
            any = true;
            break;
        }
        if (!any || candidate < found) found = candidate;
        any = true;
    }
    closedir(directory);
    return any;
}

// Returns the number of bytes read, 0 for an empty file and -1 on failure. A longer file is cut at
// `capacity` without notice, so a full buffer may not be the whole file.
long posixReadStart(const std::string& name, uint8_t* buffer, std::size_t capacity) {
    const int file = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return -1;
    std::size_t got = 0;
    while (got < capacity) {
        const ssize_t n = read(file, buffer + got, capacity - got);
        // A signal interrupted the call before any byte arrived; it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(file);
            return -1;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(file);
    return static_cast<long>(got);
}

// A replaced file keeps its permissions, as it would if rewritten in place.
void copyPermissions(const std::string& target, int file) {
    struct stat old {};
    // fchmod is not narrowed by the umask, so the old bits arrive unchanged. Its failure is
    // ignored, and a new target keeps the default mode.
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)fchmod(file, old.st_mode & kPermissionBits);
}

int posixCreateTemporary(const std::string& target, std::string& temporaryName) {
    // The temporary lies in the target's own directory, since rename cannot cross file systems.
    // For "a.txt" and process 1234 the first name is "a.txt.1234.0.tmp".
    const std::string stem = target + "." + std::to_string(getpid()) + ".";
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const std::string name = stem + std::to_string(attempt) + ".tmp";
        // O_EXCL makes an existing file an error, so a leftover temporary is never overwritten.
        const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (file >= 0) {
            copyPermissions(target, file);
            temporaryName = name;
            return file;
        }
        // Only a name already taken is worth another number; other errors would most likely
        // repeat.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool posixWrite(int handle, const uint8_t* bytes, std::size_t count) {
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t n = write(handle, bytes + sent, count - sent);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as failure, otherwise the loop might never end.
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool posixFlush(int handle) { return fsync(handle) == 0; }

bool posixClose(int handle) { return close(handle) == 0; }

// The rename is the step that counts; syncing the directory afterwards only
// makes it last through a power loss, and cannot be undone if it fails.
bool posixReplace(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    const int directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        (void)fsync(directory);
        close(directory);
    }
    return true;
}

bool posixRemove(const std::string& name) { return unlink(name.c_str()) == 0; }

// The entries are matched by position, so their order must follow FileService.
const FileService kPosixService = {posixFind,  posixReadStart, posixCreateTemporary, posixWrite,
                                   posixFlush, posixClose,     posixReplace,         posixRemove};

// A copy, so a table given to setFileService need not outlive the call, and posixFileService still
// yields the original for switching back.
FileService current = kPosixService;

}  // namespace

const FileService& posixFileService() { return kPosixService; }

const FileService& fileService() { return current; }

void setFileService(const FileService& service) { current = service; }

}  // namespace talmorix
