#include "app/command_loop.h"

#include <string_view>

#include "app/command_table.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "screen/prompt_line.h"
#include "screen/screen_layout.h"
#include "screen/status_rows.h"

namespace talmorix {

namespace {

constexpr char kClearEcho[] = {' ', ' ', ' ', static_cast<char>(kCharBackspace),
                               static_cast<char>(kCharBackspace), static_cast<char>(kCharBackspace)};

// Erases the last echo and leaves the cursor at column 1 of row 2.
void clearEcho() {
    consoleSetCursor(kEchoColumn, kEchoRow);
    consoleWrite(std::string_view(kClearEcho, sizeof kClearEcho));
}

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Enter is a carriage return on the PC console: it leaves no mark.
void echoCommandKey(uint8_t key) {
    if (key == 0 || key == kCharEscape || key == kCharEnter || isDigit(key)) return;
    const char c = static_cast<char>(key);
    consoleWrite(std::string_view(&c, 1));
}

void dispatch(CommandKeys& keys) {
    const CommandHandler run = keys.key == 0 ? extendedCommand(keys.scanCode) : characterCommand(keys.key);
    if (run) run(keys);
}

}  // namespace

void runCommandLoop() {
    drawScreen();
    CommandKeys keys;
    do {
        clearEcho();
        if (keys.readNext) {
            const Key key = readKeyUpper();
            keys.key = key.character;
            keys.scanCode = key.scanCode;
        }
        keys.readNext = true;
        echoCommandKey(keys.key);
        dispatch(keys);
    } while (keys.key != kQuitKey);
}

}  // namespace talmorix
