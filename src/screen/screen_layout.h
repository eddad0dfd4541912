// The whole screen as drawn at start: status rows, windows, menu and hints.
#pragma once

#include <string_view>

namespace talmorix {

constexpr int kTitleColumn = 29;
constexpr int kNoticeColumn = 26;
constexpr std::string_view kTitle = "TALMORIX";
constexpr std::string_view kNotice = "exact base-60 arithmetic";

constexpr int kHintColumn = 61;
constexpr int kMenuHintRow = 24;
constexpr std::string_view kPromptHint = "F10  switch display";

// Clears the screen in blue and draws everything of the first screen.
void drawScreen();
// The hint beside the prompt line, from column 61 of row 25.
void drawPromptHint();

}  // namespace talmorix
