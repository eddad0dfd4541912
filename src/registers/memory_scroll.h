// Alt-S and Alt-T: the memory window one page forward or back.
#pragma once

namespace talmorix {

// Full stack layout: fields 0-2, 3-5, 6-8, 9-1, 0-2 ...; memory layout:
// 0-4 and 5-9 alternate.
void scrollMemoryForward();
// Full stack layout: 0-2, 9-1, 6-8, 3-5, 0-2 ...; memory layout as forward.
void scrollMemoryBack();

}  // namespace talmorix
