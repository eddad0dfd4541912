#include "save_file/save_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "save_file/save_layout.h"
#include "system/file_service.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

constexpr const char* kReadName = "SAVE.QV";
constexpr const char* kWriteName = "save.qv";
constexpr const char* kRejectedSuffix = ".bad";

// Drops the temporary file after a failed step; the old file was not touched.
// The step's reason is taken first, as the removal may change errno.
bool abandon(const FileService& files, const std::string& temporaryName, const std::string& step,
             std::string& whyNot) {
    const int error = errno;
    whyNot = error != 0 ? step + ": " + std::strerror(error) : step;
    if (!temporaryName.empty()) (void)files.remove(temporaryName);
    return false;
}

bool writeRecords(const FileService& files, int handle, const uint8_t bytes[kSaveFileSize]) {
    for (int i = 0; i < kSaveRecordCount; ++i)
        if (!files.write(handle, bytes + i * kSaveRecordSize, kSaveRecordSize)) return false;
    return true;
}

// True when `name` holds a file that loading would accept.
bool holdsValidSave(const FileService& files, const std::string& name) {
    uint8_t bytes[kSaveFileSize];
    const long got = files.readStart(name, bytes, kSaveFileSize);
    if (got < 0) return false;
    CalculatorState scratch = state;
    return stateFromSaveBytes(bytes, static_cast<std::size_t>(got), scratch);
}

}  // namespace

bool loadSaveFile() {
    const FileService& files = fileService();
    std::string name;
    if (!files.findIgnoringCase(kReadName, name)) return false;
    uint8_t bytes[kSaveFileSize];
    const long got = files.readStart(name, bytes, kSaveFileSize);
    if (got < 0) return false;
    return stateFromSaveBytes(bytes, static_cast<std::size_t>(got), state);
}

bool writeSaveFile(std::string& whyNot) {
    uint8_t bytes[kSaveFileSize];
    saveBytesFromState(state, bytes);
    const FileService& files = fileService();
    // The file that loading would read is the one replaced, whatever the
    // case of its name: no second file appears beside it.
    std::string target;
    if (!files.findIgnoringCase(kReadName, target)) target = kWriteName;
    // A FIFO, a terminal or a file made read-only is no save file to replace.
    const ExistingFile existing = files.existing(target);
    if (existing == ExistingFile::readOnly) {
        whyNot = target + " is read-only";
        return false;
    }
    if (existing == ExistingFile::kept) {
        whyNot = target + " is not a regular file";
        return false;
    }
    std::string temporaryName;
    errno = 0;
    const int handle = files.createTemporary(target, temporaryName);
    if (handle < 0) return abandon(files, temporaryName, "cannot create a file beside " + target, whyNot);
    const bool written = writeRecords(files, handle, bytes) && files.flush(handle);
    const int writeError = errno;
    const bool closed = files.close(handle);
    if (!written) errno = writeError;
    if (!written || !closed) return abandon(files, temporaryName, "cannot write " + target, whyNot);
    // A file loading rejected (damaged, cut short, unreadable) may still hold
    // hours of work: it is kept aside, replacing an older one, never destroyed.
    const bool keptAside = existing == ExistingFile::none || holdsValidSave(files, target) ||
                           files.replace(target, target + kRejectedSuffix);
    if (!keptAside)
        return abandon(files, temporaryName, "cannot keep the unreadable " + target + " as " + target + kRejectedSuffix,
                       whyNot);
    if (!files.replace(temporaryName, target)) return abandon(files, temporaryName, "cannot replace " + target, whyNot);
    return true;
}

}  // namespace talmorix
