// Alt-U and Alt-R: the last change taken back, and made again.
#pragma once

#include "screen/notice_line.h"

namespace talmorix {

// The state as it was before the last change, drawn whole, and a notice
// naming the command undone ("Undone: S T 4") until the next key; with
// nothing to undo the notice says so.
FollowingKey undoCommand();
// The last change undone made again, and "Redone: " with its name; with
// nothing to redo, a notice.
FollowingKey redoCommand();

}  // namespace talmorix
