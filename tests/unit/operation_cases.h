// Test helper: one driver for the tables of named cases of the exact
// operations, each operand and the expected result written as in the
// examples ("OVERFLOW" and "DIVZERO" for the marks).
#pragma once

#include <gtest/gtest.h>

#include "sexagesimal/sexagesimal_number.h"
#include "sexagesimal_text.h"

namespace talmorix::testing {

struct OperationCase {
    const char* name;
    const char* a;
    const char* b;
    const char* expected;
};

// A one-operand case, for the square root.
struct UnaryCase {
    const char* name;
    const char* x;
    const char* expected;
};

using BinaryOperation = SexagesimalNumber (*)(SexagesimalNumber, SexagesimalNumber);
using UnaryOperation = SexagesimalNumber (*)(SexagesimalNumber);

// The result reads as expected and, unless it is a mark, is in normal form
// (every place a digit, no negative zero).
inline void expectResult(const SexagesimalNumber& r, const char* expected) {
    EXPECT_EQ(sexText(r), expected);
    if (!sexHasMark(r)) {
        EXPECT_TRUE(sexIsNormal(r)) << sexText(r) << " with sign byte " << int{r.sign};
    }
}

template <typename Cases>
void expectCases(BinaryOperation operation, const Cases& cases) {
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectResult(operation(sex(c.a), sex(c.b)), c.expected);
    }
}

template <typename Cases>
void expectCases(UnaryOperation operation, const Cases& cases) {
    for (const UnaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectResult(operation(sex(c.x)), c.expected);
    }
}

}  // namespace talmorix::testing
