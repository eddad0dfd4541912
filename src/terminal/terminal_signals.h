// Signals while the program owns the terminal. Stop requests (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM and every other signal
// whose default ends the process, real-time ones included) and window size
// changes are only noted here and acted on by the key loop; a crash
// (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGSYS, SIGTRAP) puts the
// terminal back at once and lets the process die of its signal. SIGPIPE and
// SIGXFSZ are ignored: the write that caused them fails instead. Ctrl-Z
// (SIGTSTP), unless ignored or handled when the program started, is noted
// too, and the key loop suspends the program.
#pragma once

#include <string>

namespace talmorix {

// Installs the handlers. The terminal modes of `inputDescriptor` are saved
// now; on a crash, or when the program has not ended 3 seconds after a
// further stop request, `crashReset` is written to `outputDescriptor`, those
// modes are put back and the process dies of its signal (of the first stop
// request). False if the wake-up pipe cannot be made.
bool signalsInstall(int inputDescriptor, int outputDescriptor, const std::string& crashReset);
// Puts back the handlers that were there before signalsInstall.
void signalsRemove();

// Becomes readable when a handled signal arrives, so a wait on input wakes.
int signalsWakeDescriptor();
void signalsDrainWake();

// The first stop signal that arrived, or 0.
int signalsStopRequest();
// True once after each change of the window size.
bool signalsTakeResize();

// True once after each Ctrl-Z (SIGTSTP).
bool signalsTakeSuspend();
// Stops the process as SIGTSTP would have, and returns once it is continued.
void signalsSuspend();

}  // namespace talmorix
