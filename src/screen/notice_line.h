// A notice on the prompt row that stays until the next key, which is then
// run as a command as it always is.
#pragma once

#include <string_view>

#include "notation/display_text.h"
#include "terminal/console.h"

namespace talmorix {

// The key read while a notice was shown, for the command loop to run next.
struct FollowingKey {
    bool read = false;
    Key key;
};

// A notice's text, held in place: nothing allocated is alive while the
// notice waits for its key.
using NoticeText = FixedText<kScreenColumns>;

// Shows `text` across the whole prompt row (all 80 columns: X with all its
// places is longer than a question) in the question's colours, waits for a
// key (letters upper-cased, as commands are read) and puts the row back.
FollowingKey showNotice(std::string_view text);
// The same for a text of code points (a command's name may hold a ×).
using WideNoticeText = FixedText<kScreenColumns, char32_t>;
FollowingKey showNotice(std::u32string_view text);

}  // namespace talmorix
