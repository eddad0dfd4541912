#include "tables/argument_steps.h"

#include <cmath>

#include "tables/exact_units.h"

namespace talmorix {

namespace {

// A quotient this close to a whole number is that number: a decimal step such
// as 0.1 is not exact in binary, and its last argument must not be lost.
constexpr DecimalValue kWholeTolerance = 1e-9L;

StepCount refused(std::string why) {
    StepCount count;
    count.why = std::move(why);
    return count;
}

StepCount counted(long double steps, long long most) {
    if (!(steps < static_cast<long double>(most))) return refused("the range holds more than " + std::to_string(most) + " values");
    StepCount count;
    count.ok = true;
    count.count = static_cast<long long>(steps) + 1;
    return count;
}

StepCount countDecimalSteps(const ArgumentRange& range, long long most) {
    const DecimalValue span = range.to.decimal - range.from.decimal;
    if (range.step.decimal == 0) return refused("the step is zero");
    const DecimalValue q = span / range.step.decimal;
    if (!std::isfinite(q)) return refused("the range holds more than " + std::to_string(most) + " values");
    const DecimalValue whole = std::nearbyint(q);
    const DecimalValue steps = std::fabs(q - whole) <= kWholeTolerance * std::fmax(1.0L, std::fabs(q)) ? whole : std::floor(q);
    if (steps < 0) return refused("the step leads away from the last value");
    return counted(steps, most);
}

StepCount countSexagesimalSteps(const ArgumentRange& range, long long most) {
    const WideInteger span = unitsOf(range.to.sexagesimal) - unitsOf(range.from.sexagesimal);
    const WideInteger step = unitsOf(range.step.sexagesimal);
    if (step == 0) return refused("the step is zero");
    if ((span < 0 && step > 0) || (span > 0 && step < 0)) return refused("the step leads away from the last value");
    const WideInteger steps = wideAbs(span) / wideAbs(step);
    if (steps >= most) return refused("the range holds more than " + std::to_string(most) + " values");
    return counted(static_cast<long double>(steps), most);
}

// from + i × step, the sexagesimal first value and step given in units.
bool steppedArgument(const ArgumentRange& range, const WideInteger& fromUnits, const WideInteger& stepUnits,
                     long long i, TableValue& value) {
    value = TableValue{};
    value.isDecimal = range.from.isDecimal;
    if (value.isDecimal) {
        value.decimal = range.from.decimal + static_cast<DecimalValue>(i) * range.step.decimal;
        if (value.decimal == 0) value.decimal = 0;  // no negative zero
        return std::fabs(value.decimal) < kDecimalLimit;
    }
    return numberOfUnits(fromUnits + static_cast<WideInteger>(i) * stepUnits, value.sexagesimal);
}

}  // namespace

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

bool allArguments(const ArgumentRange& range, long long count, std::vector<TableValue>& values) {
    const WideInteger from = unitsOf(range.from.sexagesimal);
    const WideInteger step = unitsOf(range.step.sexagesimal);
    values.resize(static_cast<std::size_t>(count));
    for (long long i = 0; i < count; ++i)
        if (!steppedArgument(range, from, step, i, values[static_cast<std::size_t>(i)])) return false;
    return true;
}

}  // namespace talmorix
