// The files the save file needs: one small file in the current directory,
// read whole, or replaced at once by a temporary file written beside it.
//
// Contract: every operation reports success or failure through its result
// (no exception, no message); after a failure errno says why. Names are
// plain names in the current directory. A handle comes from
// `createTemporary` and is valid until `close`, which is called exactly once
// for it, failed or not. Tests install a service of their own to make any
// step fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace talmorix {

// What stands under a name a save would replace.
enum class ExistingFile {
    none,         // nothing
    replaceable,  // a regular file the user may write
    readOnly,     // a regular file made read-only
    kept,         // anything else: not a regular file (a FIFO, a terminal), or not to be looked at
};

struct FileService {
    // The entry of the current directory whose name equals `name` without
    // regard to letter case (a-z, A-Z): the exact name first, then the first
    // match in byte order. False when there is none.
    bool (*findIgnoringCase)(const std::string& name, std::string& found);
    // Reads at most `capacity` bytes from the start of the file; the count
    // read, or -1 when it cannot be opened or read, or is no regular file
    // (opened without waiting, so a FIFO or a terminal never blocks).
    long (*readStart)(const std::string& name, uint8_t* buffer, std::size_t capacity);
    ExistingFile (*existing)(const std::string& name);
    // Creates a new, empty file beside `target` under a name of its own
    // (`target`.<process id>.<n>.tmp), for writing, with the permission bits
    // of `target` if that is a regular file; its handle, or -1 when none
    // could be created. Files of that naming left by processes that are gone
    // (a save killed half way) are removed first.
    int (*createTemporary)(const std::string& target, std::string& temporaryName);
    // Writes all `count` bytes, or fails.
    bool (*write)(int handle, const uint8_t* bytes, std::size_t count);
    // Puts what was written on the disk (fsync).
    bool (*flush)(int handle);
    bool (*close)(int handle);
    // Renames `from` over `to` in one step and puts the directory on the
    // disk; on failure `to` is as it was.
    bool (*replace)(const std::string& from, const std::string& to);
    bool (*remove)(const std::string& name);
};

// The service on the real file system (POSIX).
const FileService& posixFileService();

// The service in use: the POSIX one unless a test installed another.
const FileService& fileService();
void setFileService(const FileService& service);

}  // namespace talmorix
