// CH, CO, SI, TA, ACH, ACO, ASI and ATA through the real command loop, in a
// sexagesimal mode and in Decimal, with radius 1, 60 and 9999, in degrees and
// radians: the exact values at the named angles, the end points of the
// inverse functions, and the messages that leave the stack as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "science/decimal_constants.h"
#include "screen_harness.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/multiply.h"
#include "stack_checks.h"
#include "state/calculator_state.h"
#include "test_texts.h"

namespace talmorix::screen_test {
namespace {

using test_texts::kArcChordError;
using test_texts::kArcCosineError;
using test_texts::kArcSineError;
using test_texts::kDecimalOverflow;
using test_texts::kSexagesimalOverflow;
using test_texts::kTangentError;

constexpr AngleUnit kDeg = AngleUnit::degrees;
constexpr AngleUnit kRad = AngleUnit::radians;
constexpr int16_t kRadii[] = {1, 60, 9999};

// Y, Z and T in every case: no trigonometric command moves them.
const SexagesimalNumber kY = sexOf(false, 9, {30});
// The three values differ from one another, one is negative and one is below 1, so a register that
// was moved, swapped or stripped of its sign would show.
const SexagesimalNumber kZ = sexOf(true, 5);
const SexagesimalNumber kT = sexOf(false, 0, {0, 7});
// 9.5, -5 and 0.125 are exact in binary, so the decimal stack can be compared for equality without
// a tolerance.
constexpr DecimalValue kDecimalY = 9.5L;
constexpr DecimalValue kDecimalZ = -5;
constexpr DecimalValue kDecimalT = 0.125L;

// n units of place 15, spread over the places above it.
SexagesimalNumber units(int64_t n, bool negative = false) {
    // Zero never gets the minus sign, so units(0, true) is a positive 0. The sign comes from the
    // second argument; n itself must not be negative, or the remainders below would be negative
    // places.
    SexagesimalNumber x = sexOf(negative && n != 0, 0);
    // The sixties are peeled off from the last place upwards: 91 gives 31 in place 15 and 1 in
    // place 14, and 91 × 60 = 5460 gives 0, 31 and 1 in places 15, 14 and 13.
    for (int place = kLastPlace; n != 0; --place, n /= 60) x.place(place) = static_cast<int16_t>(n % 60);
    return x;
}

// This sets the sign and does not flip it: a negative number stays negative, and 0 would become a
// negative 0. Pass it positive numbers.
SexagesimalNumber negated(SexagesimalNumber x) {
    x.sign = 1;
    return x;
}

// One unit more in magnitude, and one unit less.
SexagesimalNumber plusUnit(const SexagesimalNumber& x) { return sexAdd(x, units(1, x.sign != 0)); }
// The unit is subtracted as a positive number, so the magnitude shrinks for positive x only. From
// 1 it gives 0;59,59 and so on, with 59 in every place.
SexagesimalNumber minusUnit(const SexagesimalNumber& x) { return sexSubtract(x, units(1)); }

// Expected angles in degrees go through this product with the stored constant, so they carry its
// rounding and are not simply written as 180 or 90.
SexagesimalNumber toDegrees(const SexagesimalNumber& radians) { return sexMultiply(radians, sexDegreesPerRadian); }

// The helpers work on the one global calculator state. A test calls circle first and then a result
// helper, which carries the circle over its own reset; a test that calls resetAll itself has to
// set the circle again afterwards.
class Trigonometry : public ::testing::Test {
  protected:
    void SetUp() override { resetAll(); }

    // The radius and unit are written straight into the state, without the typed commands, so a
    // fault in entering them cannot disturb the tests of the functions.
    static void circle(int16_t radius, AngleUnit unit) {
        state.radius = radius;
        state.angleUnit = unit;
    }

    // The mode is set together with the registers, because the keys typed next act on the stack of
    // the current mode. Index 0 is X and index 3 is T.
    static void sexagesimalStack(const SexagesimalNumber& x) {
        state.mode = Mode::sexagesimal;
        state.sexagesimalStack[0] = x;
        state.sexagesimalStack[1] = kY;
        state.sexagesimalStack[2] = kZ;
        state.sexagesimalStack[3] = kT;
    }

