// The true evaluator: key programs read as the command loop reads them, run
// in real arithmetic, and measured against values of fifteen places. Rational
// programs are held to exact rationals, trigonometry to MPFR references of
// its own, and the calculator's own functions to their documented errors.
#include <gtest/gtest.h>

#include <mpfr.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <string>

#include "failures/error_codes.h"
#include "science/sexagesimal_trigonometry.h"
#include "sexagesimal_text.h"
#include "system/key_script.h"
#include "truth/true_evaluator.h"
#include "truth/true_program.h"
#include "truth/true_value.h"

namespace talmorix {
namespace {

using boost::multiprecision::cpp_int;
using boost::multiprecision::cpp_rational;
using testing::sex;

TrueProgram program(const std::string& keys, Mode mode = Mode::greek) {
    const KeyScript script = parseKeyScript(keys);
    EXPECT_TRUE(script.ok) << keys;
    return readTrueProgram(script.keys, mode);
}

TrueInput sexagesimalInput(const std::string& text) {
    TrueInput input;
    input.sexagesimal = sex(text);
    return input;
}

TrueInput decimalInput(DecimalValue v) {
    TrueInput input;
    input.isDecimal = true;
    input.decimal = v;
    return input;
}

TrueResult run(const std::string& keys, const TrueInput& argument, TrueStart start = {}) {
    const TrueProgram p = program(keys, start.mode);
    EXPECT_TRUE(p.ok) << keys << ": " << p.refused;
    return runTrueProgram(p, start, argument);
}

cpp_rational rationalOf(const SexagesimalNumber& x) {
    cpp_int units = 0;
    for (int i = kFirstPlace; i <= kLastPlace; ++i) units = units * 60 + x.place(i);
    cpp_rational r(units, boost::multiprecision::pow(cpp_int(60), kLastPlace));
    return sexIsNegative(x) ? cpp_rational(-r) : r;
}

// (value - q) in units of place 15, exactly, as a double.
double exactUnits(const SexagesimalNumber& value, const cpp_rational& q) {
    const cpp_rational units = (rationalOf(value) - q) * cpp_rational(boost::multiprecision::pow(cpp_int(60), kLastPlace));
    return static_cast<double>(units);
}

// Programs of + - × ÷ and the cuts on exact values: the true value is the
// exact rational, and a cut at a place boundary is not thrown off by the
// binary noise of 0;20 or 0.1.
TEST(TrueEvaluator, RationalProgramsAreExact) {
    struct Case {
        const char* argument;
        const char* keys;
        cpp_rational exact;
    };
    const Case cases[] = {
        {"1", "3/", cpp_rational(1, 3)},
        {"1", "7/", cpp_rational(1, 7)},
        {"1", "3/3*TR0\n", 1},             // 0;20 × 3 truncates to 1, not 0
        {"10", "0;6*TR0\n", 1},
        {"1", "0;30*RO0\n", 1},            // a half rounds up
        {"1", "0;30*CSRO0\n", -1},         // on the magnitude
        {"1;29,59", "RO1\n", cpp_rational(3, 2)},
        {"2;30", "SQ", cpp_rational(25, 4)},
        {"7", "3rm", 1},
        {"7", "CS3rm", -1},
        {"1;30", "0;20rm", cpp_rational(1, 6)},
        {"2;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59", "1rm",  // no quotient rounding takes the fraction
         cpp_rational(1) - cpp_rational(1, boost::multiprecision::pow(cpp_int(60), 15))},
        {"1;30,15", "F0\n", cpp_rational(1, 2) + cpp_rational(1, 240)},
        {"0;0,0,54", "RE", 4000},
        {"5", "2\n3+*", 25},
        {"1", "\n1+ rc1 + 60/", cpp_rational(2, 60)},
    };
    for (const Case& c : cases) {
        const TrueResult r = run(c.keys, sexagesimalInput(c.argument));
        ASSERT_TRUE(r.ok) << c.argument << " " << c.keys;
        // The exact value written to fifteen places, and its truth: the
        // difference in units of place 15 is the exact one.
        SexagesimalNumber near;
        ASSERT_TRUE(trueAtPlaces(r.value, kLastPlace, near));
        EXPECT_NEAR(unitsFromTruth(near, r.value, kLastPlace), exactUnits(near, c.exact), 1e-6)
            << c.argument << " " << c.keys;
    }
}

TEST(TrueEvaluator, DecimalModeReadsTheDigitsTyped) {
    TrueStart start;
    start.mode = Mode::decimal;
    // 0.1 typed is a tenth, so three of them truncate to 0.3 at place 1.
    const TrueResult r = run("0.1*TR1\n", decimalInput(3), start);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.mode, Mode::decimal);
    EXPECT_NEAR(unitsFromTruth(0.3L, r.value, 1), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(r.value.high), 0.3, 1e-18);
}

// The number systems switch as typing switches them, and Alt-V carries the
// real value over without the conversion's fourteen places.
TEST(TrueEvaluator, ModesFollowTheKeys) {
    TrueResult r = run("<Alt-V>3*", sexagesimalInput("0;20"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.mode, Mode::decimal);
    EXPECT_NEAR(unitsFromTruth(1.0L, r.value, 18), 0, 1e-3);
    r = run("2.5*", sexagesimalInput("1"));  // a decimal typed: the decimal stack, X 0
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.mode, Mode::decimal);
    EXPECT_EQ(r.value.high, 0);
    r = run("<Alt-M>s<Alt-M>g", sexagesimalInput("1;30"));
    EXPECT_EQ(r.mode, Mode::greek);
}

// Against MPFR references computed here: the base circle's functions in
// degrees and radians, with the radius and the memory.
TEST(TrueEvaluator, TrigonometryAgreesWithReferences) {
    mpfr_t a, ref;
    mpfr_init2(a, 256);
    mpfr_init2(ref, 256);
    // a = π·seconds/(180·3600): an angle of whole seconds of arc.
    const auto degrees = [&](unsigned long seconds) {
        mpfr_const_pi(a, MPFR_RNDN);
        mpfr_mul_ui(a, a, seconds, MPFR_RNDN);
        mpfr_div_ui(a, a, 180 * 3600, MPFR_RNDN);
    };
    const auto check = [&](const TrueResult& r, const char* what) {
        ASSERT_TRUE(r.ok) << what;
        mpfr_t got;
        mpfr_init2(got, 256);
        mpfr_set_ld(got, r.value.high, MPFR_RNDN);
        mpfr_add_d(got, got, static_cast<double>(r.value.low), MPFR_RNDN);
        mpfr_sub(got, got, ref, MPFR_RNDN);
        EXPECT_LT(std::fabs(mpfr_get_d(got, MPFR_RNDN)), 1e-30) << what;
        mpfr_clear(got);
    };
    TrueStart start;
    start.radius = 60;
    degrees(1800);  // chord of 1°: 120 sin(0;30°)
    mpfr_sin(ref, a, MPFR_RNDN);
    mpfr_mul_ui(ref, ref, 120, MPFR_RNDN);
    check(run("ch", sexagesimalInput("1"), start), "ch 1");
    // The declination of 30°, ε in memory 1.
    start.memory[1] = sexagesimalInput("23;51,20");
    degrees(30 * 3600);
    mpfr_sin(ref, a, MPFR_RNDN);
    degrees((23 * 60 + 51) * 60 + 20);
    mpfr_sin(a, a, MPFR_RNDN);
    mpfr_mul(ref, ref, a, MPFR_RNDN);
    mpfr_asin(ref, ref, MPFR_RNDN);
    mpfr_mul_ui(ref, ref, 180, MPFR_RNDN);
    mpfr_const_pi(a, MPFR_RNDN);
    mpfr_div(ref, ref, a, MPFR_RNDN);
    check(run("si rc1 si * 60/ asi", sexagesimalInput("30"), start), "declination");
    // Radians: 60 tan 1 and the arc tangent back.
    start = TrueStart{};
    start.radius = 60;
    start.unit = AngleUnit::radians;
    mpfr_set_ui(ref, 1, MPFR_RNDN);
    check(run("ta ata", sexagesimalInput("1"), start), "ata of ta");
    mpfr_clear(a);
    mpfr_clear(ref);
}

// Exact values where the calculator's functions have exact answers.
TEST(TrueEvaluator, ExactAnglesAreExact) {
    TrueStart start;
    start.radius = 60;
    struct Case {
        const char* argument;
        const char* keys;
        const char* exact;
    };
    const Case cases[] = {
        {"60", "ch", "60"}, {"30", "si", "30"}, {"60", "co", "30"}, {"180", "si", "0"},
        {"45", "ta", "60"}, {"30", "asi", "30"}, {"120", "ach", "180"}, {"0", "aco", "90"},
        {"7,30", "m", "1,30"}, {"-1,30", "m", "4,30"}, {"180", "CR CD", "180"},
    };
    for (const Case& c : cases) {
        const TrueResult r = run(c.keys, sexagesimalInput(c.argument), start);
        ASSERT_TRUE(r.ok) << c.keys << " " << c.argument;
        EXPECT_NEAR(unitsFromTruth(sex(c.exact), r.value, kLastPlace), 0, 1e-6) << c.keys << " " << c.argument;
    }
}

TEST(TrueEvaluator, FailuresAreTheCalculatorsMessages) {
    struct Case {
        const char* argument;
        const char* keys;
        int16_t errorCode;  // 0: a sexagesimal overflow
    };
    const Case cases[] = {
        {"1", "0/", kErrorDivisionByZero}, {"0", "RE", kErrorDivisionByZero},
        {"4", "CS SR", kErrorNegativeSquareRoot}, {"2", "asi", kErrorArcSine},
        {"2", "aco", kErrorArcCosine}, {"1", "CS ach", kErrorArcChord},
        {"90", "ta", kErrorTangent}, {"1,0,0,0", "SQ", 0},
        {"59,59,59,59,59;30", "RO0\n", 0},
    };
    for (const Case& c : cases) {
        const TrueResult r = run(c.keys, sexagesimalInput(c.argument));
        EXPECT_FALSE(r.ok) << c.keys;
        EXPECT_EQ(r.errorCode, c.errorCode) << c.keys;
        if (c.errorCode == 0) {
            EXPECT_EQ(r.overflowKind, kSexagesimalOverflow) << c.keys;
        }
    }
}

TEST(TrueProgramReading, CommandsWithoutATrueMeaningAreNamed) {
    EXPECT_EQ(program("1+L").refused, "L (LAST X)");
    EXPECT_EQ(program("si<Alt-U>").refused, "Alt-U (undo)");
    EXPECT_EQ(program("<Alt-D>1moon\n").refused, "Alt-D (description)");
    // Views, menus and keys that are no command are taken and do nothing.
    const TrueProgram views = program("<F1><F10> si <Alt-S>");
    EXPECT_TRUE(views.ok);
    ASSERT_EQ(views.steps.size(), 1u);
    EXPECT_EQ(views.steps[0].operation, TrueOperation::sine);
}

// The keys go as the command loop takes them: an Escape abandons the
// command or the entry, keys after Q are never read, questions take their
// answers.
TEST(TrueProgramReading, KeysAreTakenAsTheCommandLoopTakesThem) {
    const TrueProgram p = program("a<Esc>12<Esc>RO1<Esc>st3rc 4 Q sq");
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.steps.size(), 2u);
    EXPECT_EQ(p.steps[0].operation, TrueOperation::store);
    EXPECT_EQ(p.steps[0].answer, 3);
    EXPECT_EQ(p.steps[1].operation, TrueOperation::recall);
    EXPECT_EQ(p.steps[1].answer, 4);
    // In the Chinese mode R O answers D and F; the R of "ro" ends no number.
    const TrueProgram chinese = program("<Alt-M>c ROF", Mode::greek);
    ASSERT_EQ(chinese.steps.size(), 2u);
    EXPECT_EQ(chinese.steps[1].operation, TrueOperation::round);
    EXPECT_EQ(chinese.steps[1].answer, 'F');
    EXPECT_EQ(chinese.steps[1].mode, Mode::chinese);
}

