// R E and R M in both number systems: the values they leave, the stack drop
// of the remainder, and the messages that leave everything as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "screen_harness.h"
#include "stack_checks.h"
#include "state/calculator_state.h"
#include "test_texts.h"

namespace talmorix::screen_test {
namespace {

using test_texts::kDecimalOverflow;
using test_texts::kDivisionByZero;
using test_texts::kSexagesimalOverflow;

// x with places first ... last set to `digit`.
SexagesimalNumber filled(SexagesimalNumber x, int first, int last, int digit) {
    for (int i = first; i <= last; ++i) x.place(i) = static_cast<int16_t>(digit);
    return x;
}

// Gives count · 60^-place for a place after the semicolon: place 1 is a sixtieth, and place 15 is
// the smallest unit these tests use.
SexagesimalNumber unitOfPlace(int place, int count = 1, bool negative = false) {
    SexagesimalNumber x = sexOf(negative, 0);
    x.place(place) = static_cast<int16_t>(count);
    return x;
}

// An extended value next to 10^-18 whose reciprocal is exactly 10^18, and
// its lower neighbour, whose reciprocal is just above.
const DecimalValue kReciprocalOfTheLimit = 1 / kDecimalLimit;
// Must stay below kReciprocalOfTheLimit, because constants of one file are initialised in the
// order they are defined.
const DecimalValue kBelowReciprocalOfTheLimit = std::nextafter(kReciprocalOfTheLimit, 0.0L);

// The two upper registers get different values, one with a fraction and one negative, so a stack
// that moves when it should not, or the other way round, is noticed.
const SexagesimalNumber kZ = sexOf(false, 5, {0, 7});
const SexagesimalNumber kT = sexOf(true, 11);

class ReciprocalRemainder : public ::testing::Test {
  protected:
    void SetUp() override { resetAll(); }

    // Sets the mode as well, because the same keys work on the stack of the current mode. X is
    // index 0 and Y index 1.
    void sexagesimalStack(const SexagesimalNumber& x, const SexagesimalNumber& y) {
        state.mode = Mode::sexagesimal;
        state.sexagesimalStack[0] = x;
        state.sexagesimalStack[1] = y;
        state.sexagesimalStack[2] = kZ;
        state.sexagesimalStack[3] = kT;
    }