    static void decimalStack(DecimalValue x) {
        state.mode = Mode::decimal;
        state.decimalStack[0] = x;
        state.decimalStack[1] = kDecimalY;
        state.decimalStack[2] = kDecimalZ;
        state.decimalStack[3] = kDecimalT;
    }

    // Runs `keys` on x and gives back the new X, the stack around it checked.
    static SexagesimalNumber sexagesimalResult(const SexagesimalNumber& x, const char* keys) {
        // The order matters: the reset clears what the last case left, such as a message on the
        // screen, and would also wipe the stack if it came after the registers were filled.
        resetAllKeepingCircle();
        sexagesimalStack(x);
        // The checks in here are EXPECT and not ASSERT, since a fatal check cannot stand in a
        // function that returns a value. After a failure the caller still gets whatever X holds.
        EXPECT_FALSE(runLoop(keys)) << keys;
        const SexagesimalNumber r = state.sexagesimalStack[0];
        // X is compared with itself here, so this line really tests the three registers above it.
        // Judging the result is left to the caller.
        EXPECT_TRUE(sexagesimalStackIs({r, kY, kZ, kT})) << keys;
        EXPECT_TRUE(rowsShowTheStack()) << keys;
        return r;
    }

    // This takes the same steps as sexagesimalResult, on the decimal stack: reset, fill, run, then
    // check that the other registers and the displayed rows agree.
    static DecimalValue decimalResult(DecimalValue x, const char* keys) {
        resetAllKeepingCircle();
        decimalStack(x);
        EXPECT_FALSE(runLoop(keys)) << keys;
        const DecimalValue r = state.decimalStack[0];
        EXPECT_TRUE(decimalStackIs({r, kDecimalY, kDecimalZ, kDecimalT})) << keys;
        EXPECT_TRUE(rowsShowTheStack()) << keys;
        return r;
    }

