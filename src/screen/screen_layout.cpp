/*
 * Builds the first screen by setting a colour for each group of texts and calling the writers of
 * the status rows, menu and windows, which bring in the current state.
 */
#include "screen/screen_layout.h"

#include "terminal/console.h"
#include "screen/help_menus.h"
#include "screen/prompt_line.h"
#include "screen/status_rows.h"
#include "screen/work_area.h"

namespace talmorix {

namespace {

void writeAt(int column, int row, std::string_view text) {
    consoleSetCursor(column, row);
    consoleWrite(text);
}

}  // namespace

void drawPromptHint() { writeAt(kHintColumn, kPromptRow, kPromptHint); }

void drawScreen() {
    // Set before the clear, which fills the screen with the current background.
    consoleSetBackground(kBlue);
    consoleClearScreen();
    consoleSetForeground(kBrightWhite);
    writeAt(kTitleColumn, kStatusRow, kTitle);
    consoleSetForeground(kLightGreen);
    writeAt(kNoticeColumn, kEchoRow, kNotice);
    consoleSetForeground(kYellow);
    showModeName();
    writeAt(kRadiusLabelColumn, kStatusRow, "Radius ");
    writeRadius();
    writeAngleUnit();
    writeAt(1, kPromptRow, kIdlePrompt);
    writeAt(kHintColumn, kMenuHintRow, "F1-F5   change menu");
    drawPromptHint();
    drawHelpMenu();
    // Comes last because it leaves the cursor at the command echo.
    drawWindows();
}

}  // namespace talmorix
