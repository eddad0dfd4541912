// Standard output, written through one place that checks every write. The
// first failure is kept and every later write skipped, so that a run whose
// data was lost ends with the reason instead of a success.
#pragma once

#include <string>
#include <string_view>

namespace talmorix {

// The exit status of a run whose standard output could not be written.
constexpr int kOutputFailed = 3;

enum class OutputCondition {
    good,
    closedPipe,  // the reader is gone (EPIPE): a quiet end, as for a pager quit early
    failed,      // any other error: the data is lost and the run must say so
};

// Writes all of `text`; false once standard output has failed or its reader
// has gone, from then on for every write.
bool writeStandardOutput(std::string_view text);

// Puts out what stdio still holds and closes standard output, whose close
// can report a failure of writes already made.
OutputCondition finishStandardOutput();

OutputCondition standardOutputCondition();

// "write error on standard output: No space left on device" after a
// failure, else empty.
std::string standardOutputProblem();

// Finishes standard output and gives the status the run ends with: `status`,
// or kOutputFailed after a failure, which is then reported on standard error
// as "`who`: write error on standard output: ...".
int statusAfterOutput(int status, const char* who);

}  // namespace talmorix