    static void resetAllKeepingCircle() {
        // Both values must be copied out before resetAll, which puts the whole state back and the
        // circle with it.
        const int16_t radius = state.radius;
        const AngleUnit unit = state.angleUnit;
        resetAll();
        circle(radius, unit);
    }
};

// --- sexagesimal values ------------------------------------------------------

struct SexagesimalCase {
    // The name only labels a failed check. The same name comes back for several radii, so the
    // radius is printed next to it.
    const char* name;
    int16_t radius;
    AngleUnit unit;
    SexagesimalNumber x;
    const char* keys;
    SexagesimalNumber expected;
};

// The stored constants are used as they stand: 180 × π/180 lies 91 units
// above sexPi and 90 × π/180 45 units above sexPiOver2, so the sine of 180°
// and the cosine of 90° are small negative numbers, scaled by the radius.
TEST_F(Trigonometry, SexagesimalDirectFunctionsAtTheNamedAngles) {
    std::vector<SexagesimalCase> cases;
    for (int16_t r : kRadii) {
        // Since sin(π + d) is -d for a tiny d, the 91 units too many come out as -91 units times
        // the radius: -5460 units on radius 60.
        cases.push_back({"SI 180°", r, kDeg, sexOf(false, 180), "si", units(91 * r, true)});
        cases.push_back({"CO 90°", r, kDeg, sexOf(false, 90), "co", units(46 * r, true)});
        cases.push_back({"CH 0°", r, kDeg, sexOf(false, 0), "ch", sexOf(false, 0)});
        // The chord takes the sine of half the angle, so 720° is a whole turn for it and gives an
        // exact 0, whereas 360° is a half turn and leaves the small remainder of the next case.
        cases.push_back({"CH 720°", r, kDeg, sexOf(false, 720), "ch", sexOf(false, 0)});
        cases.push_back({"CH 360° is 91 units times 2r", r, kDeg, sexOf(false, 360), "ch", units(91 * 2 * r)});
        // The half angle is a little above π/2, but near its top the sine falls off with the
        // square of the distance. Some 45 units squared lie far below place 15, so the diameter
        // comes out exact.
        cases.push_back({"CH 180° is the diameter", r, kDeg, sexOf(false, 180), "ch", sexOf(false, 2 * r)});
        cases.push_back({"SI 0 is a positive 0", r, kRad, sexOf(false, 0), "si", sexOf(false, 0)});
        cases.push_back({"SI 0°", r, kDeg, sexOf(false, 0), "si", sexOf(false, 0)});
        cases.push_back({"SI 360°", r, kDeg, sexOf(false, 360), "si", sexOf(false, 0)});
        // The sign matters as well as the digits: a negative argument must not leave a 0 with a
        // minus sign.
        cases.push_back({"SI of minus 2π is a positive 0", r, kRad, negated(sexTwoPi), "si", sexOf(false, 0)});
        cases.push_back({"CO 0 is the radius", r, kRad, sexOf(false, 0), "co", sexOf(false, r)});
        cases.push_back({"TA 0", r, kRad, sexOf(false, 0), "ta", sexOf(false, 0)});
        cases.push_back({"SI π/2 is the radius", r, kRad, sexPiOver2, "si", sexOf(false, r)});
    }
    for (const SexagesimalCase& c : cases) {
        circle(c.radius, c.unit);
        const SexagesimalNumber r = sexagesimalResult(c.x, c.keys);
        EXPECT_TRUE(sameSexagesimal(r, c.expected)) << c.name << ", radius " << c.radius;
    }
}

// The third quadrant is mirrored onto the second and folded onto the first;
// the results are the stored sine to the last place, negative.
TEST_F(Trigonometry, SexagesimalSineInTheThirdQuadrantToTheLastPlace) {
    // 225° is mirrored to 360 - 225 = 135° and folded to 180 - 135 = 45°; 269° goes through 91° to
    // 89°. Radius 1 keeps any scaling out of the digits compared.
    const SexagesimalCase cases[] = {
        {"SI 225°", 1, kDeg, sexOf(false, 225), "si",
         sexOf(true, 0, {42, 25, 35, 3, 53, 3, 2, 22, 25, 14, 25, 40, 17, 14, 30})},
        {"SI 269°", 1, kDeg, sexOf(false, 269), "si",
         sexOf(true, 0, {59, 59, 27, 6, 7, 45, 12, 59, 43, 21, 55, 2, 8, 3, 30})},
    };
    for (const SexagesimalCase& c : cases) {
        circle(c.radius, c.unit);
        EXPECT_TRUE(sameSexagesimal(sexagesimalResult(c.x, c.keys), c.expected)) << c.name;
    }
}

// End points are exact constants, converted to degrees after the fact; a
// quotient a/√(1 − a²) that reaches 60^5 gives the end point too.
TEST_F(Trigonometry, SexagesimalInverseFunctionsAtTheirEndPoints) {
    std::vector<SexagesimalCase> cases;
    for (int16_t r : kRadii) {
        const SexagesimalNumber radius = sexOf(false, r);
        const SexagesimalNumber diameter = sexOf(false, 2 * r);
        // The chord of a half circle is the diameter, so its arc is π whatever the radius. The
        // domain of ACH therefore ends at 2r, while that of ACO and ASI ends at r.
        cases.push_back({"ACH 2r", r, kRad, diameter, "ach", sexPi});
        cases.push_back({"ACH 2r in degrees", r, kDeg, diameter, "ach", toDegrees(sexPi)});
        cases.push_back({"ACH 0", r, kDeg, sexOf(false, 0), "ach", sexOf(false, 0)});
        cases.push_back({"ACO -r", r, kRad, negated(radius), "aco", sexPi});
        cases.push_back({"ACO r", r, kRad, radius, "aco", sexOf(false, 0)});
        cases.push_back({"ACO 0", r, kRad, sexOf(false, 0), "aco", sexPiOver2});
        cases.push_back({"ACO -r in degrees", r, kDeg, negated(radius), "aco", toDegrees(sexPi)});
        cases.push_back({"ACO 0 in degrees", r, kDeg, sexOf(false, 0), "aco", toDegrees(sexPiOver2)});
        cases.push_back({"ASI -r", r, kRad, negated(radius), "asi", negated(sexPiOver2)});
        cases.push_back({"ASI r", r, kRad, radius, "asi", sexPiOver2});
        cases.push_back({"ASI -r in degrees", r, kDeg, negated(radius), "asi", negated(toDegrees(sexPiOver2))});
        cases.push_back({"ASI 0", r, kRad, sexOf(false, 0), "asi", sexOf(false, 0)});
        cases.push_back({"ATA 0", r, kDeg, sexOf(false, 0), "ata", sexOf(false, 0)});
    }
    // a = 1 − 1 unit: √(1 − a²) is about 60^-7.5, the quotient overflows.
    const SexagesimalNumber nearOne = minusUnit(sexOne);
    // With a one unit below 1, 1 - a² is about 2 units and its root about 1.4 × 60^-7.5. The
    // quotient is then about 0.7 × 60^7.5, far beyond 60^5.
    cases.push_back({"ASI just below r", 1, kRad, nearOne, "asi", sexPiOver2});
    cases.push_back({"ASI just above -r", 1, kRad, negated(nearOne), "asi", negated(sexPiOver2)});
    // Two units are taken off because ACH divides by 2r: (2 - 2 units) / 2 is exactly 1 - 1 unit,
    // the same a as in the ASI cases above.
    cases.push_back({"ACH just below 2r", 1, kRad, sexSubtract(sexTwo, units(2)), "ach", sexPi});
    cases.push_back({"ACH just below 2r in degrees", 1, kDeg, sexSubtract(sexTwo, units(2)), "ach", toDegrees(sexPi)});
    // a = ±1 unit: √(1 − a²)/a overflows.
    cases.push_back({"ACO of one unit", 1, kRad, units(1), "aco", sexPiOver2});
    // The true angles for plus and minus one unit lie about a unit on either side of π/2. The
    // overflow brings both to the same end point.
    cases.push_back({"ACO of minus one unit", 1, kRad, units(1, true), "aco", sexPiOver2});
    // x / r rounds onto 1 just inside the domain: the end point of a = 1.
    cases.push_back({"ACO just below r rounds onto 0", 9999, kRad, minusUnit(sexOf(false, 9999)), "aco",
                     sexOf(false, 0)});
    // One unit below 60 divides to 1 less 1/60 of a unit, which place 15 cannot hold, so the
    // quotient is 1.
    cases.push_back({"ASI just below r rounds onto π/2", 60, kRad, minusUnit(sexOf(false, 60)), "asi", sexPiOver2});
    for (const SexagesimalCase& c : cases) {
        circle(c.radius, c.unit);
        const SexagesimalNumber r = sexagesimalResult(c.x, c.keys);
        EXPECT_TRUE(sameSexagesimal(r, c.expected)) << c.name << ", radius " << c.radius;
    }
}

// The radius divides exactly: with radius 9999 the arc chord divides by
// 19998 and the chord multiplies by it, so they agree with radius 1.
TEST_F(Trigonometry, SexagesimalRadiusScalesExactly) {
    const SexagesimalNumber angles[] = {sexOf(false, 60), sexOf(false, 17, {30, 15}), sexOf(true, 300)};
    for (const SexagesimalNumber& x : angles) {
        circle(1, kDeg);
        const SexagesimalNumber small = sexagesimalResult(x, "ch");
        circle(9999, kDeg);
        const SexagesimalNumber large = sexagesimalResult(x, "ch");
        // Multiplying by the whole number 9999 needs no places beyond the fifteenth, so nothing is
        // rounded and the two chords can be compared to the last place.
        EXPECT_TRUE(sameSexagesimal(large, sexMultiply(small, sexOf(false, 9999))));
    }
    const SexagesimalNumber halves[] = {sexOf(false, 1), sexOf(false, 0, {20}), sexOf(false, 1, {59, 59})};
    for (const SexagesimalNumber& x : halves) {
        circle(1, kDeg);
        const SexagesimalNumber small = sexagesimalResult(x, "ach");
        circle(9999, kDeg);
        // The argument grows with the radius so that the quotient stays the same: 0;20 × 9999 =
        // 3333, and 3333 / 19998 is 0;10, just as 0;20 / 2 is.
        const SexagesimalNumber large = sexagesimalResult(sexMultiply(x, sexOf(false, 9999)), "ach");
        EXPECT_TRUE(sameSexagesimal(large, small));
    }
}

// ATA never fails and is odd; the tangent's angle is the arc tangent's.
TEST_F(Trigonometry, SexagesimalArcTangentIsOddAndNeverFails) {
    // This is one unit below 60^5, the largest number the format is given here, to show that even
    // the far end of the range gives an angle and no message.
    const SexagesimalNumber largest =
        sexOf(false, 777599999, {59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59});
    const SexagesimalNumber arguments[] = {sexOf(false, 1), sexOf(false, 0, {0, 0, 1}), sexOf(false, 123, {45}),
                                           largest};
    for (int16_t r : kRadii) {
        for (AngleUnit unit : {kDeg, kRad}) {
            circle(r, unit);
            const SexagesimalNumber bound = unit == kDeg ? sexOf(false, 90) : sexPiOver2;
            for (const SexagesimalNumber& x : arguments) {
                const SexagesimalNumber positive = sexagesimalResult(x, "ata");
                const SexagesimalNumber negative = sexagesimalResult(negated(x), "ata");
                // negated only sets the sign, so this comparison proves oddness only together with
                // the next check, that the first result is positive.
                EXPECT_TRUE(sameSexagesimal(negative, negated(positive))) << "radius " << r;
                EXPECT_EQ(positive.sign, 0);
                // The limit itself is allowed: for the largest argument the angle may round onto
                // 90° or π/2, but it must not pass it.
                EXPECT_FALSE(sexMagnitudeGreater(positive, bound)) << "radius " << r;
            }
        }
    }
    circle(1, kDeg);
    const SexagesimalNumber fortyFive = sexagesimalResult(sexOf(false, 1), "ata");
    // The result is 16 units of place 15 short of 45. The test fixes these very digits and allows
    // no tolerance, so a change in the order or rounding of the steps would show here.
    EXPECT_TRUE(sameSexagesimal(fortyFive, sexOf(false, 44, {59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 59, 44})));
}

// --- sexagesimal failures ----------------------------------------------------

struct SexagesimalFailure {
    const char* name;
    int16_t radius;
    AngleUnit unit;
    SexagesimalNumber x;
    const char* keys;
    // This is a reference, so it has to name a string that outlives the vector of cases, as the
    // shared message constants do. A literal would make a temporary and leave the reference
    // dangling.
    const std::string& message;
};

// The domain is decided on X itself: x / r is rounded to place 15 and
// could otherwise land on 0 or ±1 from outside.
TEST_F(Trigonometry, SexagesimalFailuresShowTheirMessageAndKeepTheStack) {
    std::vector<SexagesimalFailure> failures;
    for (int16_t r : kRadii) {
        const SexagesimalNumber radius = sexOf(false, r);
        // In degrees the converted right angle misses the stored π/2 by some 45 units, so the
        // tangent is huge but defined and overflows. The stored π/2 itself, two cases further on,
        // gives the tangent error instead.
        failures.push_back({"TA 90°", r, kDeg, sexOf(false, 90), "ta", kSexagesimalOverflow});
        failures.push_back({"TA 270°", r, kDeg, sexOf(false, 270), "ta", kSexagesimalOverflow});
        failures.push_back({"TA π/2", r, kRad, sexPiOver2, "ta", kTangentError});
        failures.push_back({"TA -π/2 reduces one unit short", r, kRad, negated(sexPiOver2), "ta", kSexagesimalOverflow});
        // On radius 60 the quotient would be -1/120 of a unit and round to 0, a valid argument. A
        // domain check made after the division would let this case through.
        failures.push_back({"ACH of minus one unit", r, kDeg, units(1, true), "ach", kArcChordError});
        failures.push_back({"ACH -0;30", r, kRad, sexOf(true, 0, {30}), "ach", kArcChordError});
        failures.push_back({"ACH -r", r, kRad, negated(radius), "ach", kArcChordError});
        // This is the same trap at the upper end: on radius 60, 120 and one unit divide to 1 and
        // 1/120 of a unit, which rounds to 1.
        failures.push_back({"ACH 2r + 1 unit", r, kRad, plusUnit(sexOf(false, 2 * r)), "ach", kArcChordError});
        failures.push_back({"ACO r + 1 unit", r, kRad, plusUnit(radius), "aco", kArcCosineError});
        failures.push_back({"ACO -r - 1 unit", r, kDeg, plusUnit(negated(radius)), "aco", kArcCosineError});
        failures.push_back({"ASI r + 1 unit", r, kDeg, plusUnit(radius), "asi", kArcSineError});
        failures.push_back({"ASI -r - 1 unit", r, kRad, plusUnit(negated(radius)), "asi", kArcSineError});
        failures.push_back({"ACO 2r", r, kRad, sexOf(false, 2 * r), "aco", kArcCosineError});
    }
    // The product by the radius overflows although the quotient does not.
    failures.push_back({"TA near π/2 times 9999", 9999, kRad, sexSubtract(sexPiOver2, sexOf(false, 0, {0, 0, 1})), "ta",
                        kSexagesimalOverflow});
    for (const SexagesimalFailure& f : failures) {
        // Each case is run twice. Without a further key the message must still stand in row 0;
        // with a Q typed after the command the rows must show the stack again.
        for (const char* dismiss : {"", "Q"}) {
            // The reset also clears the circle, so the circle and the stack have to be set after
            // it.
            resetAll();
            circle(f.radius, f.unit);
            sexagesimalStack(f.x);
            // A command that fails is expected to return false from runLoop just as one that
            // succeeds, so the failure has to be read from the screen and the stack.
            EXPECT_FALSE(runLoop(std::string(f.keys) + dismiss)) << f.name << ", radius " << f.radius;
            EXPECT_TRUE(sexagesimalStackIs({f.x, kY, kZ, kT})) << f.name << ", radius " << f.radius;
            if (*dismiss == '\0')
                EXPECT_EQ(registerRow(0), boxed(f.message)) << f.name << ", radius " << f.radius;
            else
                EXPECT_TRUE(rowsShowTheStack()) << f.name << ", radius " << f.radius;
        }
    }
    // With radius 1 the same tangent is a large number, not an overflow.
    circle(1, kRad);
    const SexagesimalNumber t = sexagesimalResult(sexSubtract(sexPiOver2, sexOf(false, 0, {0, 0, 1})), "ta");
    // The angle is 1/216000 short of π/2, so its tangent is very nearly 216000. On radius 9999
    // that becomes about 2.16 × 10^9, above the limit of 60^5 = 777600000, hence the overflow in
    // the table above.
    EXPECT_TRUE(sexMagnitudeGreater(t, sexOf(false, 215999)) && sexMagnitudeGreater(sexOf(false, 216001), t));
}

// CB and RD typed on the loop are what the next command uses.
TEST_F(Trigonometry, TypedRadiusAndUnitTakeEffect) {
    sexagesimalStack(sexOf(false, 180));
    // The line break ends the entry of the radius before the next command. No unit is typed, so
    // the expected value relies on degrees being in force after a reset.
    EXPECT_FALSE(runLoop("cb60\nsi"));
    EXPECT_TRUE(sexagesimalStackIs({units(91 * 60, true), kY, kZ, kT}));
    resetAll();
    sexagesimalStack(sexPiOver2);
    // Without the change to radians the same X would be an angle of about 1.57 degrees, whose
    // tangent is an ordinary number, so the message proves that the unit was taken.
    EXPECT_FALSE(runLoop("rdta"));
    EXPECT_EQ(registerRow(0), boxed(kTangentError));
    resetAll();
    sexagesimalStack(sexOf(false, 9999));
    // X equals the new radius, so the arc is 0. On a smaller radius 9999 would lie outside the
    // domain and the command would fail.
    EXPECT_FALSE(runLoop("cb9999\nrdaco"));
    EXPECT_TRUE(sexagesimalStackIs({sexOf(false, 0), kY, kZ, kT}));
}

// --- decimal -----------------------------------------------------------------

struct DecimalCase {
    const char* name;
    int16_t radius;
    AngleUnit unit;
    DecimalValue x;
    const char* keys;
    DecimalValue expected;
};

// End points are compared exactly before any arithmetic, so they are the
// exact constants.
TEST_F(Trigonometry, DecimalEndPointsAreExact) {
    std::vector<DecimalCase> cases;
    for (int16_t r : kRadii) {
        const DecimalValue radius = r;
        // In degrees the expected ends are 180 and 90 themselves and not a product with π, which
        // could miss them in the last bit. The comparison below has no tolerance.
        cases.push_back({"ACH 2r", r, kDeg, 2 * radius, "ach", 180});
        cases.push_back({"ACH 2r in radians", r, kRad, 2 * radius, "ach", kDecimalPi});
        cases.push_back({"ACH 0", r, kDeg, 0, "ach", 0});
        cases.push_back({"ACO -r", r, kDeg, -radius, "aco", 180});
        cases.push_back({"ACO r", r, kDeg, radius, "aco", 0});
        cases.push_back({"ACO 0", r, kDeg, 0, "aco", 90});
        cases.push_back({"ACO -r in radians", r, kRad, -radius, "aco", kDecimalPi});
        cases.push_back({"ACO 0 in radians", r, kRad, 0, "aco", kDecimalHalfPi});
        cases.push_back({"ASI -r", r, kDeg, -radius, "asi", -90});
        cases.push_back({"ASI r", r, kDeg, radius, "asi", 90});
        cases.push_back({"ASI -r in radians", r, kRad, -radius, "asi", -kDecimalHalfPi});
        cases.push_back({"SI 0", r, kDeg, 0, "si", 0});
        cases.push_back({"CO 0", r, kRad, 0, "co", radius});
    }
    for (const DecimalCase& c : cases) {
        circle(c.radius, c.unit);
        const DecimalValue r = decimalResult(c.x, c.keys);
        EXPECT_TRUE(sameDecimal(r, c.expected)) << c.name << ", radius " << c.radius;
    }
}

TEST_F(Trigonometry, DecimalValuesFollowTheBaseCircle) {
    circle(60, kDeg);
    const DecimalValue chord = decimalResult(60, "ch");
    // The chord does not depend on the sign of the angle, and both results must agree exactly, not
    // just nearly.
    EXPECT_TRUE(sameDecimal(decimalResult(-60, "ch"), chord));
    // Doubles just below 60 are about 7 × 10^-15 apart, so a tolerance of 10^-15 lets nothing
    // through but a result that rounds to 60 itself.
    EXPECT_NEAR(static_cast<double>(chord), 60, 1e-15);
    EXPECT_NEAR(static_cast<double>(decimalResult(30, "si")), 30, 1e-15);
    EXPECT_NEAR(static_cast<double>(decimalResult(60, "co")), 30, 1e-15);
    EXPECT_NEAR(static_cast<double>(decimalResult(45, "ta")), 60, 1e-15);
    EXPECT_NEAR(static_cast<double>(decimalResult(30, "asi")), 30, 1e-15);
    EXPECT_NEAR(static_cast<double>(decimalResult(30, "aco")), 60, 1e-15);
    EXPECT_NEAR(static_cast<double>(decimalResult(60, "ach")), 60, 1e-15);
    const DecimalValue arcTangent = decimalResult(60, "ata");
    EXPECT_NEAR(static_cast<double>(arcTangent), 45, 1e-15);
    EXPECT_TRUE(sameDecimal(decimalResult(-60, "ata"), -arcTangent));
    // No reduction beforehand: the platform's sine of the argument as it stands.
    circle(1, kRad);
    // At 10^17 a reduction by a rounded 2π would change the digits entirely. Radians and radius 1
    // leave no conversion or scaling that could hide it.
    EXPECT_TRUE(sameDecimal(decimalResult(1e17L, "si"), sinl(1e17L)));
}

// In degrees the chord's half angle is (x × π) / 360, the product first. At
// these angles x × (π/360) and (x / 360) × π give other last bits, which the
// guards make sure of.
TEST_F(Trigonometry, DecimalChordInDegreesMultipliesByPiBeforeDividing) {
    for (int16_t r : {int16_t{1}, int16_t{60}}) {
        circle(r, kDeg);
        const DecimalValue diameter = 2 * r;
        for (DecimalValue x : {39.0L, 255.0L, 334.0L}) {
            const DecimalValue expected = diameter * fabsl(sinl((x * kDecimalPi) / 360));
            // If either other order gave the same bits on some platform, the final check could not
            // tell the orders apart. The test then stops here rather than pass without proof.
            ASSERT_NE(expected, diameter * fabsl(sinl(x * (kDecimalPi / 360)))) << x;
            ASSERT_NE(expected, diameter * fabsl(sinl((x / 360) * kDecimalPi))) << x;
            EXPECT_TRUE(sameDecimal(decimalResult(x, "ch"), expected)) << x << "°, radius " << r;
        }
    }
}

struct DecimalFailure {
    const char* name;
    int16_t radius;
    AngleUnit unit;
    DecimalValue x;
    const char* keys;
    // The lifetime rule of SexagesimalFailure holds here too: bind this to a lasting string, not
    // to a literal.
    const std::string& message;
};

// The extended π/2 is not a right angle: TA of 90° is an overflow, not error 7.
TEST_F(Trigonometry, DecimalFailuresShowTheirMessageAndKeepTheStack) {
    std::vector<DecimalFailure> failures;
    for (int16_t r : kRadii) {
        const DecimalValue radius = r;
        failures.push_back({"TA 90°", r, kDeg, 90, "ta", kDecimalOverflow});
        failures.push_back({"TA -90°", r, kDeg, -90, "ta", kDecimalOverflow});
        failures.push_back({"ACH of a tiny negative", r, kDeg, -1e-30L, "ach", kArcChordError});
        failures.push_back({"ACH -r", r, kRad, -radius, "ach", kArcChordError});
        // nextafter gives the closest number above 2r, the tightest case outside the domain.
        // Adding a fixed tiny amount would be lost in rounding at 19998. The second argument only
        // gives the direction, and 10^5 lies above all the limits used.
        failures.push_back({"ACH beyond 2r", r, kDeg, std::nextafter(2 * radius, 1e5L), "ach", kArcChordError});
        failures.push_back({"ACO beyond r", r, kDeg, std::nextafter(radius, 1e5L), "aco", kArcCosineError});
        failures.push_back({"ACO below -r", r, kRad, std::nextafter(-radius, -1e5L), "aco", kArcCosineError});
        failures.push_back({"ASI beyond r", r, kRad, std::nextafter(radius, 1e5L), "asi", kArcSineError});
        failures.push_back({"ASI below -r", r, kDeg, std::nextafter(-radius, -1e5L), "asi", kArcSineError});
    }
    failures.push_back({"TA of the extended π/2", 1, kRad, kDecimalHalfPi, "ta", kDecimalOverflow});
    for (const DecimalFailure& f : failures) {
        for (const char* dismiss : {"", "Q"}) {
            // The circle goes with the reset and is set again from the case. The two runs, without
            // and with a Q, check the message first and then the return of the rows, as in the
            // sexagesimal test.
            resetAll();
            circle(f.radius, f.unit);
            decimalStack(f.x);
            EXPECT_FALSE(runLoop(std::string(f.keys) + dismiss)) << f.name << ", radius " << f.radius;
            EXPECT_TRUE(decimalStackIs({f.x, kDecimalY, kDecimalZ, kDecimalT})) << f.name << ", radius " << f.radius;
            if (*dismiss == '\0')
                EXPECT_EQ(registerRow(0), boxed(f.message)) << f.name << ", radius " << f.radius;
            else
                EXPECT_TRUE(rowsShowTheStack()) << f.name << ", radius " << f.radius;
        }
    }
}

}  // namespace
}  // namespace talmorix::screen_test
