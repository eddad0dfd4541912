/*
 * Turns sexagesimal numbers into one big integer that counts units of the last place, and back, so
 * that tests can do their arithmetic exactly and compare digits afterwards. The magnitude passes
 * through magnitudeUnits and fromUnits, which undo each other; the sign travels beside the
 * integer. A place that is no digit, or a magnitude too large for the places, throws through
 * referenceFailure.
 */
#include "exact_reference.h"

#include <limits>
#include <stdexcept>

namespace talmorix::testing {

namespace {

// Thrown, not aborted: GoogleTest reports it as the failure of the one test.
[[noreturn]] void referenceFailure(const char* what) {
    throw std::logic_error(std::string("exact reference: ") + what);
}

}  // namespace

Wide pow60(int exponent) { return boost::multiprecision::pow(Wide(60), static_cast<unsigned>(exponent)); }

uint64_t toSmall(const Wide& a) {
    if (a > std::numeric_limits<uint64_t>::max()) referenceFailure("value too large for 64 bits");
    return static_cast<uint64_t>(a);
}

Wide unitsPerOne() { return pow60(kLastPlace); }
Wide unitsLimit() { return pow60(kLastPlace - kFirstPlace + 1); }

Wide magnitudeUnits(const SexagesimalNumber& x) {
    Wide v;
    for (int i = kFirstPlace; i <= kLastPlace; ++i) {
        if (x.place(i) < 0 || x.place(i) > 59) referenceFailure("place is not a digit");
        // Horner's rule from the highest place down: last places of 1,59 give 1 · 60 + 59 = 119
        // units.
        v = v * 60 + static_cast<unsigned>(x.place(i));
    }
    return v;
}

SexagesimalNumber fromUnits(const Wide& units, bool negative) {
    if (units >= unitsLimit()) referenceFailure("magnitude out of range");
    SexagesimalNumber x;
    Wide v = units;
    // Digits come off from the lowest place up; the range check above ensures that nothing is left
    // in v after the highest place.
    for (int i = kLastPlace; i >= kFirstPlace; --i) {
        x.place(i) = static_cast<int16_t>(v % 60);
        v /= 60;
    }
    x.sign = negative && !isZero(units) ? 1 : 0;
    return x;
}

SignedUnits signedUnits(const SexagesimalNumber& x) { return {x.sign != 0, magnitudeUnits(x)}; }

SignedUnits addExact(const SignedUnits& a, const SignedUnits& b) {
    if (a.negative == b.negative) return {a.negative, a.magnitude + b.magnitude};
    // The smaller is taken from the larger because Wide throws on a negative difference. Equal
    // magnitudes give 0 with a's sign, which fromUnits later drops.
    if (a.magnitude >= b.magnitude) return {a.negative, a.magnitude - b.magnitude};
    return {b.negative, b.magnitude - a.magnitude};
}

SignedUnits negate(SignedUnits a) {
    a.negative = !a.negative;
    return a;
}

}  // namespace talmorix::testing
