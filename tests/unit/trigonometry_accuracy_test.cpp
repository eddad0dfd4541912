// Accuracy of the trigonometry against the 34-place reference, on seeded
// random arguments. A sexagesimal result is judged against the true function
// of the argument the algorithm actually works on (the reduced angle, the
// argument divided by the radius), in units of place 15; a decimal result
// against the true function of its extended argument, in units in the last
// place. The inverse functions form √(1 − a²) from a rounded a², whose
// rounding the root magnifies near |a| = 1; their bound grows accordingly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "science/angle_reduction.h"
#include "science/decimal_trigonometry.h"
#include "science/integer_operations.h"
#include "science/power_series.h"
#include "science/sexagesimal_trigonometry.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/divide.h"
#include "sexagesimal/multiply.h"
#include "sexagesimal/square_root.h"
#include "sexagesimal_text.h"
#include "trigonometry_reference.h"

namespace talmorix {
namespace {

using testing::Real;
using testing::realOf;
using testing::realOfInteger;
using testing::sexText;
using testing::unitsOfPlace15;

constexpr int kCases = 3000;
constexpr uint64_t kSeed = 0x5EC5A6E51A11;

// Sexagesimal bounds in units of place 15.
constexpr long double kSeriesBound = 5;
constexpr long double kFunctionBound = 6;
// Decimal bounds in units in the last place.
constexpr long double kDecimalBound = 4;

const BaseCircle kRadians{1, AngleUnit::radians};
const BaseCircle kDegrees{1, AngleUnit::degrees};

// The largest error met, with the argument that gave it.
struct Largest {
    explicit Largest(const char* name) : function(name) {}

    const char* function;
    long double error = 0;
    std::string argument;

    void note(long double e, const std::string& where) {
        if (std::fabs(e) > error) {
            error = std::fabs(e);
            argument = where;
        }
    }
    ~Largest() { std::printf("largest error of %-28s %8.3Lf  at %s\n", function, error, argument.c_str()); }
};

class Arguments {
public:
    explicit Arguments(uint64_t seed) : engine_(seed) {}

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }

    // A number whose first nonzero place is `leading`, the rest random.
    SexagesimalNumber withLeading(int leading) {
        SexagesimalNumber x;
        x.place(leading) = static_cast<int16_t>(between(1, 59));
        for (int i = leading + 1; i <= kLastPlace; ++i) x.place(i) = static_cast<int16_t>(between(0, 59));
        return x;
    }

    // |x| ≤ bound, mostly of the bound's size, now and then much smaller.
    SexagesimalNumber upTo(const SexagesimalNumber& bound, bool eitherSign) {
        int top = kFirstPlace;
        while (bound.place(top) == 0) ++top;
        SexagesimalNumber x;
        do {
            x = withLeading(between(0, 4) == 0 ? between(top, kLastPlace) : top);
        } while (sexMagnitudeGreater(x, bound));
        if (eitherSign && between(0, 1) == 1) x.sign = 1;
        return x;
    }

    // Anything from one unit of place 15 to the top of the range.
    SexagesimalNumber anySize() {
        SexagesimalNumber x = withLeading(between(kFirstPlace, kLastPlace));
        if (between(0, 1) == 1) x.sign = 1;
        return x;
    }

    // An angle of a few turns or of any size, in radians or degrees.
    SexagesimalNumber angle() {
        if (between(0, 3) == 0) return anySize();
        SexagesimalNumber x = withLeading(between(-1, 3));
        if (between(0, 1) == 1) x.sign = 1;
        return x;
    }

