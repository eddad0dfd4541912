/*
 * Runs a calculator program step by step on high-precision MPFR numbers and returns the value left
 * in X, or the first error or overflow. runTrueProgram loads the start state into one shared
 * Machine, runStep carries out each step, and readValue splits the final X into parts. Decimal and
 * sexagesimal modes have separate stacks and memories, and the current mode picks the set in use.
 * Operations that can overflow build their result in the scratch value c and store it once it
 * fits, so a failed step leaves X as it was. The Machine is static, so two runs must not overlap.
 */
#include "truth/true_evaluator.h"

#include <mpfr.h>

#include "failures/error_codes.h"

namespace talmorix {

namespace {

constexpr unsigned long kDegreesPerTurn = 360;
// The chord needs the sine of half the angle: with 720 units to a turn, an angle of 60 is taken as
// 30 degrees without a rounded division first.
constexpr unsigned long kHalfDegreesPerTurn = 720;
constexpr long kSexagesimalLimit = 777600000;  // 60^5
constexpr int kStackSize = 4;
// A value this close to a whole number, relative to its size, is that
// number: the working precision's own rounding is no digit of the method
// (0;20 times 3 truncates to 1, not to 0;59,59,...).
constexpr int kNoiseBits = kTrueBits - 24;

// stack[0] is X, followed by Y, Z and T; memory is indexed by field number.
struct Registers {
    mpfr_t stack[kStackSize];
    mpfr_t memory[kTrueMemoryFields];
};

// Made once a process: the registers, both sets, and the scratch values.
struct Machine {
    Registers decimal;
    Registers sexagesimal;
    // Scratch shared by the helpers: c mostly carries a step's result, b a power or the length of
    // a turn, and a is overwritten by snapToWhole, the π conversions and readValue. Keep nothing
    // in a scratch value across a call that writes it.
    mpfr_t a, b, c, limit, decimalLimit;
    Mode mode = Mode::greek;
    int radius = 1;
    AngleUnit unit = AngleUnit::degrees;
    int16_t errorCode = 0;
    int overflowKind = -1;

