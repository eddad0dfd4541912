// Checks of the stack window: the registers in `state` and the rows that
// show them, for the tests of the command loop and its commands.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "terminal/console.h"
#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix::screen_test {

// The interior (columns 4-58) of the row of register k: 0 X, 1 Y, 2 Z, 3 T.
std::string registerRow(int k);

// The sexagesimal or decimal registers hold `expected`, X first: every place
// and the sign (for decimals the value and the sign of a zero).
::testing::AssertionResult sexagesimalStackIs(std::initializer_list<SexagesimalNumber> expected);
::testing::AssertionResult decimalStackIs(std::initializer_list<DecimalValue> expected);

// The registers of the stack in use hold these whole numbers, X first.
::testing::AssertionResult stackHoldsWholeNumbers(std::initializer_list<long> expected);

// Each register's text is its value formatted for the mode, and the rows on
// the screen show those texts: X, Y, Z and T in the full stack layout, X alone
// in the memory layout.
::testing::AssertionResult rowsShowTheStack();

// The whole screen as text, to tell what a command left untouched.
struct ScreenRows {
    std::string rows[kScreenRows];
};
ScreenRows screenRows();
// Rows first ... last (1-25) are the same in both.
::testing::AssertionResult sameRows(const ScreenRows& expected, const ScreenRows& actual, int first = 1,
                                    int last = kScreenRows);

// Digit for digit and sign for sign.
bool sameSexagesimal(const SexagesimalNumber& a, const SexagesimalNumber& b);
// Bit for bit: the same value, and the same sign of a zero.
bool sameDecimal(DecimalValue a, DecimalValue b);

}  // namespace talmorix::screen_test
