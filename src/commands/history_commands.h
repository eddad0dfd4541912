// Alt-U and Alt-R: the last change taken back, and made again.
#pragma once

#include "screen/notice_line.h"

namespace talmorix {

// The state as it was before the last change, drawn whole; with nothing to
// undo a notice says so until the next key.
FollowingKey undoCommand();
// The last change undone made again; with nothing to redo, a notice.
FollowingKey redoCommand();

}  // namespace talmorix
