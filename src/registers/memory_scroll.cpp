#include "registers/memory_scroll.h"

#include "screen/work_area.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

constexpr int kFullStackPage = 3;
constexpr int kMemoryPage = 5;
// In the full stack layout the pages start at 0, 3, 6 and 9; the step past 9
// lands on 2 and the step back from 0 on 7, both taken to the page meant.
constexpr int kForwardPastNine = 2;
constexpr int kBackPastZero = 7;
constexpr int kNinePage = 9;

int pageSize() { return state.displayLayout == DisplayLayout::memory ? kMemoryPage : kFullStackPage; }

}  // namespace

void scrollMemoryForward() {
    int top = (state.memoryTop + pageSize()) % kMemoryCount;
    if (pageSize() == kFullStackPage && top == kForwardPastNine) top = 0;
    state.memoryTop = static_cast<int16_t>(top);
    drawMemoryWindow();
}

void scrollMemoryBack() {
    int top = (state.memoryTop + kMemoryCount - pageSize()) % kMemoryCount;
    if (pageSize() == kFullStackPage && top == kBackPastZero) top = kNinePage;
    state.memoryTop = static_cast<int16_t>(top);
    drawMemoryWindow();
}

}  // namespace talmorix