    // The upper registers hold 5 and -11, which the expected stacks below repeat as literals.
    void decimalStack(DecimalValue x, DecimalValue y) {
        state.mode = Mode::decimal;
        state.decimalStack[0] = x;
        state.decimalStack[1] = y;
        state.decimalStack[2] = 5;
        state.decimalStack[3] = -11;
    }
};

// Used by two tests: for the reciprocal y is a bystander that must survive, for the remainder it
// is the dividend and x the divisor.
struct SexagesimalCase {
    const char* name;
    SexagesimalNumber x;
    SexagesimalNumber y;
    SexagesimalNumber result;
};

TEST_F(ReciprocalRemainder, SexagesimalReciprocalChangesOnlyX) {
    // For 1 / 7 the long division runs 60 = 8·7 + 4, 240 = 34·7 + 2, 120 = 17·7 + 1, and then
    // repeats. Five rounds fill the 15 places, and the next digit would be 8, too small to round
    // up.
    const SexagesimalCase cases[] = {
        {"1 / 0;30", sexOf(false, 0, {30}), sexOf(false, 9), sexOf(false, 2)},
        {"1 / -0;30", sexOf(true, 0, {30}), sexOf(false, 9), sexOf(true, 2)},
        {"1 / 3", sexOf(false, 3), sexOf(false, 9), sexOf(false, 0, {20})},
        {"1 / 1,0", sexOf(false, 60), sexOf(false, 9), sexOf(false, 0, {1})},
        {"1 / 7", sexOf(false, 7), sexOf(false, 9),
         sexOf(false, 0, {8, 34, 17, 8, 34, 17, 8, 34, 17, 8, 34, 17, 8, 34, 17})},
    };
    for (const SexagesimalCase& c : cases) {
        resetAll();
        sexagesimalStack(c.x, c.y);
        // False is the good outcome: the loop handled both keys and was still waiting when the
        // script ended.
        EXPECT_FALSE(runLoop("re")) << c.name;
        EXPECT_TRUE(sexagesimalStackIs({c.result, c.y, kZ, kT})) << c.name;
        EXPECT_TRUE(rowsShowTheStack()) << c.name;
    }
}

// The quotients 0.25 and -0.125 are exact in binary, so they can be expected as exact values.
TEST_F(ReciprocalRemainder, DecimalReciprocalChangesOnlyX) {
    decimalStack(4, 9);
    EXPECT_FALSE(runLoop("RE"));
    EXPECT_TRUE(decimalStackIs({0.25L, 9, 5, -11}));
    EXPECT_TRUE(rowsShowTheStack());
    resetAll();
    decimalStack(-8, 9);
    EXPECT_FALSE(runLoop("re"));
    EXPECT_TRUE(decimalStackIs({-0.125L, 9, 5, -11}));
    EXPECT_TRUE(rowsShowTheStack());
    // A quotient of exactly 10^18 is kept; only beyond it is an overflow.
    resetAll();
    decimalStack(kReciprocalOfTheLimit, 9);
    // Guards the premise of the case: if rounding did not lead back to exactly 10^18, the run
    // below would not touch the limit.
    ASSERT_EQ(1 / kReciprocalOfTheLimit, kDecimalLimit);
    EXPECT_FALSE(runLoop("re"));
    EXPECT_TRUE(decimalStackIs({kDecimalLimit, 9, 5, -11}));
    EXPECT_TRUE(rowsShowTheStack());
}

// Each failure shows its message; the key that dismisses it is swallowed
// and the stack and its rows are as before.
TEST_F(ReciprocalRemainder, FailuresChangeNothing) {
    // The decimal flag selects the loader and which X counts. decimalY is read only for decimal
    // cases; the sexagesimal ones get 9 in Y.
    struct Failure {
        const char* name;
        bool decimal;
        SexagesimalNumber sexagesimalX;
        DecimalValue decimalX;
        DecimalValue decimalY;
        const char* keys;
        const std::string& message;
    };
    // One unit of place 15 has the reciprocal 60^15, far above 777599999, the largest whole part.
    // 10^-19 gives 10^19, beyond the limit of 10^18. 10^17 / 10^-4940 would be 10^4957, more than
    // an extended number can hold.
    const Failure failures[] = {
        {"1 / 0", false, sexOf(false, 0), 0, 0, "re", kDivisionByZero},
        {"1 / one unit of place 15", false, unitOfPlace(15), 0, 0, "re", kSexagesimalOverflow},
        {"1 / minus one unit of place 15", false, unitOfPlace(15, 1, true), 0, 0, "re", kSexagesimalOverflow},
        {"decimal 1 / 0", true, {}, 0, 3, "re", kDivisionByZero},
        {"decimal 1 / -0", true, {}, -0.0L, 3, "re", kDivisionByZero},
        {"decimal 1 / 10^-19", true, {}, 1e-19L, 3, "re", kDecimalOverflow},
        {"decimal reciprocal just above 10^18", true, {}, kBelowReciprocalOfTheLimit, 3, "re", kDecimalOverflow},
        {"decimal 3 rem 0", true, {}, 0, 3, "rm", kDivisionByZero},
        {"decimal quotient beyond the extended range", true, {}, 1e-4940L, 1e17L, "rm", kDecimalOverflow},
    };
    for (const Failure& f : failures) {
        // Each failure runs twice: without a further key the message is still up, and with Q it is
        // dismissed. A Q that was not swallowed would quit the loop, and runLoop would return
        // true.
        for (const char* dismiss : {"", "Q"}) {
            resetAll();
            if (f.decimal)
                decimalStack(f.decimalX, f.decimalY);
            else
                sexagesimalStack(f.sexagesimalX, sexOf(false, 9));
            EXPECT_FALSE(runLoop(std::string(f.keys) + dismiss)) << f.name;
            if (f.decimal)
                EXPECT_TRUE(decimalStackIs({f.decimalX, f.decimalY, 5, -11})) << f.name;
            else
                EXPECT_TRUE(sexagesimalStackIs({f.sexagesimalX, sexOf(false, 9), kZ, kT})) << f.name;
            // The message stands in the row of X, padded to the full width of the box; after the
            // dismissing key the numbers must be back.
            if (*dismiss == '\0')
                EXPECT_EQ(registerRow(0), boxed(f.message)) << f.name;
            else
                EXPECT_TRUE(rowsShowTheStack()) << f.name;
        }
    }
}

// The exact remainder Y - q·X, q the whole part of the exact quotient, with
// the sign of Y; the stack drops as after any binary operation.
TEST_F(ReciprocalRemainder, SexagesimalRemainderIsExact) {
    // With X = 60^4 + 60^-15 and Y = 3·60^4 the quotient is just under 3, so q is 2 and 60^4 -
    // 2·60^-15 remains: 12959999;59,...,59,58. In the last case 60^15 leaves 1 when divided by 7,
    // hence one unit of place 15. A zero divisor gives zero here and still drops the stack, while
    // the decimal case shows a message.
    const SexagesimalCase cases[] = {
        {"7 rem 3", sexOf(false, 3), sexOf(false, 7), sexOf(false, 1)},
        {"-7 rem 3", sexOf(false, 3), sexOf(true, 7), sexOf(true, 1)},
        {"7 rem -3", sexOf(true, 3), sexOf(false, 7), sexOf(false, 1)},
        {"-7 rem -3", sexOf(true, 3), sexOf(true, 7), sexOf(true, 1)},
        {"-6 rem 3 is a positive zero", sexOf(false, 3), sexOf(true, 6), sexOf(false, 0)},
        {"1;30 rem 0;20", sexOf(false, 0, {20}), sexOf(false, 1, {30}), sexOf(false, 0, {10})},
        {"anything rem 0", sexOf(false, 0), sexOf(false, 7, {30}), sexOf(false, 0)},
        {"2 rem 1;0,...,0,1 is just below 1", filled(sexOf(false, 1), 15, 15, 1), sexOf(false, 2),
         filled(sexOf(false, 0), 1, 15, 59)},
        {"3,0,0,0,0 rem 1,0,0,0,0;0,...,0,1", filled(sexOf(false, 12960000), 15, 15, 1), sexOf(false, 38880000),
         filled(filled(sexOf(false, 12959999), 1, 14, 59), 15, 15, 58)},
        // The quotient 2;59,...,59,30 would round to 3 and lose the remainder.
        {"5;59,...,59 rem 2", sexOf(false, 2), filled(sexOf(false, 5), 1, 15, 59),
         filled(sexOf(false, 1), 1, 15, 59)},
        // Quotients far beyond 60^5 still give the true remainder.
        {"largest rem one unit of place 14", unitOfPlace(14), filled(sexOf(false, 777599999), 1, 15, 59),
         unitOfPlace(15, 59)},
        {"1 rem 7 units of place 15", unitOfPlace(15, 7), sexOf(false, 1), unitOfPlace(15)},
    };
    for (const SexagesimalCase& c : cases) {
        resetAll();
        sexagesimalStack(c.x, c.y);
        EXPECT_FALSE(runLoop("rm")) << c.name;
        // After the drop the third register has moved into Y, and the top one is kept and also
        // copied down.
        EXPECT_TRUE(sexagesimalStackIs({c.result, kZ, kT, kT})) << c.name;
        EXPECT_TRUE(rowsShowTheStack()) << c.name;
    }
}

// The divisor comes first: {2, 7, 1} reads 7 rem 2 = 1.
struct DecimalCase {
    DecimalValue x;
    DecimalValue y;
    DecimalValue result;
};

TEST_F(ReciprocalRemainder, DecimalRemainderHasTheSignOfY) {
    const DecimalCase cases[] = {{2, 7, 1}, {2, -7, -1}, {-2, 7, 1}, {-2, -7, -1}, {2, 5.5L, 1.5L}, {0.25L, 1, 0}};
    for (const DecimalCase& c : cases) {
        resetAll();
        decimalStack(c.x, c.y);
        EXPECT_FALSE(runLoop("rm")) << static_cast<double>(c.y) << " rem " << static_cast<double>(c.x);
        EXPECT_TRUE(decimalStackIs({c.result, 5, -11, -11})) << static_cast<double>(c.y) << " rem "
                                                              << static_cast<double>(c.x);
        EXPECT_TRUE(rowsShowTheStack());
    }
    resetAll();
    // Here the operands are typed: the r ends the entry of 2 without Enter, so 7 rem 2 leaves 1
    // above registers that are zero since the reset.
    EXPECT_FALSE(runLoop("<Alt-M>D7\n2rm"));
    EXPECT_TRUE(decimalStackIs({1, 0, 0, 0}));
    EXPECT_EQ(registerRow(0), boxed(blanks(28) + "1."));
}

}  // namespace
}  // namespace talmorix::screen_test
