// C B, R D, C D, C R and M, and F, R O and T R with their questions, through
// the real command loop: the registers they leave, the status rows, the
// messages that leave X as it was.
#include <gtest/gtest.h>

#include <string>

#include "science/decimal_constants.h"
#include "screen_harness.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "stack_checks.h"
#include "state/calculator_state.h"
#include "test_texts.h"

namespace talmorix::screen_test {
namespace {

using test_texts::kDecimalOverflow;
using test_texts::kIdlePrompt;
using test_texts::kSexagesimalOverflow;

// The radius field takes eleven cells of row 1: the word, then the number right-aligned in five,
// so 60 reads "Radius   60" and 9999 still leaves one blank.
std::string radiusCells() { return cellsText(1, 69, 79); }
std::string angleUnitCells() { return cellsText(2, 73, 79); }
std::string promptLine() { return cellsText(25, 1, 59); }
// Padded with 45 blanks to the 59 cells that promptLine() reads, so anything left over from a
// longer question makes the comparison fail.
const std::string kIdlePromptLine = kIdlePrompt + blanks(45);

// What Y, Z and T hold in every case: no command here moves them.
const SexagesimalNumber kY = sexOf(false, 9, {30});
// Y is 9;30, Z is -5 and T is 0;0,7. They differ in size and sign, so a stack that was shifted or
// swapped cannot pass for an untouched one.
const SexagesimalNumber kZ = sexOf(true, 5);
const SexagesimalNumber kT = sexOf(false, 0, {0, 7});
constexpr DecimalValue kDecimalY = 9.5L;
constexpr DecimalValue kDecimalZ = -5;
constexpr DecimalValue kDecimalT = 0.125L;

// Builds a correction counted in units of the fifteenth and last fraction place, with sixties
// carried into place 14: a count of 91 gives 1 in place 14 and 31 in place 15. The count has to
// stay below 3600, or place 14 would hold more than 59.
SexagesimalNumber unitsOfPlace15(int count, bool negative = false) {
    SexagesimalNumber x = sexOf(negative, 0);
    x.place(14) = static_cast<int16_t>(count / 60);
    x.place(15) = static_cast<int16_t>(count % 60);
    return x;
}

// The whole part is 60^5 - 1 and all fifteen fraction places are 59, so rounding up at any place
// carries through to 60^5, which no longer fits.
SexagesimalNumber largest() {
    return sexOf(false, 777599999, {59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59});
}

// Sets the sign instead of flipping it, so it is meant for positive numbers; one that is already
// negative comes back as it was. The argument is a copy, which keeps constants such as kX
// unchanged.
SexagesimalNumber negated(SexagesimalNumber x) {
    x.sign = 1;
    return x;
}

// Loads X from the case and the other three registers from the fixed values, index 0 being X. It
// also selects the mode, and the letter must be one that modeOfLetter knows because the result is
// dereferenced unchecked. The decimal registers are left alone.
void sexagesimalStack(char mode, const SexagesimalNumber& x) {
    state.mode = *modeOfLetter(mode);
    state.sexagesimalStack[0] = x;
    state.sexagesimalStack[1] = kY;
    state.sexagesimalStack[2] = kZ;
    state.sexagesimalStack[3] = kT;
}

// The counterpart for Decimal mode. It sets the mode too, so when both helpers are called the
// later one decides the mode the session runs in.
void decimalStack(DecimalValue x) {
    state.mode = Mode::decimal;
    state.decimalStack[0] = x;
    state.decimalStack[1] = kDecimalY;
    state.decimalStack[2] = kDecimalZ;
    state.decimalStack[3] = kDecimalT;
}

class AngleAndRounding : public ::testing::Test {
  protected:
    // Gives a test its fresh state, but a test that loops over a table has to call resetAll()
    // again for each row, or one session would leak into the next.
    void SetUp() override { resetAll(); }
};

// --- C B and R D --------------------------------------------------------

TEST_F(AngleAndRounding, RadiusQuestionTakesOnlyRadiiFrom1To9999) {
    // The keys are a whole session including the answer. In "cb10000\n" the digits 1000 are
    // accepted, the last 0 is dropped and Enter stores 1000; in "cb12<BS>5\n" the backspace
    // removes the 2, so 15 is stored. The Escape row expects 1, the radius after a reset.
    const struct {
        const char* keys;
        int16_t radius;
        const char* shown;
    } cases[] = {
        {"cb60\n", 60, "Radius   60"},
        {"CB9999\n", 9999, "Radius 9999"},
        {"cb0\n7\n", 7, "Radius    7"},        // a first 0 is refused, Enter on nothing ignored
        {"cb10000\n", 1000, "Radius 1000"},    // a fifth digit is refused
        {"cb12<BS>5\n", 15, "Radius   15"},
        {"cb12<Esc>", 1, "Radius    1"},      // ESC keeps the radius and its display
    };
    for (const auto& c : cases) {
        resetAll();
        sexagesimalStack('S', sexOf(false, 2));
        // runLoop returns true when Q ended the loop, so false here says that the keys ran out
        // with the loop still running.
        EXPECT_FALSE(runLoop(c.keys)) << c.keys;
        EXPECT_EQ(state.radius, c.radius) << c.keys;
        EXPECT_EQ(radiusCells(), c.shown) << c.keys;
        EXPECT_EQ(promptLine(), kIdlePromptLine) << c.keys;
        EXPECT_TRUE(sexagesimalStackIs({sexOf(false, 2), kY, kZ, kT})) << c.keys;
    }
}

// The script stops before Enter, so the question is still open: the digit shows on the prompt
// line, the command keys stay echoed in row 2 and the stored radius is still 1. The question with
// its digit fills 32 cells and 27 blanks make up the 59.
TEST_F(AngleAndRounding, RadiusQuestionWaitsOnThePromptLine) {
    EXPECT_FALSE(runLoop("cb4"));
    EXPECT_EQ(promptLine(), "New radius of the base circle: 4" + blanks(27));
    EXPECT_EQ(cellsText(2, 1, 3), "CB ");
    EXPECT_EQ(state.radius, 1);
}

// The second row toggles twice in one session and ends where it began. The cast to 5 makes a unit
// that is neither enumerator; it counts as radians, so the toggle leads to degrees and not to some
// third value.
TEST_F(AngleAndRounding, AngleUnitToggles) {
    const struct {
        AngleUnit unit;
        const char* keys;
        AngleUnit after;
        const char* shown;
    } cases[] = {
        {AngleUnit::degrees, "rd", AngleUnit::radians, "Radians"},
        {AngleUnit::degrees, "rdRD", AngleUnit::degrees, "Degrees"},
        {AngleUnit::radians, "rd", AngleUnit::degrees, "Degrees"},
        {static_cast<AngleUnit>(5), "rd", AngleUnit::degrees, "Degrees"},  // any unit but 0 is radians
    };
    for (const auto& c : cases) {
        resetAll();
        state.angleUnit = c.unit;
        EXPECT_FALSE(runLoop(c.keys)) << c.keys;
        EXPECT_EQ(state.angleUnit, c.after) << c.keys;
        EXPECT_EQ(angleUnitCells(), c.shown) << c.keys;
    }
}

// --- C D, C R and M -----------------------------------------------------

struct SexagesimalAngleCase {
    const char* name;
    char mode;
    AngleUnit unit;
    SexagesimalNumber x;
    const char* keys;
    SexagesimalNumber result;
};

TEST_F(AngleAndRounding, SexagesimalAngleCommandsChangeOnlyX) {
    // M brings X into one turn of the current unit: -725;15 plus three turns of 360 is 354;45, and
    // 360 radians less 57 times 2π is about 1.858, written 1;51,30 and so on. A full 2π stays as
    // it is in radians, while 360 degrees become 0. CR and CD ignore the unit. Their expected
    // values include the deviation in the last places: 90 degrees give sexPiOver2 plus 45 units of
    // place 15, so a change to the constants or to the order of arithmetic can shift these rows.
    const SexagesimalAngleCase cases[] = {
        {"M 360 in degrees, Sexagesimal", 'S', AngleUnit::degrees, sexOf(false, 360), "m", sexOf(false, 0)},
        {"M 360 in degrees, Greek", 'G', AngleUnit::degrees, sexOf(false, 360), "m", sexOf(false, 0)},
        {"M 360 in degrees, Chinese", 'C', AngleUnit::degrees, sexOf(false, 360), "m", sexOf(false, 0)},
        {"M 360 in degrees, Zodiacal", 'Z', AngleUnit::degrees, sexOf(false, 360), "m", sexOf(false, 0)},
        {"M -360 in degrees", 'S', AngleUnit::degrees, sexOf(true, 360), "m", sexOf(false, 0)},
        {"M -725.25 in degrees", 'S', AngleUnit::degrees, sexOf(true, 725, {15}), "M", sexOf(false, 354, {45})},
        {"M sexTwoPi in radians", 'S', AngleUnit::radians, sexTwoPi, "m", sexTwoPi},
        {"M -sexTwoPi in radians", 'G', AngleUnit::radians, negated(sexTwoPi), "m", sexOf(false, 0)},
        {"M -1 in radians", 'S', AngleUnit::radians, sexOf(true, 1), "m", sexSubtract(sexTwoPi, sexOne)},
        {"M 360 in radians", 'S', AngleUnit::radians, sexOf(false, 360),
         "m", sexOf(false, 1, {51, 30, 22, 29, 52, 49, 3, 54, 34, 33, 2, 20, 9, 28, 40})},
        {"CR 90", 'S', AngleUnit::degrees, sexOf(false, 90), "cr", sexAdd(sexPiOver2, unitsOfPlace15(45))},
        {"CR -180 in radians too", 'S', AngleUnit::radians, sexOf(true, 180), "cr",
         negated(sexAdd(sexPi, unitsOfPlace15(91)))},
        {"CD sexPi", 'S', AngleUnit::degrees, sexPi, "cd", sexSubtract(sexOf(false, 180), unitsOfPlace15(5))},
        {"CD 1", 'S', AngleUnit::radians, sexOne, "cd", sexDegreesPerRadian},
    };
    for (const SexagesimalAngleCase& c : cases) {
        resetAll();
        sexagesimalStack(c.mode, c.x);
        state.angleUnit = c.unit;
        EXPECT_FALSE(runLoop(c.keys)) << c.name;
        EXPECT_TRUE(sexagesimalStackIs({c.result, kY, kZ, kT})) << c.name;
        EXPECT_TRUE(rowsShowTheStack()) << c.name;
        // The conversions must not switch the unit, even though CD yields degrees and CR yields
        // radians.
        EXPECT_EQ(state.angleUnit, c.unit) << c.name;
        EXPECT_EQ(angleUnitCells(), c.unit == AngleUnit::degrees ? "Degrees" : "Radians") << c.name;
    }
}

// Needs no mode letter as the sexagesimal cases do, because decimalStack() selects Decimal mode
// itself.
struct DecimalAngleCase {
    const char* name;
    AngleUnit unit;
    DecimalValue x;
    const char* keys;
    DecimalValue result;
};

TEST_F(AngleAndRounding, DecimalAngleCommandsChangeOnlyX) {
    // Decimal M differs from the sexagesimal one at a negative full turn in degrees: -360 gives
    // 360 here and 0 there. In radians both give 0 for -2π and leave 2π alone. For the large
    // values the expected result is computed by multiplying first and dividing afterwards, since
    // the other order may round differently. 1.74e16 radians come to about 9.97e17 degrees and
    // still convert.
    const DecimalAngleCase cases[] = {
        {"M 360 in degrees", AngleUnit::degrees, 360, "m", 0},
        {"M -360 in degrees is 360", AngleUnit::degrees, -360, "m", 360},
        {"M -725.25 in degrees", AngleUnit::degrees, -725.25L, "m", 354.75L},
        {"M 2π in radians", AngleUnit::radians, kDecimalTwoPi, "m", kDecimalTwoPi},
        {"M -2π in radians", AngleUnit::radians, -kDecimalTwoPi, "m", 0},
        {"M 0 in radians stays 0", AngleUnit::radians, 0, "m", 0},
        {"CD π", AngleUnit::degrees, kDecimalPi, "cd", 180},
        {"CR 180", AngleUnit::radians, 180, "cr", kDecimalPi},
        {"CD just below the limit", AngleUnit::degrees, 1.74e16L, "cd", (1.74e16L * 180) / kDecimalPi},
        {"CR never fails", AngleUnit::degrees, -1e18L, "cr", (-1e18L * kDecimalPi) / 180},
    };
    for (const DecimalAngleCase& c : cases) {
        resetAll();
        decimalStack(c.x);
        state.angleUnit = c.unit;
        EXPECT_FALSE(runLoop(c.keys)) << c.name;
        EXPECT_TRUE(decimalStackIs({c.result, kDecimalY, kDecimalZ, kDecimalT})) << c.name;
        EXPECT_TRUE(rowsShowTheStack()) << c.name;
        EXPECT_EQ(angleUnitCells(), c.unit == AngleUnit::degrees ? "Degrees" : "Radians") << c.name;
    }
}

// The message stands in the X row until a key; that key is swallowed and X
// keeps its value.
TEST_F(AngleAndRounding, ConversionToDegreesOutOfRangeShowsTheOverflow) {
    // The flag tells which of the two X fields counts; the other is filler. 1.75e16 radians would
    // be about 1.003e18 degrees. The sexagesimal 4,0,0,0,0 is 51840000, and times 57.3 that is
    // about 2.97e9, far above the largest whole part of 777599999.
    const struct {
        const char* name;
        bool decimal;
        DecimalValue decimalX;
        SexagesimalNumber sexagesimalX;
        const std::string& message;
    } cases[] = {
        {"decimal 1.75e16", true, 1.75e16L, {}, kDecimalOverflow},
        {"decimal -1.75e16", true, -1.75e16L, {}, kDecimalOverflow},
        {"sexagesimal 4,0,0,0,0", false, 0, sexOf(false, 4 * 12960000), kSexagesimalOverflow},
        {"sexagesimal largest negative", false, 0, negated(largest()), kSexagesimalOverflow},
    };
    for (const auto& c : cases) {
        // Runs the case twice: with no further key the session ends while the message stands, with
        // Q it goes on past it. Q would normally end the loop, so the false result shows that the
        // message took the key.
        for (const char* dismiss : {"", "Q"}) {
            resetAll();
            if (c.decimal)
                decimalStack(c.decimalX);
            else
                sexagesimalStack('S', c.sexagesimalX);
            EXPECT_FALSE(runLoop(std::string("cd") + dismiss)) << c.name;
            // The registers are checked in both runs, so X must be intact while the message still
            // covers its row and not merely after it is dismissed.
            if (c.decimal)
                EXPECT_TRUE(decimalStackIs({c.decimalX, kDecimalY, kDecimalZ, kDecimalT})) << c.name;
            else
                EXPECT_TRUE(sexagesimalStackIs({c.sexagesimalX, kY, kZ, kT})) << c.name;
            if (*dismiss == '\0')
                EXPECT_EQ(registerRow(0), boxed(c.message)) << c.name;
            else
                EXPECT_TRUE(rowsShowTheStack()) << c.name;
        }
    }
}

// --- F, R O and T R -----------------------------------------------------

TEST_F(AngleAndRounding, EachCommandAsksInTheWordsOfTheMode) {
    // The range in the question depends on the number system: 0 to 19 in Decimal, 0 to 14 in
    // Greek, Sexagesimal and Zodiacal, and in Chinese d, f or 0 to 11. The three modes with the
    // same wording are covered by one command apiece.
    const struct {
        char mode;
        const char* keys;
        const char* question;
    } cases[] = {
        {'D', "f", "Fractional part after which decimal ?  (0-19)  "},
        {'D', "ro", "Round after which decimal ?  (0-19)  "},
        {'D', "tr", "Truncate after which decimal ?  (0-19)  "},
        {'C', "f", "Fractional part after which sexagesimal ?  (d,f,0-11)  "},
        {'C', "ro", "Round after which sexagesimal ?  (d,f,0-11)  "},
        {'C', "tr", "Truncate after which sexagesimal ?  (d,f,0-11)  "},
        {'G', "f", "Fractional part after which sexagesimal ?  (0-14)  "},
        {'S', "ro", "Round after which sexagesimal ?  (0-14)  "},
        {'Z', "tr", "Truncate after which sexagesimal ?  (0-14)  "},
    };
    for (const auto& c : cases) {
        resetAll();
        state.mode = *modeOfLetter(c.mode);
        EXPECT_FALSE(runLoop(c.keys)) << c.mode << " " << c.keys;
        // The script ends at the open question, whose box takes 55 of the 59 cells and leaves four
        // blank.
        EXPECT_EQ(promptLine(), boxed(c.question) + blanks(4)) << c.mode << " " << c.keys;
    }
}

TEST_F(AngleAndRounding, EscapeAtTheQuestionLeavesX) {
    // The scripts leave the question with no digit, one digit and two digits typed, so a
    // half-entered answer is discarded too.
    for (const char* keys : {"f1<Esc>", "ro<Esc>", "tr12<Esc>"}) {
        for (char mode : {'D', 'C', 'S'}) {
            resetAll();
            decimalStack(2.75L);
            // Comes after decimalStack() because both set the mode and this call has to win; with
            // 'D' the session then runs in Decimal mode. Filling both stacks lets the checks below
            // cover the active system and the idle one.
            sexagesimalStack(mode, sexOf(true, 2, {45}));
            EXPECT_FALSE(runLoop(keys)) << mode << " " << keys;
            EXPECT_TRUE(decimalStackIs({2.75L, kDecimalY, kDecimalZ, kDecimalT})) << mode << " " << keys;
            EXPECT_TRUE(sexagesimalStackIs({sexOf(true, 2, {45}), kY, kZ, kT})) << mode << " " << keys;
            EXPECT_EQ(promptLine(), kIdlePromptLine) << mode << " " << keys;
        }
    }
}

TEST_F(AngleAndRounding, DecimalCutsAfterDecimalPlaces) {
    // Rounding 0.125 after place 2 means 12.5 hundredths, which go away from zero to 13; the
    // expected value is written as 13 divided by 10 twice, which need not equal the literal 0.13
    // to the last bit. F keeps the sign of what remains, so -2.75 after place 1 leaves -0.05, but
    // a result of zero is expected positive.
    const struct {
        DecimalValue x;
        const char* keys;
        DecimalValue result;
    } cases[] = {
        {2.5L, "ro0\n", 3},
        {-2.5L, "ro0\n", -3},  // halves away from zero
        {2.4999L, "ro0\n", 2},
        {0.125L, "ro2\n", 13.0L / 10 / 10},
        {2.5L, "ro25\n", 2.5L},  // 25 is refused after the 2: rounded after place 2
        {-2.7L, "tr0\n", -2},
        {-2.75L, "f0\n", -0.75L},
        {-2.75L, "f1\n", -0.05L},
        {-3, "f0\n", 0},  // a positive zero
        {-0.3L, "tr0\n", 0},
        {2.5L, "tr07\n", 2.5L},  // a leading 0 is taken: after place 7
    };
    for (const auto& c : cases) {
        resetAll();
        decimalStack(c.x);
        EXPECT_FALSE(runLoop(c.keys)) << static_cast<double>(c.x) << " " << c.keys;
        EXPECT_TRUE(decimalStackIs({c.result, kDecimalY, kDecimalZ, kDecimalT}))
            << static_cast<double>(c.x) << " " << c.keys;
        EXPECT_TRUE(rowsShowTheStack()) << c.keys;
    }
}

struct SexagesimalCutCase {
    char mode;
    SexagesimalNumber x;
    const char* keys;
    SexagesimalNumber result;
};

// Runs a table of cases given as a pointer range, end excluded, so that the two cut tests share
// one set of checks. The rows have no names; the index c - begin in the messages tells which one
// failed.
void expectCuts(const SexagesimalCutCase* begin, const SexagesimalCutCase* end) {
    for (const SexagesimalCutCase* c = begin; c != end; ++c) {
        resetAll();
        sexagesimalStack(c->mode, c->x);
        EXPECT_FALSE(runLoop(c->keys)) << c->mode << " " << c->keys << " case " << (c - begin);
        EXPECT_TRUE(sexagesimalStackIs({c->result, kY, kZ, kT})) << c->mode << " " << c->keys << " case "
                                                                  << (c - begin);
        EXPECT_TRUE(rowsShowTheStack()) << c->keys;
    }
}

TEST_F(AngleAndRounding, SexagesimalCutsAfterSexagesimalPlaces) {
    // A place is rounded up when the next one is 30 or more: 1;29,59 becomes 1;30, while 0;0,29
    // falls to 0 and loses its minus sign. In 0;59,30 the 59 turns into 60 and carries, giving 1.
    // In "f15\n" the 5 would make 15, above the limit of 14, so it is dropped and the cut is made
    // after place 1.
    const SexagesimalCutCase cases[] = {
        {'S', sexOf(false, 1, {29, 59}), "ro1\n", sexOf(false, 1, {30})},
        {'S', sexOf(false, 0, {59, 30}), "ro1\n", sexOf(false, 1)},  // the carry runs into the whole part
        {'G', sexOf(true, 0, {0, 30}), "ro1\n", sexOf(true, 0, {1})},
        {'S', sexOf(true, 0, {0, 29}), "ro1\n", sexOf(false, 0)},
        {'Z', sexOf(false, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 45}), "ro14\n",
         sexOf(false, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15})},
        {'S', sexOf(true, 1, {30}), "tr0\n", sexOf(true, 1)},
        {'S', sexOf(true, 0, {30}), "tr0\n", sexOf(false, 0)},
        {'S', sexOf(false, 1, {30, 15}), "f0\n", sexOf(false, 0, {30, 15})},
        {'S', sexOf(false, 1, {30, 15}), "f1\n", sexOf(false, 0, {0, 15})},
        {'S', sexOf(true, 2), "f0\n", sexOf(false, 0)},
        {'G', sexOf(true, 2, {10, 20}), "f1\n", sexOf(true, 0, {0, 20})},
        {'S', sexOf(false, 1, {30, 15}), "f15\n", sexOf(false, 0, {0, 15})},  // 15 is refused after the 1
    };
    expectCuts(std::begin(cases), std::end(cases));
}

