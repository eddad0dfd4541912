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
TerminalStatus terminalStart(bool directOutput, std::string& whyNot);

// Restores the terminal as it was before terminalStart. Safe to call twice.
void terminalStop();

// Called from the key loop when the program was asked to stop (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT): the program's quit sequence, which must end the
// process. Without a handler the terminal is restored and the process exits.
void terminalOnStopRequest(void (*handler)());

}  // namespace talmorix
