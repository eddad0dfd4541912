// The printer the report goes to, named by the environment setting
// TALMORIX_PRINTER (unset or empty: "|lp -s", the system's default printer):
//
//   |command    each report is one print job piped to `/bin/sh -c command`
//               in UTF-8; the command's own output is discarded. A failed
//               write, a closed pipe or a non-zero exit status is a failure.
//   a device    a character device, or any path under /dev/: opened for
//               writing (never created) so that an offline printer fails
//               instead of blocking; the text goes in the PC code page, and a
//               short or failed write is a failure.
//   other path  a file, appended to in UTF-8; a failed write is a failure.
//
// Contract: a device or file is opened by printerStart and kept open; when
// that failed, or a write to it failed, each new job opens it again. Lines
// are given in the PC code page without their end; each is sent with CR LF.
// Failures are only noted: printerTakeFailure reports one once, and a new
// job starts without one. Nothing here reads the terminal or draws.
#pragma once

#include <string_view>

namespace talmorix {

// Reads TALMORIX_PRINTER and opens a device or file. Called once at start-up.
void printerStart();
// The same with the setting given (tests); a stream opened before is closed.
void printerStartWith(const char* setting);

// Starts one report: runs the command, or opens the device or file again if
// it is not open. The failure state is cleared first.
void printerBeginJob();
// Sends one line and its CR LF.
void printerWriteLine(std::string_view line);
// Ends the report: for a command its input is closed and its exit status
// waited for. A device or file stays open.
void printerEndJob();
// True when something failed since the job began or since the last call.
bool printerTakeFailure();

}  // namespace talmorix
