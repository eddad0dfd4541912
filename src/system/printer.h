// The printer the report goes to, named by the environment setting
// TALMORIX_PRINTER (unset or empty: "|lp -s", the system's default printer):
//
//   |command    each report is one print job piped to `/bin/sh -c command`
//               in UTF-8; the command's own output is discarded. A failed
//               write, a closed pipe or a non-zero exit status is a failure.
//   a device    a character device, or any path under /dev/: opened for
//               writing (never created) so that an offline printer fails
//               instead of blocking; the text goes in the PC code page, its
//               control bytes (below 0x20, and 0x7F) as the ASCII stand-in of
//               the glyph the screen shows for them, so none drives the device.
//   other path  a file (or a FIFO), appended to in UTF-8.
//
// Contract: a device is opened by printerStart and kept open; when that
// failed, or a write to it failed, each new job opens it again. A file is
// opened for each job. Nothing is ever opened or written in a way that
// waits: a printer that takes nothing for the patience, or a command
// not ended that long after its job began, is a failure; such a command is
// left to run and reaped when it ends. A stop request (terminal_signals)
// cuts any wait short; the rest of that job is dropped without a failure,
// so that the key loop acts on the request at once. Lines are given in the
// PC code page without their end; each is sent with CR LF. Failures are
// only noted: printerTakeFailure reports one once, and a new job starts
// without one. Nothing here reads the terminal or draws.
#pragma once

#include <chrono>
#include <string_view>

namespace talmorix {

// The longest the calculator waits on the printer, unless told otherwise.
constexpr std::chrono::milliseconds kPrinterPatience{5000};

// Reads TALMORIX_PRINTER and opens a device or file. Called once at start-up.
void printerStart();
// The same with the setting and the patience given (tests, which wait less);
// a stream opened before is closed.
void printerStartWith(const char* setting, std::chrono::milliseconds patience = kPrinterPatience);

// Starts one report: runs the command, or opens the device or file again if
// it is not open. The failure state is cleared first.
void printerBeginJob();
// Sends one line and its CR LF.
void printerWriteLine(std::string_view line);
// Ends the report: for a command its input is closed and its exit status
// waited for; a file is closed, a device stays open.
void printerEndJob();
// True when something failed since the job began or since the last call.
bool printerTakeFailure();

}  // namespace talmorix
