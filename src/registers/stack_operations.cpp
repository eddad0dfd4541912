/*
 * Moves values through the four registers of the decimal or the sexagesimal stack and redraws the
 * rows that changed. Both stacks share one set of texts, state.stackText, so each shift moves
 * value and text together and the texts describe the stack in use. A new value enters through
 * storeX, which formats it after the shift has made room. Operations that consume X copy it to
 * LAST X before anything overwrites it, and drawing comes last.
 */
#include "registers/stack_operations.h"

#include <utility>

#include "notation/format_decimal.h"
#include "notation/format_sexagesimal.h"
#include "screen/work_area.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

constexpr int kX = 0, kY = 1, kZ = 2, kT = 3;
constexpr int kRowStep = 2;  // the register rows are every second row from X's

bool fullStackShown() { return state.displayLayout != DisplayLayout::memory; }

// Draws the rows of registers first ... last; Y, Z and T only when the full
// stack is on the screen.
void drawRows(int first, int last) {
    for (int k = first; k <= last; ++k) {
        if (k != kX && !fullStackShown()) continue;
        writeBoxText(state.stackText[k].view(), kXRow + kRowStep * k);
    }
}

// Runs from T downward so that each register is read before it is overwritten; upward, X would be
// copied into every register. X itself stays: 1, 2, 3, 4 in X to T becomes 1, 1, 2, 3.
template <typename Value>
void lift(Value (&values)[kStackSize]) {
    for (int k = kT; k > kX; --k) {
        values[k] = values[k - 1];
        state.stackText[k] = state.stackText[k - 1];
    }
}

// Leaves X alone for the caller to overwrite, and T keeps its value: 1, 2, 3, 4 becomes 1, 3, 4,
// 4.
template <typename Value>
void drop(Value (&values)[kStackSize]) {
    for (int k = kY; k < kT; ++k) {
        values[k] = values[k + 1];
        state.stackText[k] = state.stackText[k + 1];
    }
}

template <typename Value>
void rotateDown(Value (&values)[kStackSize]) {
    // The lift overwrites T, so value and text are held here first: 1, 2, 3, 4 becomes 4, 1, 2, 3.
    const Value oldT = values[kT];
    const DisplayText oldText = state.stackText[kT];
    lift(values);
    values[kX] = oldT;
    state.stackText[kX] = oldText;
}

template <typename Value>
void rotateUp(Value (&values)[kStackSize]) {
    const Value oldX = values[kX];
    const DisplayText oldText = state.stackText[kX];
    for (int k = kX; k < kT; ++k) {
        values[k] = values[k + 1];
        state.stackText[k] = state.stackText[k + 1];
    }
    values[kT] = oldX;
    state.stackText[kT] = oldText;
}

// Keeps value and text of X in step; LAST X and the screen are left to the caller.
void storeX(DecimalValue v) {
    state.decimalStack[kX] = v;
    state.stackText[kX] = formatDecimal(v);
}

void storeX(const SexagesimalNumber& x) {
    state.sexagesimalStack[kX] = x;
    state.stackText[kX] = formatSexagesimal(x, state.mode);
}

// Runs `action` on whichever stack is in use.
template <typename Action>
void onStackInUse(Action action) {
    if (isDecimalMode(state.mode))
        action(state.decimalStack);
    else
        action(state.sexagesimalStack);
}

}  // namespace

// Works on the decimal stack without looking at the mode, yet moves the shared texts, so it
// belongs to Decimal mode.
void pushDecimal(DecimalValue v) {
    lift(state.decimalStack);
    storeX(v);
    drawRows(kX, kT);
}

void pushSexagesimal(SexagesimalNumber x) {
    lift(state.sexagesimalStack);
    storeX(x);
    drawRows(kX, kT);
}

void setXDecimal(DecimalValue v) {
    state.lastDecimalX = state.decimalStack[kX];
    storeX(v);
    drawRows(kX, kX);
}

void setXSexagesimal(SexagesimalNumber x) {
    state.lastSexagesimalX = state.sexagesimalStack[kX];
    storeX(x);
    drawRows(kX, kX);
}

void dropWithResultDecimal(DecimalValue v) {
    state.lastDecimalX = state.decimalStack[kX];
    drop(state.decimalStack);
    storeX(v);
    // T and its text are unchanged by a drop, so its row needs no drawing.
    drawRows(kX, kZ);
}

void dropWithResultSexagesimal(SexagesimalNumber x) {
    state.lastSexagesimalX = state.sexagesimalStack[kX];
    drop(state.sexagesimalStack);
    storeX(x);
    drawRows(kX, kZ);
}

void enterCommand() {
    onStackInUse([](auto& values) { lift(values); });
    drawRows(kY, kT);
}

void rollDown() {
    onStackInUse([](auto& values) { rotateDown(values); });
    drawRows(kX, kT);
}

void rollUp() {
    onStackInUse([](auto& values) { rotateUp(values); });
    drawRows(kX, kT);
}

void exchangeXY() {
    onStackInUse([](auto& values) { std::swap(values[kX], values[kY]); });
    std::swap(state.stackText[kX], state.stackText[kY]);
    drawRows(kX, kY);
}

// Clearing X does not work on it, so LAST X stays as it was.
void clearX() {
    // The drop below records the removed X as LAST X, so both values are held here and put back
    // afterwards. Y is passed by value, read before the drop moves it: 1, 2, 3, 4 ends as 2, 3, 4,
    // 4.
    const DecimalValue lastDecimal = state.lastDecimalX;
    const SexagesimalNumber lastSexagesimal = state.lastSexagesimalX;
    if (isDecimalMode(state.mode))
        dropWithResultDecimal(state.decimalStack[kY]);
    else
        dropWithResultSexagesimal(state.sexagesimalStack[kY]);
    state.lastDecimalX = lastDecimal;
    state.lastSexagesimalX = lastSexagesimal;
}

void changeSign() {
    if (isDecimalMode(state.mode)) {
        if (state.decimalStack[kX] == 0) {  // a negative zero counts as 0
            rememberLastX();
            return;
        }
        setXDecimal(-state.decimalStack[kX]);
        return;
    }
    // A copy, so that setXSexagesimal still finds the old sign in the register when it saves LAST
    // X.
    SexagesimalNumber x = state.sexagesimalStack[kX];
    if (sexIsZero(x)) {
        rememberLastX();
        return;
    }
    x.sign = x.sign == 0 ? 1 : 0;
    setXSexagesimal(x);
}

void rememberLastX() {
    if (isDecimalMode(state.mode))
        state.lastDecimalX = state.decimalStack[kX];
    else
        state.lastSexagesimalX = state.sexagesimalStack[kX];
}

void lastXCommand() {
    if (isDecimalMode(state.mode))
        pushDecimal(state.lastDecimalX);
    else
        pushSexagesimal(state.lastSexagesimalX);
}

}  // namespace talmorix
