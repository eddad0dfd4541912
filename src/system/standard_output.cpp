/*
 * Writes straight to the standard output descriptor and keeps the first failure in one shared
 * record, after which nothing more is sent. finishStandardOutput flushes stdio and closes the
 * descriptor once; statusAfterOutput calls it and then picks the exit status. Finishing comes
 * last, since a later write counts as a failure.
 */
#include "system/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace talmorix {

namespace {

struct OutputRecord {
    OutputCondition condition = OutputCondition::good;
    int error = 0;
    bool finished = false;
};

OutputRecord output;

void noteFailure(int error) {
    if (output.condition != OutputCondition::good) return;
    // By default SIGPIPE ends the process before write can return EPIPE, so this case needs that
    // signal ignored.
    output.condition = error == EPIPE ? OutputCondition::closedPipe : OutputCondition::failed;
    output.error = error;
}

}  // namespace

bool writeStandardOutput(std::string_view text) {
    if (output.finished) noteFailure(EBADF);
    std::size_t sent = 0;
    while (output.condition == OutputCondition::good && sent < text.size()) {
        // A short write goes on where it stopped: if 4 of 10 bytes are taken, the next call offers
        // the other 6.
        const ssize_t n = write(STDOUT_FILENO, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            noteFailure(n < 0 ? errno : EIO);
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    return output.condition == OutputCondition::good;
}

OutputCondition finishStandardOutput() {
    if (output.finished) return output.condition;
    output.finished = true;
    // Nothing here writes through stdio, but a library might have.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) noteFailure(errno != 0 ? errno : EIO);
    // EBADF means the descriptor was not open, and after EINTR Linux has already released it, so
    // neither counts as lost data.
    if (close(STDOUT_FILENO) != 0 && errno != EBADF && errno != EINTR) noteFailure(errno);
    return output.condition;
}

OutputCondition standardOutputCondition() { return output.condition; }

std::string standardOutputProblem() {
    if (output.condition != OutputCondition::failed) return "";
    return std::string("write error on standard output: ") + std::strerror(output.error);
}

int statusAfterOutput(int status, const char* who) {
    if (finishStandardOutput() != OutputCondition::failed) return status;
    std::fprintf(stderr, "%s: %s\n", who, standardOutputProblem().c_str());
    return kOutputFailed;
}

}  // namespace talmorix