// x = 12 and 2.5 ten-thousandths; x2 = 12 and 2;30,30 ten-thousandths;
// x3 = 12 and 9999.5 ten-thousandths.
const SexagesimalNumber kX = sexOf(false, 12, {0, 0, 54});
// One ten-thousandth is 0;0,0,21,36. The extra 10,48 in places 4 and 5 is therefore 1/120 of one,
// which is the 0;0,30 that a cut after its first sexagesimal place has to deal with.
const SexagesimalNumber kX2 = sexOf(false, 12, {0, 0, 54, 10, 48});
// Half a ten-thousandth, 0;0,0,10,48, below 13, so that rounding reaches 10000 and has to carry.
const SexagesimalNumber kX3 = sexOf(false, 12, {59, 59, 49, 12});

TEST_F(AngleAndRounding, ChineseCutsAtTheWholeNumberOrInTenThousandths) {
    // D cuts at the whole number and F at whole ten-thousandths, both at once without Enter; a
    // number counts sexagesimal places within the ten-thousandth and needs Enter. For kX2 and 1,
    // the fraction part 2;30,30 rounds to 2;31 ten-thousandths, or 0;0,0,54,21,36, truncates to
    // 2;30, which is kX, and leaves 0;0,30 as the part behind the cut.
    const SexagesimalCutCase cases[] = {
        {'C', kX, "rof", sexOf(false, 12, {0, 1, 4, 48})},   // 3 ten-thousandths
        {'C', kX, "trf", sexOf(false, 12, {0, 0, 43, 12})},  // 2 ten-thousandths
        {'C', kX, "ff", sexOf(false, 0, {0, 0, 10, 48})},    // half a ten-thousandth, without the 12
        {'C', kX, "rod", sexOf(false, 12)},
        {'C', kX, "fd", sexOf(false, 0, {0, 0, 54})},
        {'C', kX, "trd", sexOf(false, 12)},
        {'C', kX, "ro0\n", sexOf(false, 12, {0, 1, 4, 48})},  // 0 acts as F
        {'C', negated(kX), "rof", sexOf(true, 12, {0, 1, 4, 48})},
        {'C', negated(kX), "ff", sexOf(true, 0, {0, 0, 10, 48})},
        {'C', kX2, "ro1\n", sexOf(false, 12, {0, 0, 54, 21, 36})},
        {'C', kX2, "ro12\n", sexOf(false, 12, {0, 0, 54, 21, 36})},  // 12 is refused after the 1
        {'C', kX2, "ro1d\n", sexOf(false, 12, {0, 0, 54, 21, 36})},  // and D after a digit
        {'C', kX2, "tr1\n", kX},
        {'C', kX2, "f1\n", sexOf(false, 0, {0, 0, 0, 10, 48})},
        {'C', kX3, "rof", sexOf(false, 13)},  // rounding up to 10000 carries into the whole number
        {'C', kX3, "trf", sexOf(false, 12, {59, 59, 38, 24})},
        {'C', sexOf(false, 7), "rof", sexOf(false, 7)},
        {'C', sexOf(false, 7), "ff", sexOf(false, 0)},
    };
    expectCuts(std::begin(cases), std::end(cases));
}