    Machine() {
        for (Registers* r : {&decimal, &sexagesimal}) {
            for (mpfr_t& v : r->stack) mpfr_init2(v, kTrueBits);
            for (mpfr_t& v : r->memory) mpfr_init2(v, kTrueBits);
        }
        for (mpfr_t* v : {&a, &b, &c, &limit, &decimalLimit}) mpfr_init2(*v, kTrueBits);
        mpfr_set_si(limit, kSexagesimalLimit, MPFR_RNDN);
        mpfr_set_str(decimalLimit, "1e18", 10, MPFR_RNDN);
    }
    // An mpfr_t points to its digits, so a memberwise copy would share them between two machines.
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
};

Machine& machine() {
    static Machine made;
    return made;
}

// An overflow leaves errorCode at 0, so both fields are tested; -1 means no overflow, since 0 and
// above count as a kind.
bool failed(const Machine& m) { return m.errorCode != 0 || m.overflowKind >= 0; }
void fail(Machine& m, int16_t code) { m.errorCode = code; }
void overflow(Machine& m, bool decimal) { m.overflowKind = decimal ? kDecimalOverflow : kSexagesimalOverflow; }

// A reference taken through X or Y stays with the set of the mode at that moment; after a change
// of mode it must be fetched again.
Registers& inUse(Machine& m) { return isDecimalMode(m.mode) ? m.decimal : m.sexagesimal; }
mpfr_t& X(Machine& m) { return inUse(m).stack[0]; }
mpfr_t& Y(Machine& m) { return inUse(m).stack[1]; }

void setSexagesimal(mpfr_t v, const SexagesimalNumber& x) {
    // Twenty places as one whole count of place 15 fit in 119 bits: exact.
    mpfr_set_ui(v, 0, MPFR_RNDN);
    // Horner's rule gathers the places into one whole number, then one division by 60 for each
    // place after the units scales it back: 1;30 is gathered as 90 × 60^14 and ends as 1.5.
    for (int i = kFirstPlace; i <= kLastPlace; ++i) {
        mpfr_mul_ui(v, v, kPlaceBase, MPFR_RNDN);
        mpfr_add_si(v, v, x.place(i), MPFR_RNDN);
    }
    for (int i = 0; i < kLastPlace; ++i) mpfr_div_ui(v, v, kPlaceBase, MPFR_RNDN);
    if (sexIsNegative(x)) mpfr_neg(v, v, MPFR_RNDN);
}

void setInput(mpfr_t v, const TrueInput& input) {
    if (input.isDecimal)
        mpfr_set_ld(v, input.decimal, MPFR_RNDN);
    else
        setSexagesimal(v, input.sexagesimal);
}

// Whether |v| is beyond the limit of the mode's registers (`reached`: the
// limit itself is too large already).
bool beyondLimit(Machine& m, const mpfr_t v, bool decimal, bool reached) {
    const int against = mpfr_cmpabs(v, decimal ? m.decimalLimit : m.limit);
    return reached ? against >= 0 : against > 0;
}

// A result for X of the registers in use, or the overflow when it is too large.
bool fits(Machine& m, const mpfr_t v, bool reached = true) {
    const bool decimal = isDecimalMode(m.mode);
    // NaN and infinity count as overflow too. Sexagesimal modes refuse 60^5 itself whatever the
    // caller passes; in decimal mode `reached` = false lets exactly 1e18 through.
    if (!mpfr_number_p(v) || beyondLimit(m, v, decimal, decimal ? reached : true)) {
        overflow(m, decimal);
        return false;
    }
    return true;
}

void lift(Registers& r) {
    // Runs from T down so that each register is read before it is overwritten. The old T is lost
    // and X stays in place as well as in Y: 1, 2, 3, 4 becomes 1, 1, 2, 3.
    for (int i = kStackSize - 1; i > 0; --i) mpfr_set(r.stack[i], r.stack[i - 1], MPFR_RNDN);
}

// `v` must not be a stack register, because lift moves the stack before `v` is read.
void push(Machine& m, const mpfr_t v) {
    Registers& r = inUse(m);
    lift(r);
    mpfr_set(r.stack[0], v, MPFR_RNDN);
}

// Y and Z move down, T stays; X gets `v` (which may be X or Y itself).
void dropWith(Machine& m, const mpfr_t v) {
    Registers& r = inUse(m);
    // Copied first, since `v` may be Y, which the next line overwrites.
    mpfr_set(m.c, v, MPFR_RNDN);
    mpfr_set(r.stack[1], r.stack[2], MPFR_RNDN);
    mpfr_set(r.stack[2], r.stack[3], MPFR_RNDN);
    mpfr_set(r.stack[0], m.c, MPFR_RNDN);
}

// v becomes the whole number it lies within noise of, if any.
void snapToWhole(mpfr_t v, mpfr_t scratch) {
    mpfr_rint(scratch, v, MPFR_RNDN);
    mpfr_sub(scratch, v, scratch, MPFR_RNDN);
    // Zero has no exponent to read below, and a number that is already whole needs no change.
    if (mpfr_zero_p(scratch)) return;
    // The exponent measures the size in bits. Below 1 it is held at 1, so a tiny `v` is judged by
    // an absolute bound and can become 0.
    const mpfr_exp_t size = mpfr_zero_p(v) || mpfr_get_exp(v) < 1 ? 1 : mpfr_get_exp(v);
    if (mpfr_get_exp(scratch) <= size - kNoiseBits) mpfr_rint(v, v, MPFR_RNDN);
}

enum class Cut { fraction, round, truncate };

// v cut after place `places` of `base` (60 or 10), on the magnitude: the
// fraction after it, rounded there (halves up), or truncated there.
void cutAtPlace(Machine& m, mpfr_t v, Cut cut, unsigned long base, int places) {
    const bool negative = mpfr_sgn(v) < 0;
    mpfr_abs(v, v, MPFR_RNDN);
    // Shifts the wanted place to the units, cuts there and shifts back. With base 60 and one
    // place, 1;30,45 becomes 90.75: truncated it gives 1;30, rounded 1;31, and its fraction is
    // 0;0,45. `v` must be neither a nor b, as both are overwritten here.
    mpfr_ui_pow_ui(m.b, base, static_cast<unsigned long>(places), MPFR_RNDN);
    mpfr_mul(v, v, m.b, MPFR_RNDN);
    if (cut == Cut::round) mpfr_add_d(v, v, 0.5, MPFR_RNDN);
    // Must come before the floor, or a product a hair under a whole number would lose a full unit
    // of the place.
    snapToWhole(v, m.a);
    if (cut == Cut::fraction) {
        mpfr_frac(v, v, MPFR_RNDN);
    } else {
        mpfr_floor(v, v);
    }
    mpfr_div(v, v, m.b, MPFR_RNDN);
    // A result of zero is left unsigned, so no negative zero comes out of a cut.
    if (negative && !mpfr_zero_p(v)) mpfr_neg(v, v, MPFR_RNDN);
}

// The Chinese answers: D cuts the whole number; F and 0-11 cut the count of
// ten-thousandths after that many places of its base-60 fraction.
void chineseCut(Machine& m, mpfr_t v, Cut cut, int16_t answer) {
    if (answer == 'D') {
        cutAtPlace(m, v, cut, kPlaceBase, 0);
        return;
    }
    // A local value, because cutAtPlace overwrites a and b while c holds `v` itself.
    mpfr_t whole;
    mpfr_init2(whole, kTrueBits);
    mpfr_trunc(whole, v);
    // The whole part is set aside with its sign and added back unless only the fraction is wanted.
    // With F, 2.34567 gives 3456.7 ten-thousandths, so truncating yields 2.3456 and rounding
    // 2.3457.
    mpfr_sub(v, v, whole, MPFR_RNDN);
    mpfr_mul_ui(v, v, 10000, MPFR_RNDN);
    cutAtPlace(m, v, cut, kPlaceBase, answer == 'F' ? 0 : answer);
    mpfr_div_ui(v, v, 10000, MPFR_RNDN);
    if (cut != Cut::fraction) mpfr_add(v, v, whole, MPFR_RNDN);
    mpfr_clear(whole);
}

void cutCommand(Machine& m, Cut cut, int16_t answer) {
    mpfr_set(m.c, X(m), MPFR_RNDN);
    if (isDecimalMode(m.mode))
        cutAtPlace(m, m.c, cut, 10, answer);
    else if (m.mode == Mode::chinese)
        chineseCut(m, m.c, cut, answer);
    else
        cutAtPlace(m, m.c, cut, kPlaceBase, answer);
    // A fraction is below 1 and cannot overflow, but rounding can reach the limit: 777599999.5
    // rounded to a whole number is 60^5, an overflow in a sexagesimal mode.
    if (cut == Cut::fraction || fits(m, m.c)) mpfr_set(X(m), m.c, MPFR_RNDN);
}

bool inDegrees(const Machine& m) { return m.unit == AngleUnit::degrees; }

// An angle of the current unit turned into a value `v` of the other, as CD and CR do.
void toDegrees(Machine& m, mpfr_t v) {
    mpfr_const_pi(m.a, MPFR_RNDN);
    mpfr_mul_ui(v, v, 180, MPFR_RNDN);
    mpfr_div(v, v, m.a, MPFR_RNDN);
}

void toRadians(Machine& m, mpfr_t v) {
    mpfr_const_pi(m.a, MPFR_RNDN);
    mpfr_mul(v, v, m.a, MPFR_RNDN);
    mpfr_div_ui(v, v, 180, MPFR_RNDN);
}

// The direct functions: radius times the function of the angle in X.
void directFunction(Machine& m, TrueOperation operation) {
    mpfr_t& x = X(m);
    const bool degrees = inDegrees(m);
    mpfr_t& r = m.c;
    switch (operation) {
        case TrueOperation::chord:
            if (degrees) {
                // Chord = 2 × radius × |sin(angle ÷ 2)|: for radius 60 and 60 degrees, 120 × 0.5 =
                // 60.
                mpfr_sinu(r, x, kHalfDegreesPerTurn, MPFR_RNDN);
            } else {
                mpfr_div_ui(r, x, 2, MPFR_RNDN);
                mpfr_sin(r, r, MPFR_RNDN);
            }
            mpfr_abs(r, r, MPFR_RNDN);
            mpfr_mul_ui(r, r, 2 * static_cast<unsigned long>(m.radius), MPFR_RNDN);
            break;
        case TrueOperation::cosine:
            degrees ? mpfr_cosu(r, x, kDegreesPerTurn, MPFR_RNDN) : mpfr_cos(r, x, MPFR_RNDN);
            mpfr_mul_ui(r, r, static_cast<unsigned long>(m.radius), MPFR_RNDN);
            break;
        case TrueOperation::sine:
            degrees ? mpfr_sinu(r, x, kDegreesPerTurn, MPFR_RNDN) : mpfr_sin(r, x, MPFR_RNDN);
            mpfr_mul_ui(r, r, static_cast<unsigned long>(m.radius), MPFR_RNDN);
            break;
        default:  // tangent: undefined at an odd multiple of a right angle
            degrees ? mpfr_tanu(r, x, kDegreesPerTurn, MPFR_RNDN) : mpfr_tan(r, x, MPFR_RNDN);
            // Degrees hit the pole exactly and give infinity. In radians π ÷ 2 has no exact binary
            // value, so the tangent there is finite and huge, and it is left to the overflow
            // check.
            if (mpfr_inf_p(r)) {
                fail(m, kErrorTangent);
                return;
            }
            mpfr_mul_ui(r, r, static_cast<unsigned long>(m.radius), MPFR_RNDN);
            if (!fits(m, r, false)) return;
            break;
    }
    mpfr_set(x, r, MPFR_RNDN);
}

// The inverse functions: X divided by the radius (the arc chord by twice
// it), tested against the domain, inverted into the current unit.
void inverseFunction(Machine& m, TrueOperation operation) {
    mpfr_t& a = m.c;
    const unsigned long divisor = static_cast<unsigned long>(m.radius) * (operation == TrueOperation::arcChord ? 2 : 1);
    mpfr_div_ui(a, X(m), divisor, MPFR_RNDN);
    // A quotient within noise of 1 is 1: the end points are exact.
    mpfr_abs(m.b, a, MPFR_RNDN);
    mpfr_sub_ui(m.b, m.b, 1, MPFR_RNDN);
    // Without this, noise just above 1 would fail the domain tests below. The zero test comes
    // first because zero has no exponent.
    if (!mpfr_zero_p(m.b) && mpfr_get_exp(m.b) <= 1 - kNoiseBits) mpfr_set_si(a, mpfr_sgn(a) < 0 ? -1 : 1, MPFR_RNDN);
    const bool degrees = inDegrees(m);
    switch (operation) {
        case TrueOperation::arcChord:
            if (mpfr_sgn(a) < 0 || mpfr_cmp_ui(a, 1) > 0) return fail(m, kErrorArcChord);
            degrees ? mpfr_asinu(a, a, kDegreesPerTurn, MPFR_RNDN) : mpfr_asin(a, a, MPFR_RNDN);
            // Undoes the halved angle of the chord: for radius 60, X = 60 gives 60 ÷ 120 = 0.5, an
            // arc sine of 30 degrees and an arc of 60.
            mpfr_mul_ui(a, a, 2, MPFR_RNDN);
            break;
        case TrueOperation::arcCosine:
            if (mpfr_cmpabs_ui(a, 1) > 0) return fail(m, kErrorArcCosine);
            degrees ? mpfr_acosu(a, a, kDegreesPerTurn, MPFR_RNDN) : mpfr_acos(a, a, MPFR_RNDN);
            break;
        case TrueOperation::arcSine:
            if (mpfr_cmpabs_ui(a, 1) > 0) return fail(m, kErrorArcSine);
            degrees ? mpfr_asinu(a, a, kDegreesPerTurn, MPFR_RNDN) : mpfr_asin(a, a, MPFR_RNDN);
            break;
        default:
            degrees ? mpfr_atanu(a, a, kDegreesPerTurn, MPFR_RNDN) : mpfr_atan(a, a, MPFR_RNDN);
            break;
    }
    mpfr_set(X(m), a, MPFR_RNDN);
}

// X into one turn, [0, 360) or [0, 2π).
void reduceAngle(Machine& m) {
    mpfr_t& x = X(m);
    if (inDegrees(m))
        mpfr_set_ui(m.b, kDegreesPerTurn, MPFR_RNDN);
    else {
        mpfr_const_pi(m.b, MPFR_RNDN);
        mpfr_mul_ui(m.b, m.b, 2, MPFR_RNDN);
    }
    // Subtracts the whole turns, floored so that negative angles come out positive: -30 degrees is
    // -1/12 turn, floored to -1, which gives 330.
    mpfr_div(m.c, x, m.b, MPFR_RNDN);
    snapToWhole(m.c, m.a);
    mpfr_floor(m.c, m.c);
    mpfr_mul(m.c, m.c, m.b, MPFR_RNDN);
    mpfr_sub(x, x, m.c, MPFR_RNDN);
    // When the quotient was snapped up to a whole number of turns, the difference can fall just
    // below zero; it is taken as 0 to stay within the turn.
    if (mpfr_sgn(x) < 0 || mpfr_cmp(x, m.b) >= 0) mpfr_set_ui(x, 0, MPFR_RNDN);
}

// Y - trunc(Y ÷ X) × X: the remainder with the sign of Y.
void remainder(Machine& m) {
    // Division by zero is an error only in decimal mode here; the sexagesimal modes answer 0 and
    // drop the stack as usual.
    if (mpfr_zero_p(X(m))) {
        if (isDecimalMode(m.mode)) return fail(m, kErrorDivisionByZero);
        mpfr_set_ui(m.c, 0, MPFR_RNDN);
        dropWith(m, m.c);
        return;
    }
    mpfr_div(m.c, Y(m), X(m), MPFR_RNDN);
    // Keeps a quotient a hair below 3 from being truncated to 2, which would leave nearly all of X
    // as the remainder. For Y = -7 and X = 3, the quotient truncates to -2 and the result is -1.
    snapToWhole(m.c, m.a);
    mpfr_trunc(m.c, m.c);
    mpfr_mul(m.c, m.c, X(m), MPFR_RNDN);
    mpfr_sub(m.c, Y(m), m.c, MPFR_RNDN);
    if (fits(m, m.c)) dropWith(m, m.c);
}

// A number of the other system switches to its mode first, as typing it does.
void pushNumber(Machine& m, const TrueStep& step) {
    // Set before the push, which picks its stack by mode alone; step.mode therefore has to agree
    // with step.decimal.
    m.mode = step.mode;
    if (step.decimal) {
        mpfr_set_str(m.c, step.decimalText.c_str(), 10, MPFR_RNDN);
        if (step.negative) mpfr_neg(m.c, m.c, MPFR_RNDN);
    } else {
        setSexagesimal(m.c, step.sexagesimal);
    }
    push(m, m.c);
}

void binary(Machine& m, TrueOperation operation) {
    mpfr_t& x = X(m);
    mpfr_t& y = Y(m);
    mpfr_t& r = m.c;
    bool reached = true;
    switch (operation) {
        case TrueOperation::add: mpfr_add(r, y, x, MPFR_RNDN); break;
        case TrueOperation::subtract: mpfr_sub(r, y, x, MPFR_RNDN); break;
        case TrueOperation::multiply: mpfr_mul(r, y, x, MPFR_RNDN); break;
        default:
            if (mpfr_zero_p(x)) return fail(m, kErrorDivisionByZero);
            mpfr_div(r, y, x, MPFR_RNDN);
            // A decimal quotient may be exactly 1e18, while a sum, difference or product of that
            // size overflows.
            reached = false;
            break;
    }
    if (fits(m, r, reached)) dropWith(m, r);
}

void clearRegisters(Machine& m, int16_t answer) {
    // Only the set of the current mode is cleared: S its stack, M its memory, A both.
    Registers& r = inUse(m);
    if (answer == 'S' || answer == 'A')
        for (mpfr_t& v : r.stack) mpfr_set_ui(v, 0, MPFR_RNDN);
    if (answer == 'M' || answer == 'A')
        for (mpfr_t& v : r.memory) mpfr_set_ui(v, 0, MPFR_RNDN);
}

void runStep(Machine& m, const TrueStep& step) {
    mpfr_t& x = X(m);
    switch (step.operation) {
        case TrueOperation::number: pushNumber(m, step); return;
        case TrueOperation::add:
        case TrueOperation::subtract:
        case TrueOperation::multiply:
        case TrueOperation::divide: binary(m, step.operation); return;
        case TrueOperation::remainder: remainder(m); return;
        case TrueOperation::changeSign: mpfr_neg(x, x, MPFR_RNDN); return;
        case TrueOperation::square:
            mpfr_sqr(m.c, x, MPFR_RNDN);
            if (fits(m, m.c)) mpfr_set(x, m.c, MPFR_RNDN);
            return;
        case TrueOperation::squareRoot:
            if (mpfr_sgn(x) < 0) return fail(m, kErrorNegativeSquareRoot);
            // Needs no overflow check: a root exceeds its argument only below 1.
            mpfr_sqrt(x, x, MPFR_RNDN);
            return;
        case TrueOperation::reciprocal:
            if (mpfr_zero_p(x)) return fail(m, kErrorDivisionByZero);
            mpfr_ui_div(m.c, 1, x, MPFR_RNDN);
            if (fits(m, m.c, false)) mpfr_set(x, m.c, MPFR_RNDN);
            return;
        case TrueOperation::enter: lift(inUse(m)); return;
        case TrueOperation::rollDown: {
            Registers& r = inUse(m);
            mpfr_swap(r.stack[0], r.stack[3]);  // X T Z Y ... -> T X Y Z
            mpfr_swap(r.stack[3], r.stack[2]);
            mpfr_swap(r.stack[2], r.stack[1]);
            return;
        }
        case TrueOperation::rollUp: {
            Registers& r = inUse(m);
            mpfr_swap(r.stack[0], r.stack[1]);  // -> Y Z T X
            mpfr_swap(r.stack[1], r.stack[2]);
            mpfr_swap(r.stack[2], r.stack[3]);
            return;
        }
        case TrueOperation::exchange: mpfr_swap(x, Y(m)); return;
        // Removes X and lets the stack fall: 5, 7, 8, 9 becomes 7, 8, 9, 9.
        case TrueOperation::clearX: dropWith(m, Y(m)); return;
        case TrueOperation::pi:
            mpfr_const_pi(m.c, MPFR_RNDN);
            push(m, m.c);
            return;
        // step.answer is used directly as the index here and in store, so it must be a valid
        // memory field.
        case TrueOperation::recall: push(m, inUse(m).memory[step.answer]); return;
        case TrueOperation::store: mpfr_set(inUse(m).memory[step.answer], x, MPFR_RNDN); return;
        case TrueOperation::chord:
        case TrueOperation::cosine:
        case TrueOperation::sine:
        case TrueOperation::tangent: directFunction(m, step.operation); return;
        case TrueOperation::arcChord:
        case TrueOperation::arcCosine:
        case TrueOperation::arcSine:
        case TrueOperation::arcTangent: inverseFunction(m, step.operation); return;
        case TrueOperation::changeRadius: m.radius = step.answer; return;
        case TrueOperation::toDegrees:
            // Worked on a copy because the value grows about 57 times and may overflow: 20,000,000
            // radians pass 60^5 in degrees. The way to radians shrinks the value and is done in
            // place unchecked.
            mpfr_set(m.c, x, MPFR_RNDN);
            toDegrees(m, m.c);
            if (fits(m, m.c, false)) mpfr_set(x, m.c, MPFR_RNDN);
            return;
        case TrueOperation::toRadians: toRadians(m, x); return;
        case TrueOperation::reduceAngle: reduceAngle(m); return;
        case TrueOperation::switchUnit:
            // Changes only how later steps read angles; the number in X is not converted.
            m.unit = inDegrees(m) ? AngleUnit::radians : AngleUnit::degrees;
            return;
        case TrueOperation::fraction: cutCommand(m, Cut::fraction, step.answer); return;
        case TrueOperation::round: cutCommand(m, Cut::round, step.answer); return;
        case TrueOperation::truncate: cutCommand(m, Cut::truncate, step.answer); return;
        case TrueOperation::changeMode: m.mode = step.mode; return;
        case TrueOperation::convert:
            // The same real on the other stack: no places are lost on the way.
            mpfr_set(m.c, x, MPFR_RNDN);
            // Tested before the mode changes, so a number too large for the sexagesimal registers
            // leaves mode and both stacks untouched.
            if (!isDecimalMode(step.mode) && mpfr_cmpabs(m.c, m.limit) >= 0) return fail(m, kErrorDecimalTooLarge);
            m.mode = step.mode;
            push(m, m.c);
            return;
        case TrueOperation::clearRegisters: clearRegisters(m, step.answer); return;
    }
}

void readValue(Machine& m, const mpfr_t v, TrueValue& out) {
    out.negative = mpfr_sgn(v) < 0;
    // `high` is the nearest long double and `low` what it missed, so the two together hold more
    // digits than one long double can.
    out.high = mpfr_get_ld(v, MPFR_RNDN);
    mpfr_set(m.a, v, MPFR_RNDN);
    mpfr_set_ld(m.b, out.high, MPFR_RNDN);
    mpfr_sub(m.a, m.a, m.b, MPFR_RNDN);
    out.low = mpfr_get_ld(m.a, MPFR_RNDN);
    // The whole part and the places describe the magnitude, the sign being kept apart. Each round
    // moves one base-60 place in front of the point and takes it off: 2.5125 gives whole 2, then
    // 30, then 45. The last place is cut, not rounded.
    mpfr_abs(m.a, v, MPFR_RNDN);
    mpfr_floor(m.b, m.a);
    out.whole = mpfr_get_ui(m.b, MPFR_RNDZ);
    mpfr_sub(m.a, m.a, m.b, MPFR_RNDN);
    for (int i = 0; i < kTruePlaces; ++i) {
        mpfr_mul_ui(m.a, m.a, kPlaceBase, MPFR_RNDN);
        mpfr_floor(m.b, m.a);
        out.sixtieths[i] = static_cast<uint8_t>(mpfr_get_ui(m.b, MPFR_RNDZ));
        mpfr_sub(m.a, m.a, m.b, MPFR_RNDN);
    }
}

}  // namespace

TrueResult runTrueProgram(const TrueProgram& program, const TrueStart& start, const TrueInput& argument) {
    Machine& m = machine();
    // The machine outlives a run, so both sets are zeroed, or values of the previous program would
    // show through.
    for (Registers* r : {&m.decimal, &m.sexagesimal}) {
        for (mpfr_t& v : r->stack) mpfr_set_ui(v, 0, MPFR_RNDN);
        for (mpfr_t& v : r->memory) mpfr_set_ui(v, 0, MPFR_RNDN);
    }
    for (int field = 0; field < kTrueMemoryFields; ++field) {
        const std::optional<TrueInput>& value = start.memory[field];
        if (!value) continue;
        setInput(value->isDecimal ? m.decimal.memory[field] : m.sexagesimal.memory[field], *value);
    }
    m.mode = start.mode;
    m.radius = start.radius;
    m.unit = start.unit;
    m.errorCode = 0;
    m.overflowKind = -1;
    // Has to follow the setting of the mode, which decides whose X receives the argument.
    setInput(X(m), argument);
    TrueResult result;
    for (const TrueStep& step : program.steps) {
        runStep(m, step);
        if (failed(m)) {
            // The first failure ends the run. An errorCode of 0 here means an overflow, described
            // by overflowKind; with an error code, overflowKind is reported as 0.
            result.errorCode = m.errorCode;
            result.overflowKind = static_cast<uint8_t>(m.overflowKind < 0 ? 0 : m.overflowKind);
            return result;
        }
    }
    result.ok = true;
    result.mode = m.mode;
    readValue(m, X(m), result.value);
    return result;
}

}  // namespace talmorix
