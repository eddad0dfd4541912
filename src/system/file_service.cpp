/*
 * Carries out the save file's operations with POSIX calls and offers them as a table of function
 * pointers. A save is meant to go through a temporary file: create it beside the target, write,
 * flush and close it, then rename it over the target, so the old contents stay whole until the new
 * ones are complete. Callers reach the operations through `current`, which starts as the POSIX
 * table and can be exchanged as a whole.
 */
#include "system/file_service.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>

#include "terminal/letter_case.h"

namespace talmorix {

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as any new file
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kAnyWriteBit = 0222;
// Ten digits fit a 64-bit long, so std::stol does not throw there.
constexpr std::size_t kLongestProcessId = 10;
constexpr int kTemporaryAttempts = 100;


// Both must end together, so a name that is only the beginning of the other does not match.
bool sameIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return i == a.size() && b[i] == '\0';
}

bool posixFind(const std::string& name, std::string& found) {
    DIR* directory = opendir(".");
    if (!directory) return false;
    bool any = false;
    while (const dirent* entry = readdir(directory)) {
        if (!sameIgnoringCase(name, entry->d_name)) continue;
        const std::string candidate = entry->d_name;
        if (candidate == name) {
            found = candidate;
            any = true;
            break;
        }
        // readdir promises no order, so the smallest match is kept to make the choice repeatable:
        // for "save", "SAVE" wins over "Save" because 'A' sorts before 'a'.
        if (!any || candidate < found) found = candidate;
        any = true;
    }
    closedir(directory);
    return any;
}

long posixReadStart(const std::string& name, uint8_t* buffer, std::size_t capacity) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int file = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return -1;
    struct stat facts {};
    // Checks the opened file, not its name, so what is checked is what is read.
    if (fstat(file, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        close(file);
        return -1;
    }
    std::size_t got = 0;
    // One read may return less than asked, so it repeats until the buffer is full or the file
    // ends. A result equal to `capacity` does not tell whether more follows.
    while (got < capacity) {
        const ssize_t n = read(file, buffer + got, capacity - got);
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

// Read-only means no write bit at all as well, so that even the superuser,
// whom access() lets write anything, keeps a file made read-only.
ExistingFile posixExisting(const std::string& name) {
    struct stat facts {};
    // Only ENOENT means the name is free; any other failure leaves the question open and counts as
    // `kept`.
    if (stat(name.c_str(), &facts) != 0) return errno == ENOENT ? ExistingFile::none : ExistingFile::kept;
    if (!S_ISREG(facts.st_mode)) return ExistingFile::kept;
    if ((facts.st_mode & kAnyWriteBit) == 0 || access(name.c_str(), W_OK) != 0) return ExistingFile::readOnly;
    return ExistingFile::replaceable;
}

// A replaced file keeps its permissions, as it would if rewritten in place;
// never a set-user-ID, set-group-ID or sticky bit.
void copyPermissions(const std::string& target, int file) {
    struct stat old {};
    // fchmod ignores the umask: with umask 022 the new file starts as 0644, and an old 0640 is
    // then restored exactly. If this fails, the file keeps its creation mode.
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)fchmod(file, old.st_mode & kPermissionBits);
}

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process id in `name` when it is `stem`<pid>.<n>.tmp, else 0.
pid_t temporaryOwner(const std::string& name, const std::string& stem) {
    constexpr std::string_view kEnd = ".tmp";
    // Also keeps the subtraction for `middle` below from wrapping round.
    if (name.size() <= stem.size() + kEnd.size()) return 0;
    if (!sameIgnoringCase(name.substr(0, stem.size()), stem.c_str())) return 0;
    if (name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0) return 0;
    // For stem "data." and name "data.1234.0.tmp" this is "1234.0": the point is at 4 and the
    // owner is 1234. A second point or an empty half fails allDigits.
    const std::string middle = name.substr(stem.size(), name.size() - stem.size() - kEnd.size());
    const std::size_t point = middle.find('.');
    if (point == std::string::npos || point > kLongestProcessId || !allDigits(middle.substr(0, point)) ||
        !allDigits(middle.substr(point + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(middle.substr(0, point)));
}

// Signal 0 delivers nothing and only tests for the process. EPERM means it exists under another
// user, so only ESRCH counts as gone.
bool processIsGone(pid_t process) { return kill(process, 0) != 0 && errno == ESRCH; }

// Temporary files of saves that were killed half way, by any earlier run.
void removeLeftovers(const std::string& target) {
    const std::string stem = target + ".";
    DIR* directory = opendir(".");
    if (!directory) return;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        const pid_t owner = temporaryOwner(name, stem);
        // Zero marks a name that is not of this pattern, and kill would take zero or less as a
        // process group.
        if (owner > 0 && owner != getpid() && processIsGone(owner)) (void)unlink(name.c_str());
    }
    closedir(directory);
}

int posixCreateTemporary(const std::string& target, std::string& temporaryName) {
    removeLeftovers(target);
    const std::string stem = target + "." + std::to_string(getpid()) + ".";
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const std::string name = stem + std::to_string(attempt) + ".tmp";
        // O_EXCL refuses a name that already exists, so no other file is opened or emptied. EEXIST
        // moves on to the next number; any other error would recur and ends the search.
        const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (file >= 0) {
            copyPermissions(target, file);
            temporaryName = name;
            return file;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool posixWrite(int handle, const uint8_t* bytes, std::size_t count) {
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t n = write(handle, bytes + sent, count - sent);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as failure, or the loop might never end.
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool posixFlush(int handle) { return fsync(handle) == 0; }

// Not repeated after EINTR: on Linux the descriptor is already released, and its number may by
// then belong to another file.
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

// The order must follow the members of FileService; flush and close have the same type, so
// exchanging them would still compile.
const FileService kPosixService = {posixFind,  posixReadStart, posixExisting, posixCreateTemporary, posixWrite,
                                   posixFlush, posixClose,     posixReplace,  posixRemove};

FileService current = kPosixService;

}  // namespace

const FileService& posixFileService() { return kPosixService; }

const FileService& fileService() { return current; }

// Copies the table, so `service` need not outlive the call, and references from fileService() see
// the new operations.
void setFileService(const FileService& service) { current = service; }

}  // namespace talmorix
