#include "tables/argument_steps.h"

#include <charconv>
#include <cmath>

namespace talmorix {

namespace {

// 10^38 still fits in 127 bits; the counts keep one digit of room below it.
constexpr int kMostCountDigits = 37;
// Powers of ten up to 10^27 are exact in an 80-bit value (5^27 < 2^64).
constexpr int kExactTenPowers = 27;

StepCount refused(std::string why) {
    StepCount count;
    count.why = std::move(why);
    return count;
}

StepCount counted(WideInteger steps, long long most) {
    if (steps >= most) return refused("the range holds more than " + std::to_string(most) + " values");
    StepCount count;
    count.ok = true;
    count.count = static_cast<long long>(steps) + 1;
    return count;
}

StepCount countDecimalSteps(const ArgumentRange& range, long long most) {
    const DecimalSteps& d = range.decimal;
    if (d.step == 0) return refused("the step is zero");
    const WideInteger span = d.last - d.first;
    if ((span < 0 && d.step > 0) || (span > 0 && d.step < 0)) return refused("the step leads away from the last value");
    return counted(wideAbs(span) / wideAbs(d.step), most);
}

StepCount countSexagesimalSteps(const ArgumentRange& range, long long most) {
    const WideInteger span = unitsOf(range.to.sexagesimal) - unitsOf(range.from.sexagesimal);
    const WideInteger step = unitsOf(range.step.sexagesimal);
    if (step == 0) return refused("the step is zero");
    if ((span < 0 && step > 0) || (span > 0 && step < 0)) return refused("the step leads away from the last value");
    return counted(wideAbs(span) / wideAbs(step), most);
}

// count × 10^exponent rounded once to the nearest 80-bit value. A count
// within 64 bits and a power of ten that is exact make one product or one
// quotient, correctly rounded; otherwise its text is read, as typed.
DecimalValue decimalOfCount(WideInteger count, int exponent) {
    constexpr WideInteger kSignificandLimit = static_cast<WideInteger>(1) << 64;
    if (wideAbs(count) < kSignificandLimit && exponent >= -kExactTenPowers && exponent <= kExactTenPowers) {
        const auto n = static_cast<DecimalValue>(count);
        const auto power = static_cast<DecimalValue>(powerOfTen(exponent < 0 ? -exponent : exponent));
        return exponent < 0 ? n / power : n * power;
    }
    const std::string text = wideText(count) + "e" + std::to_string(exponent);
    DecimalValue v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::scientific);
    return v;
}

// from + i × step, the sexagesimal first value and step given in units.
bool steppedArgument(const ArgumentRange& range, const WideInteger& fromUnits, const WideInteger& stepUnits,
                     long long i, TableValue& value) {
    value = TableValue{};
    value.isDecimal = range.from.isDecimal;
    if (value.isDecimal) {
        const DecimalSteps& d = range.decimal;
        value.decimal = decimalOfCount(d.first + static_cast<WideInteger>(i) * d.step, d.exponent);
        return std::fabs(value.decimal) < kDecimalLimit;
    }
    return numberOfUnits(fromUnits + static_cast<WideInteger>(i) * stepUnits, value.sexagesimal);
}

// The digits of a reading as a count, scaled to 10^exponent (at most its own).
bool countAt(const ValueReading& r, int exponent, WideInteger& count) {
    const int scale = r.decimalDigits.empty() ? 0 : r.decimalExponent - exponent;
    if (static_cast<int>(r.decimalDigits.size()) + scale > kMostCountDigits) return false;
    count = 0;
    for (char c : r.decimalDigits) count = count * 10 + (c - '0');
    count *= powerOfTen(scale);
    if (r.decimal < 0) count = -count;
    return true;
}

}  // namespace

bool readDecimalSteps(const ValueReading& from, const ValueReading& to, const ValueReading& step, DecimalSteps& steps,
                      std::string& why) {
    int exponent = 0;
    bool first = true;
    for (const ValueReading* r : {&from, &to, &step}) {
        if (r->decimalDigits.empty()) continue;  // zero is a count at every power
        if (first || r->decimalExponent < exponent) exponent = r->decimalExponent;
        first = false;
    }
    steps.exponent = exponent;
    if (countAt(from, exponent, steps.first) && countAt(to, exponent, steps.last) && countAt(step, exponent, steps.step))
        return true;
    why = "the range needs more than " + std::to_string(kMostCountDigits) + " digits to be stepped exactly";
    return false;
}

StepCount countSteps(const ArgumentRange& range, long long most) {
    return range.from.isDecimal ? countDecimalSteps(range, most) : countSexagesimalSteps(range, most);
}

bool argumentAt(const ArgumentRange& range, long long i, TableValue& value) {
    return steppedArgument(range, unitsOf(range.from.sexagesimal), unitsOf(range.step.sexagesimal), i, value);
}

// The arguments go one way, so the first and the last bound every other.
bool rangeFits(const ArgumentRange& range, long long count) {
    TableValue first, last;
    return argumentAt(range, 0, first) && argumentAt(range, count - 1, last);
}

}  // namespace talmorix
