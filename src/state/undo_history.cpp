/*
 * Keeps a full copy of the calculator state from each side of a change, so undo and redo are
 * assignments and no command needs an inverse. recordChange writes to a ring and empties the redo
 * stack; undoChange copies the newest change from the ring to that stack, and redoChange puts it
 * back. Both switch states through moveTo, which settles whether the views follow.
 */
#include "state/undo_history.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace talmorix {

namespace {

struct Change {
    CalculatorState before;
    CalculatorState after;
    CommandName name;
};

// The changes that can be undone, a ring whose newest is at `undoNewest`,
// and those undone that can be redone, the last undone on top. Both get
// their kUndoDepth slots at the first change: as arrays of initialised
// states they were 900 KB of the program image paged in at every start.
std::vector<Change> undoRing;
// The counts alone say which slots are live, as the vectors stay at full size once allocated.
int undoCount = 0;
int undoNewest = -1;
std::vector<Change> redoStack;
int redoCount = 0;

// Compares encoded bytes, so a NaN with the same encoding counts as unchanged, where == would
// report a difference.
bool sameValue(DecimalValue a, DecimalValue b) {
    uint8_t x[kExtendedSize], y[kExtendedSize];
    encodeExtended(a, x);
    encodeExtended(b, y);
    return std::memcmp(x, y, kExtendedSize) == 0;
}

bool sameValue(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return a.sign == b.sign && std::memcmp(a.digits, b.digits, sizeof a.digits) == 0;
}

template <typename T, int N>
bool sameValues(const T (&a)[N], const T (&b)[N]) {
    for (int i = 0; i < N; ++i)
        if (!sameValue(a[i], b[i])) return false;
    return true;
}

template <int N>
bool sameTexts(const DisplayText (&a)[N], const DisplayText (&b)[N]) {
    for (int i = 0; i < N; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool sameViews(const CalculatorState& a, const CalculatorState& b) {
    return a.helpMenu == b.helpMenu && a.displayLayout == b.displayLayout && a.memoryTop == b.memoryTop;
}

void takeViews(CalculatorState& to, const CalculatorState& from) {
    to.helpMenu = from.helpMenu;
    to.displayLayout = from.displayLayout;
    to.memoryTop = from.memoryTop;
}

// `current` becomes `target`, the state on the other side of a change from
// `leftBehind`.
void moveTo(CalculatorState& current, const CalculatorState& target, const CalculatorState& leftBehind) {
    // The copy is needed because the assignment below overwrites the views and the file access
    // flag that are read from it afterwards.
    const CalculatorState was = current;
    current = target;
    current.fileAccessEnabled = was.fileAccessEnabled;
    if (!sameViews(was, leftBehind)) takeViews(current, was);
}

}  // namespace

// A switch of fileAccessEnabled alone does not count either, in step with moveTo, which never lets
// undo or redo alter it.
bool stateChanged(const CalculatorState& a, const CalculatorState& b) {
    return !(sameValues(a.decimalStack, b.decimalStack) && sameValues(a.decimalMemory, b.decimalMemory) &&
             sameValues(a.sexagesimalStack, b.sexagesimalStack) &&
             sameValues(a.sexagesimalMemory, b.sexagesimalMemory) && sameTexts(a.stackText, b.stackText) &&
             sameTexts(a.decimalDescription, b.decimalDescription) &&
             sameTexts(a.sexagesimalDescription, b.sexagesimalDescription) && a.angleUnit == b.angleUnit &&
             a.radius == b.radius && a.mode == b.mode && a.lastSexagesimalMode == b.lastSexagesimalMode);
}

void recordChange(const CalculatorState& before, const CalculatorState& after, const CommandName& name) {
    if (undoRing.empty()) {
        undoRing.resize(kUndoDepth);
        redoStack.resize(kUndoDepth);
    }
    // From -1 the first change lands in slot 0; after slot 99 the index wraps to 0 and overwrites
    // the oldest.
    undoNewest = (undoNewest + 1) % kUndoDepth;
    undoRing[undoNewest] = Change{before, after, name};
    if (undoCount < kUndoDepth) ++undoCount;
    redoCount = 0;
}

bool undoChange(CalculatorState& current, CommandName& name) {
    if (undoCount == 0) return false;
    const Change& change = undoRing[undoNewest];
    moveTo(current, change.before, change.after);
    name = change.name;
    // Cannot overrun: each undo lowers undoCount as it raises redoCount, so together they never
    // exceed kUndoDepth.
    redoStack[redoCount++] = change;
    // Adding kUndoDepth - 1 steps back by one without a negative remainder: from 0 it gives 99 %
    // 100 = 99.
    undoNewest = (undoNewest + kUndoDepth - 1) % kUndoDepth;
    --undoCount;
    return true;
}

bool redoChange(CalculatorState& current, CommandName& name) {
    if (redoCount == 0) return false;
    const Change change = redoStack[--redoCount];
    moveTo(current, change.after, change.before);
    name = change.name;
    undoNewest = (undoNewest + 1) % kUndoDepth;
    undoRing[undoNewest] = change;
    ++undoCount;
    return true;
}

void clearHistory() {
    undoCount = 0;
    undoNewest = -1;
    redoCount = 0;
}

}  // namespace talmorix