TEST_F(AngleAndRounding, RoundingOutOfTheRangeShowsTheOverflow) {
    // Rounding carries the whole part from 777599999 to 60^5 in these rows, whatever place is
    // asked for. The magnitude decides, so the negative rows fail in the same way.
    const struct {
        char mode;
        SexagesimalNumber x;
        const char* keys;
    } cases[] = {
        {'S', sexOf(false, 777599999, {30}), "ro0\n"},
        {'G', negated(sexOf(false, 777599999, {30})), "ro0\n"},
        {'C', largest(), "rod"},
        {'C', largest(), "rof"},
        {'C', negated(largest()), "ro3\n"},
    };
    for (const auto& c : cases) {
        for (const char* dismiss : {"", "Q"}) {
            resetAll();
            sexagesimalStack(c.mode, c.x);
            EXPECT_FALSE(runLoop(std::string(c.keys) + dismiss)) << c.mode << " " << c.keys;
            // X is compared with its starting value, so a carry that had already changed some
            // places before the overflow was noticed would show here.
            EXPECT_TRUE(sexagesimalStackIs({c.x, kY, kZ, kT})) << c.mode << " " << c.keys;
            if (*dismiss == '\0')
                EXPECT_EQ(registerRow(0), boxed(kSexagesimalOverflow)) << c.mode << " " << c.keys;
            else
                EXPECT_TRUE(rowsShowTheStack()) << c.keys;
        }
    }
}

}  // namespace
}  // namespace talmorix::screen_test