// The calculator's own chords at radius 60, to all places, against the
// truth: within the error its algorithms are documented to have.
TEST(TrueEvaluator, CalculatorChordsWithinTheirDocumentedError) {
    TrueStart start;
    start.radius = 60;
    const TrueProgram chord = program("ch");
    const BaseCircle circle{60, AngleUnit::degrees};
    double largest = 0;
    for (int minutes = 1; minutes <= 180 * 60; minutes += 7) {
        SexagesimalNumber x{};
        x.place(-1) = static_cast<int16_t>(minutes / 60 / 60);
        x.place(0) = static_cast<int16_t>(minutes / 60 % 60);
        x.place(1) = static_cast<int16_t>(minutes % 60);
        TrueInput input;
        input.sexagesimal = x;
        const TrueResult truth = runTrueProgram(chord, start, input);
        ASSERT_TRUE(truth.ok);
        const SexagesimalTrigResult computed = sexCircleChord(x, circle);
        const double e = std::fabs(unitsFromTruth(computed.value, truth.value, kLastPlace));
        largest = std::max(largest, e);
    }
    // Mostly the stored π/180, 91 units of place 15 high at 180°: the chord
    // of 95° is 2,200 units high, 0.6 of a unit of place 13.
    EXPECT_LT(largest, 2500);
    EXPECT_GT(largest, 1000);
}

}  // namespace
}  // namespace talmorix