    long double uniform(long double low, long double high) {
        return std::uniform_real_distribution<long double>(low, high)(engine_);
    }

private:
    std::mt19937_64 engine_;
};

long double unitsBetween(const SexagesimalNumber& result, const Real& reference) {
    return unitsOfPlace15(realOf(result) - reference);
}

// The exact value of an extended number, to 34 places (exact above 2^-4).
Real realOfDecimal(long double v) {
    int exponent = 0;
    const long double m = std::frexp(std::fabs(v), &exponent);
    const auto significand = static_cast<uint64_t>(std::ldexp(m, 64));
    const auto high = static_cast<int64_t>(significand >> 32);
    const auto low = static_cast<int64_t>(significand & 0xFFFFFFFFU);
    Real r = realOfInteger(high) * realOfInteger(int64_t{1} << 32) + realOfInteger(low);
    for (exponent -= 64; exponent > 0; --exponent) r = r + r;
    for (; exponent < 0; ++exponent) r = testing::divideBy(r, 2);
    return v < 0 ? -r : r;
}

// result − reference in units in the last place of the result.
long double ulpsBetween(long double result, const Real& reference) {
    const long double error = unitsOfPlace15(realOfDecimal(result) - reference) / std::pow(60.0L, 15);
    const long double ulp = std::ldexp(1.0L, std::ilogb(result) - 63);
    return error / ulp;
}

// How much the rounding of a² is magnified in arcsin a or arccos a: one unit
// in 1 − a² moves the angle by about a / (2√(1 − a²)) units.
long double magnification(const SexagesimalNumber& a) {
    const long double v = std::fabs(static_cast<long double>(unitsOfPlace15(realOf(a)))) / std::pow(60.0L, 15);
    return v / (2 * std::sqrt(1 - v * v));
}

TEST(TrigonometryAccuracy, SineAndCosineSeriesWithinAFewUnits) {
    Arguments args(kSeed);
    Largest sine{"sexSinSeries"}, cosine{"sexCosSeries"};
    for (int i = 0; i < kCases; ++i) {
        const SexagesimalNumber x = args.upTo(sexPiOver4, true);
        const Real exact = realOf(x);
        const long double es = unitsBetween(sexSinSeries(x), testing::referenceSin(exact));
        const long double ec = unitsBetween(sexCosSeries(x), testing::referenceCos(exact));
        sine.note(es, sexText(x));
        cosine.note(ec, sexText(x));
        ASSERT_LE(std::fabs(es), kSeriesBound) << "sin " << sexText(x);
        ASSERT_LE(std::fabs(ec), kSeriesBound) << "cos " << sexText(x);
    }
}

TEST(TrigonometryAccuracy, ArcTangentSeriesAndFoldingWithinAFewUnits) {
    Arguments args(kSeed + 1);
    Largest series{"sexArcTanSeries"}, folded{"sexArcTan"};
    for (int i = 0; i < kCases; ++i) {
        const SexagesimalNumber t = args.upTo(TangentTable[0], true);
        const long double es = unitsBetween(sexArcTanSeries(t), testing::referenceArcTan(realOf(t)));
        series.note(es, sexText(t));
        ASSERT_LE(std::fabs(es), kSeriesBound) << sexText(t);

        SexagesimalNumber x = args.anySize();
        x.sign = 0;
        if (i % 2 == 0) x = args.upTo(TangentTable[3], false);  // the four inner regions
        const long double ef = unitsBetween(sexArcTan(x), testing::referenceArcTan(realOf(x)));
        folded.note(ef, sexText(x));
        ASSERT_LE(std::fabs(ef), kFunctionBound) << sexText(x);
    }
}

// The direct functions at radius 1: the reference is the function of the
// reduced angle in radians, before the folding by π/2, π and 2π.
TEST(TrigonometryAccuracy, DirectFunctionsWithinAFewUnitsOfTheReducedAngle) {
    Arguments args(kSeed + 2);
    Largest chord{"CH"}, cosine{"CO"}, sine{"SI"}, tangent{"TA (per 1 + tan²)"};
    for (int i = 0; i < kCases; ++i) {
        const BaseCircle circle = i % 2 == 0 ? kRadians : kDegrees;
        const SexagesimalNumber x = args.angle();
        const auto reduced = [&](const SexagesimalNumber& v) {
            return inDegrees(circle) ? sexDegreesToRadians(sexReduce360(v)) : sexReduceTwoPi(v);
        };
        const SexagesimalNumber angle = reduced(x);
        const Real a = realOf(angle);
        const std::string where = sexText(x) + (inDegrees(circle) ? " deg" : " rad");

        const Real half = realOf(reduced(sexDivideByInteger(x, 2)));
        const long double eh = unitsBetween(sexCircleChord(x, circle).value,
                                            testing::absolute(testing::referenceSin(half) * realOfInteger(2)));
        const long double ec = unitsBetween(sexCircleCosine(x, circle).value, testing::referenceCos(a));
        // Past half a turn the sine is made negative whatever its sign: an angle
        // just beyond a whole turn (a degree argument just below a multiple of
        // 360, carried over by the stored π/180) gives −|sin a|.
        const Real sineOfA = testing::referenceSin(a);
        const bool pastHalfTurn = sexMagnitudeGreater(angle, sexPi);
        const long double es = unitsBetween(sexCircleSine(x, circle).value,
                                            pastHalfTurn ? -testing::absolute(sineOfA) : sineOfA);
        chord.note(eh, where);
        cosine.note(ec, where);
        sine.note(es, where);
        EXPECT_LE(std::fabs(eh), 2 * kFunctionBound) << "CH " << where;
        EXPECT_LE(std::fabs(ec), kFunctionBound) << "CO " << where;
        EXPECT_LE(std::fabs(es), kFunctionBound) << "SI " << where;

        // tan = sin/cos carries the units of sin and cos magnified by 1 + tan².
        const SexagesimalTrigResult t = sexCircleTangent(x, circle);
        if (t.overflow || t.errorCode != 0) continue;
        const Real exact = testing::referenceSin(a) / testing::referenceCos(a);
        const long double q = unitsOfPlace15(exact) / std::pow(60.0L, 15);
        const long double et = unitsBetween(t.value, exact) / (1 + q * q);
        tangent.note(et, where);
        EXPECT_LE(std::fabs(et), kFunctionBound) << "TA " << where;
    }
}

// The inverse functions at radius 1 in radians: the reference is the
// function of a = x (x / 2 for the arc chord). Below |a| = 0.9 the plain
// bound holds; nearer 1 it widens by the magnification of a²'s rounding.
// Where the quotient of a and √(1 − a²) reaches 60^5 (|a| within about
// 60^-10 of 1, or below 60^-5 for the arc cosine) the result is the end point
// itself, however far that lies from the true angle.
TEST(TrigonometryAccuracy, InverseFunctionsWithinAFewUnitsOfTheirArgument) {
    Arguments args(kSeed + 3);
    Largest arcChord{"ACH (|a| <= 0.9)"}, arcCosine{"ACO (|a| <= 0.9)"}, arcSine{"ASI (|a| <= 0.9)"};
    Largest nearOne{"ACH ACO ASI (per 1 + a/2√(1-a²))"}, endPoint{"ACH ACO ASI at an overflowing quotient"};
    Largest arcTangent{"ATA"};
    const SexagesimalNumber nineTenths = sexFromPlaces({0}, {54});
    for (int i = 0; i < kCases; ++i) {
        SexagesimalNumber a = args.upTo(i % 3 == 0 ? sexOne : nineTenths, true);
        if (i % 10 == 0) a = sexSubtract(sexOne, args.withLeading(args.between(3, kLastPlace)));
        if (i % 10 == 5) a = args.withLeading(args.between(4, kLastPlace));
        if (sexEqual(a, sexOne) || sexIsZero(a)) continue;  // the end points are exact by construction
        const bool inner = !sexMagnitudeGreater(a, nineTenths);
        const long double scale = inner ? 1 : 1 + magnification(a);
        const std::string where = sexText(a);
        const SexagesimalNumber root = sexSquareRoot(sexSubtract(sexOne, sexMultiply(a, a)));
        const bool sineQuotientOverflows = sexIsOverflow(sexDivide(a, root));
        const bool cosineQuotientOverflows = sexIsOverflow(sexDivide(root, a));
        SexagesimalNumber magnitudeOfA = a;
        magnitudeOfA.sign = 0;

        const SexagesimalNumber asin = sexCircleArcSine(a, kRadians).value;
        const SexagesimalNumber acos = sexCircleArcCosine(a, kRadians).value;
        // The arc chord sees x / 2 = |a| and doubles the arc sine.
        const SexagesimalNumber ach = sexCircleArcChord(sexMultiplyByInteger(magnitudeOfA, 2), kRadians).value;
        const long double es = unitsBetween(asin, testing::referenceArcSin(realOf(a)));
        const long double ec = unitsBetween(acos, testing::referenceArcCos(realOf(a)));
        const long double eh =
            unitsBetween(ach, testing::referenceArcSin(realOf(magnitudeOfA)) * realOfInteger(2));
        if (sineQuotientOverflows) {
            SexagesimalNumber rightAngle = sexPiOver2;
            rightAngle.sign = a.sign;
            EXPECT_TRUE(sexEqual(asin, rightAngle) && asin.sign == a.sign) << "ASI " << where;
            EXPECT_TRUE(sexEqual(ach, sexPi)) << "ACH " << where;
            endPoint.note(es, where);
            endPoint.note(eh, where);
        } else {
            (inner ? arcSine : nearOne).note(es / scale, where);
            (inner ? arcChord : nearOne).note(eh / scale, where);
            EXPECT_LE(std::fabs(es / scale), kFunctionBound) << "ASI " << where;
            EXPECT_LE(std::fabs(eh / scale), 2 * kFunctionBound) << "ACH " << where;
        }
        if (cosineQuotientOverflows) {
            EXPECT_TRUE(sexEqual(acos, sexPiOver2) && acos.sign == 0) << "ACO " << where;
            endPoint.note(ec, where);
        } else {
            (inner ? arcCosine : nearOne).note(ec / scale, where);
            EXPECT_LE(std::fabs(ec / scale), kFunctionBound) << "ACO " << where;
        }

        const SexagesimalNumber y = args.anySize();
        const long double et = unitsBetween(sexCircleArcTangent(y, kRadians).value,
                                            testing::referenceArcTan(realOf(y)));
        arcTangent.note(et, sexText(y));
        EXPECT_LE(std::fabs(et), kFunctionBound) << "ATA " << sexText(y);
    }
}

// The decimal functions in radians at radius 1, on arguments of up to a few
// turns (the reference series has no reduction of its own).
TEST(TrigonometryAccuracy, DecimalFunctionsWithinAFewUnitsInTheLastPlace) {
    Arguments args(kSeed + 4);
    Largest chord{"decimal CH"}, cosine{"decimal CO"}, sine{"decimal SI"}, tangent{"decimal TA"};
    Largest arcTangent{"decimal ATA"}, arcSine{"decimal ASI (|a| <= 0.9)"}, arcCosine{"decimal ACO (|a| <= 0.9)"};
    Largest arcChord{"decimal ACH (a <= 0.9)"};
    for (int i = 0; i < kCases; ++i) {
        const long double x = args.uniform(-8, 8) * (i % 5 == 0 ? std::pow(2.0L, -args.between(1, 60)) : 1);
        const std::string where = std::to_string(static_cast<double>(x));
        const Real exact = realOfDecimal(x);

        const long double eh =
            ulpsBetween(decCircleChord(x, kRadians).value,
                        testing::absolute(testing::referenceSin(realOfDecimal(x / 2)) * realOfInteger(2)));
        const long double ec = ulpsBetween(decCircleCosine(x, kRadians).value, testing::referenceCos(exact));
        const long double es = ulpsBetween(decCircleSine(x, kRadians).value, testing::referenceSin(exact));
        const long double et = ulpsBetween(decCircleTangent(x, kRadians).value,
                                           testing::referenceSin(exact) / testing::referenceCos(exact));
        const long double ea = ulpsBetween(decCircleArcTangent(x, kRadians).value, testing::referenceArcTan(exact));
        chord.note(eh, where);
        cosine.note(ec, where);
        sine.note(es, where);
        tangent.note(et, where);
        arcTangent.note(ea, where);
        EXPECT_LE(std::fabs(eh), kDecimalBound) << "CH " << where;
        EXPECT_LE(std::fabs(ec), kDecimalBound) << "CO " << where;
        EXPECT_LE(std::fabs(es), kDecimalBound) << "SI " << where;
        EXPECT_LE(std::fabs(et), kDecimalBound) << "TA " << where;
        EXPECT_LE(std::fabs(ea), kDecimalBound) << "ATA " << where;

        const long double a = args.uniform(-0.9L, 0.9L);
        const Real exactA = realOfDecimal(a);
        const long double eas = ulpsBetween(decCircleArcSine(a, kRadians).value, testing::referenceArcSin(exactA));
        const long double eac = ulpsBetween(decCircleArcCosine(a, kRadians).value, testing::referenceArcCos(exactA));
        const long double eah = ulpsBetween(decCircleArcChord(2 * std::fabs(a), kRadians).value,
                                            testing::referenceArcSin(realOfDecimal(std::fabs(a))) * realOfInteger(2));
        const std::string whereA = std::to_string(static_cast<double>(a));
        arcSine.note(eas, whereA);
        arcCosine.note(eac, whereA);
        arcChord.note(eah, whereA);
        EXPECT_LE(std::fabs(eas), kDecimalBound) << "ASI " << whereA;
        EXPECT_LE(std::fabs(eac), kDecimalBound) << "ACO " << whereA;
        EXPECT_LE(std::fabs(eah), kDecimalBound) << "ACH " << whereA;
    }
}

// The folds into the first quadrant, each where it applies: the chord's half
// angle past 90°, the cosine past 90°, the tangent past 45° (cos/sin of the
// complement). Each result is pinned at all fifteen places and lies within
// the bounds above of the reference of the angle the algorithm works on.
TEST(TrigonometryFolds, EachFoldKeepsAllFifteenPlaces) {
    struct Fold {
        const char* function;
        const char* argument;
        const char* result;
    };
    const Fold folds[] = {
        {"CH", "180;28,10", "1;59,59,56,22,29,45,3,49,21,5,43,47,51,22,28"},
        {"CO", "90;0,10", "-0;0,0,10,28,19,6,42,34,54,53,16,20,57,53,48"},
        {"TA", "66;34,10", "2;18,26,57,7,19,25,3,50,57,52,32,56,29,59,51"},
    };
    for (const Fold& f : folds) {
        SCOPED_TRACE(std::string(f.function) + " of " + f.argument);
        const BaseCircle circle = kDegrees;
        const SexagesimalNumber x = testing::sex(f.argument);
        const auto reduced = [](const SexagesimalNumber& v) { return sexDegreesToRadians(sexReduce360(v)); };
        const Real a = realOf(reduced(x));
        const std::string function = f.function;
        SexagesimalTrigResult r;
        Real exact;
        long double bound = kFunctionBound;
        if (function == "CH") {
            r = sexCircleChord(x, circle);
            exact = testing::absolute(testing::referenceSin(realOf(reduced(sexDivideByInteger(x, 2))))) *
                    realOfInteger(2);
            bound = 2 * kFunctionBound;
        } else if (function == "CO") {
            r = sexCircleCosine(x, circle);
            exact = testing::referenceCos(a);
        } else {
            r = sexCircleTangent(x, circle);
            exact = testing::referenceSin(a) / testing::referenceCos(a);
            const long double q = unitsOfPlace15(exact) / std::pow(60.0L, 15);
            bound *= 1 + q * q;
        }
        ASSERT_FALSE(r.overflow);
        ASSERT_EQ(r.errorCode, 0);
        EXPECT_EQ(sexText(r.value), f.result);
        EXPECT_LE(std::fabs(unitsBetween(r.value, exact)), bound);
    }
}

}  // namespace
}  // namespace talmorix
