/*
 * Compares the registers in `state`, and the rows drawn for them, with what a test expects, and
 * words each difference as a gtest result. Both stack checks go through stackIs, which is handed
 * the expected values and the comparison for their type; whole numbers are first converted to the
 * number system in use and then take the same path. rowsShowTheStack formats each register afresh
 * and holds the result against the stored text and the screen. A test takes screenRows before and
 * after a command and gives both to sameRows.
 */
#include "stack_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "notation/format_decimal.h"
#include "notation/format_sexagesimal.h"
#include "screen/work_area.h"
#include "screen_harness.h"
#include "state/calculator_state.h"

namespace talmorix::screen_test {

namespace {

constexpr const char* kRegisterNames[kStackSize] = {"X", "Y", "Z", "T"};

// The registers stand two rows apart, with a frame line between them.
int rowOf(int k) { return kXRow + 2 * k; }

// Written in the sexagesimal notation whatever the mode, with the sign in front even for zero, so
// that zeros differing only in sign can be told apart.
std::string shown(const SexagesimalNumber& x) {
    if (sexHasMark(x)) return "(marked " + std::to_string(x.place(kFirstPlace)) + ")";
    return std::string((x.sign ? "-" : "+")) + std::string(formatSexagesimal(x, Mode::sexagesimal).view());
}

std::string shown(DecimalValue v) {
    char text[64];
    // Twenty-one significant digits tell apart any two values with a 64-bit mantissa.
    std::snprintf(text, sizeof text, "%.21Lg", v);
    return text;
}

std::string formatted(int k) {
    if (isDecimalMode(state.mode)) return std::string(formatDecimal(state.decimalStack[k]).view());
    return std::string(formatSexagesimal(state.sexagesimalStack[k], state.mode).view());
}

template <typename Value, typename Same>
::testing::AssertionResult stackIs(const Value (&stack)[kStackSize], std::initializer_list<Value> expected,
                                   Same same) {
    // A list of the wrong length fails even when every value compared agrees.
    bool ok = expected.size() == kStackSize;
    std::string report;
    int k = 0;
    for (const Value& value : expected) {
        if (k >= kStackSize) break;
        const bool agrees = same(stack[k], value);
        ok = ok && agrees;
        // All registers are reported, not just the first that differs, for example "X = 7" and "Y
        // is 2, expected 3".
        report += std::string("\n  ") + kRegisterNames[k] + (agrees ? " = " : " is ") + shown(stack[k]);
        if (!agrees) report += ", expected " + shown(value);
        ++k;
    }
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the registers differ:" << report;
}

}  // namespace

bool sameSexagesimal(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return sexEqual(a, b) && (a.sign != 0) == (b.sign != 0);
}

// The comparison == holds for 0 and -0, hence the sign bit.
bool sameDecimal(DecimalValue a, DecimalValue b) { return a == b && std::signbit(a) == std::signbit(b); }

std::string registerRow(int k) { return cellsText(rowOf(k), kBoxColumn, kBoxColumn + kBoxWidth - 1); }

::testing::AssertionResult sexagesimalStackIs(std::initializer_list<SexagesimalNumber> expected) {
    return stackIs(state.sexagesimalStack, expected, sameSexagesimal);
}

::testing::AssertionResult decimalStackIs(std::initializer_list<DecimalValue> expected) {
    return stackIs(state.decimalStack, expected, sameDecimal);
}

::testing::AssertionResult stackHoldsWholeNumbers(std::initializer_list<long> expected) {
    // The list may hold at most kStackSize numbers; registers it leaves out are expected to be
    // zero.
    if (isDecimalMode(state.mode)) {
        DecimalValue values[kStackSize] = {};
        std::copy(expected.begin(), expected.end(), values);
        return decimalStackIs({values[0], values[1], values[2], values[3]});
    }
    SexagesimalNumber values[kStackSize] = {};
    int k = 0;
    // Sign and magnitude are passed apart: -1 becomes sexOf(true, 1).
    for (long n : expected) values[k++] = sexOf(n < 0, n < 0 ? -n : n);
    return sexagesimalStackIs({values[0], values[1], values[2], values[3]});
}

::testing::AssertionResult rowsShowTheStack() {
    // The memory layout draws only X, but the texts of the other three registers are still
    // checked.
    const int shownRegisters = state.displayLayout == DisplayLayout::memory ? 1 : kStackSize;
    for (int k = 0; k < kStackSize; ++k) {
        const std::string text = formatted(k);
        if (std::string(state.stackText[k].view()) != text)
            return ::testing::AssertionFailure() << "the text of " << kRegisterNames[k] << " is \""
                                                 << state.stackText[k].view() << "\", its value gives \"" << text
                                                 << "\"";
        if (k < shownRegisters && registerRow(k) != boxed(text))
            return ::testing::AssertionFailure() << "row " << rowOf(k) << " shows \"" << registerRow(k)
                                                 << "\" for " << kRegisterNames[k] << " = \"" << text << "\"";
    }
    return ::testing::AssertionSuccess();
}

ScreenRows screenRows() {
    ScreenRows screen;
    for (int row = 1; row <= kScreenRows; ++row) screen.rows[row - 1] = rowText(row);
    return screen;
}

::testing::AssertionResult sameRows(const ScreenRows& expected, const ScreenRows& actual, int first, int last) {
    for (int row = first; row <= last; ++row)
        if (expected.rows[row - 1] != actual.rows[row - 1])
            return ::testing::AssertionFailure() << "row " << row << " is\n  \"" << actual.rows[row - 1]
                                                 << "\"\nwas\n  \"" << expected.rows[row - 1] << "\"";
    return ::testing::AssertionSuccess();
}

}  // namespace talmorix::screen_test
