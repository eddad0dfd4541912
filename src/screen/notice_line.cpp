/*
 * Paints a notice over the whole prompt row, waits for one key and returns it to the caller; both
 * overloads share one template.
 */
#include "screen/notice_line.h"

#include "screen/prompt_line.h"
#include "screen/screen_layout.h"

namespace talmorix {

namespace {

template <typename Text>
FollowingKey noticeOf(Text text) {
    consoleSetForeground(kBlue);
    consoleSetBackground(kGreen);
    consoleSetCursor(1, kPromptRow);
    consoleClearToEndOfLine();
    consoleWrite(text.substr(0, kScreenColumns));
    consoleSetForeground(kYellow);
    consoleSetBackground(kBlue);
    const Key key = readKeyUpper();
    // restorePromptLine clears columns 1-59 alone, so the rest is cleared and its hint redrawn
    // here.
    consoleSetCursor(kPromptRight + 1, kPromptRow);
    consoleClearToEndOfLine();
    drawPromptHint();
    restorePromptLine();
    return FollowingKey{true, key};
}

}  // namespace

FollowingKey showNotice(std::string_view text) { return noticeOf(text); }
FollowingKey showNotice(std::u32string_view text) { return noticeOf(text); }

}  // namespace talmorix
