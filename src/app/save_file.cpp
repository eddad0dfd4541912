#include "app/save_file.h"

#include <string>

#include "app/save_layout.h"
#include "platform/file_service.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

constexpr const char* kReadName = "SAVE.QV";
constexpr const char* kWriteName = "save.qv";

// Drops the temporary file after a failed step; the old file was not touched.
void abandon(const FileService& files, const std::string& temporaryName) { (void)files.remove(temporaryName); }

bool writeRecords(const FileService& files, int handle, const uint8_t bytes[kSaveFileSize]) {
    for (int i = 0; i < kSaveRecordCount; ++i)
        if (!files.write(handle, bytes + i * kSaveRecordSize, kSaveRecordSize)) return false;
    return true;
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

void writeSaveFile() {
    uint8_t bytes[kSaveFileSize];
    saveBytesFromState(state, bytes);
    const FileService& files = fileService();
    // The file that loading would read is the one replaced, whatever the
    // case of its name: no second file appears beside it.
    std::string target;
    if (!files.findIgnoringCase(kReadName, target)) target = kWriteName;
    std::string temporaryName;
    const int handle = files.createTemporary(target, temporaryName);
    if (handle < 0) return;
    const bool written = writeRecords(files, handle, bytes) && files.flush(handle);
    const bool closed = files.close(handle);
    if (!written || !closed || !files.replace(temporaryName, target)) abandon(files, temporaryName);
}

}  // namespace talmorix
