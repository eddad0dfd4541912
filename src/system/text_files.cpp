#include "system/text_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace talmorix {

namespace {

constexpr std::size_t kChunk = 1 << 16;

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
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        whyNot = std::string("cannot write ") + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int writeError = errno;
    // A full disk may only show when the buffer is put out at the close.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        whyNot = std::string("cannot write ") + path + ": " + std::strerror(written ? errno : writeError);
        return false;
    }
    return true;
}

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
bool standardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace talmorix
