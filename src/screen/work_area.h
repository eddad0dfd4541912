// The work area (columns 1-60, rows 4-23): the stack window and the memory
// window in the two layouts.
#pragma once

#include <string_view>

namespace talmorix {

constexpr int kWorkAreaLeft = 1;
constexpr int kWorkAreaTop = 4;
constexpr int kWorkAreaRight = 60;
constexpr int kWorkAreaBottom = 23;

constexpr int kBoxColumn = 4;   // first column of a row's interior
constexpr int kBoxWidth = 55;   // interior columns 4-58
constexpr int kXRow = 6;        // the X row in both layouts
constexpr int kEntryRow = 4;    // the number entry line
constexpr int kFrameWidth = 59;

// The text cut to 55 characters and padded with blanks to 55, at column 4
// of `row`.
void writeBoxText(std::string_view text, int row);
// Refreshes `stackText` of all four registers and redraws the register rows.
void drawStackWindow();
// Redraws the memory field rows from `memoryTop`.
void drawMemoryWindow();
// Moves `memoryTop` so that field `field` (0-9) is shown; draws nothing.
void revealMemoryField(int field);
// Clears the work area and draws both windows of the current layout.
void drawWindows();

}  // namespace talmorix
