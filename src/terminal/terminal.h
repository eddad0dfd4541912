// The real terminal as console backend (ncursesw). Only this layer and the
// program's entry know that a terminal exists.
#pragma once

#include <string>

namespace talmorix {

enum class TerminalStatus {
    started,
    notATerminal,         // standard input or output is not a terminal
    cannotAddressCursor,  // the terminal cannot place the cursor (TERM=dumb)
};

// Sets up the terminal and installs it as the console backend with the given
// output path. Nothing is drawn. On failure nothing has been written to the
// terminal and `whyNot` holds the message for standard error.
// While started: a terminal of 80 × 24 shows the screen without one of its
// blank rows (terminal_rows.h); a smaller one shows a notice instead of
// the screen and drops the keys typed meanwhile (each with the bell), except
// Q, which quits; once it is large enough the whole screen is drawn again
// from the cells.
TerminalStatus terminalStart(bool directOutput, std::string& whyNot);
// The same on the terminal open on other descriptors (benchmarks use a
// pseudo-terminal this way).
TerminalStatus terminalStartOn(int inputDescriptor, int outputDescriptor, bool directOutput, std::string& whyNot);

// Restores the terminal as it was before terminalStart (modes, colours,
// cursor shown, alternate screen left). Safe to call twice; also runs at exit.
void terminalStop();

// The program's quit sequence (save, clear), run from the key loop when the
// program was asked to stop (a stop signal, or the terminal went away) or
// when Q is typed while the size notice shows. Should it read a key, it gets
// ESC. It may restore the terminal itself; it returns, and the terminal is
// restored; after Q the process ends with the status the handler returned,
// after a stop request it dies of that signal (SIGHUP when
// the terminal went away), so the caller sees how it ended. Further stop
// signals while the sequence runs leave it to finish; only if it has not
// after 3 seconds is the terminal restored and the process ended.
void terminalOnStopRequest(int (*handler)());

}  // namespace talmorix
