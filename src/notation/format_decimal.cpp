#include "notation/format_decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace talmorix {

namespace {

constexpr int kSignificantDigits = 18;
constexpr int kDecimals = 18;
constexpr int kFieldWidth = 48;  // puts the point in column 30
// Integer digits a register can hold (below 10^18), plus one for a carry.
constexpr int kIntegerDigits = 19;

// The value's decimal digits at powers 10^18 ... 10^-18, most significant
// first. digits[kIntegerDigits - 1 - p] holds the digit of 10^p.
struct FixedDigits {
    int digits[kIntegerDigits + kDecimals] = {};
    int& at(int power) { return digits[kIntegerDigits - 1 - power]; }
};

// Adds one unit of 10^power and carries upward.
void roundUpAt(FixedDigits& f, int power) {
    for (int p = power; p < kIntegerDigits; ++p) {
        if (++f.at(p) < 10) return;
        f.at(p) = 0;
    }
}

// The 18 significant digits come from an exactly rounded scientific form (ties
// to even); below 1 that digit string is then rounded half up at decimal 18.
FixedDigits fixedDigits(DecimalValue magnitude) {
    FixedDigits f;
    if (magnitude == 0) return f;
    char scientific[48];
    std::snprintf(scientific, sizeof scientific, "%.*Le", kSignificantDigits - 1, magnitude);
    const char* exponentMark = scientific + 1 + 1 + (kSignificantDigits - 1);  // "d." + digits
    const int exponent = std::atoi(exponentMark + 1);
    bool roundUp = false;
    for (int k = 0, at = 0; k < kSignificantDigits; ++k, ++at) {
        if (scientific[at] == '.') ++at;
        const int power = exponent - k;
        const int digit = scientific[at] - '0';
        if (power >= -kDecimals && power < kIntegerDigits)
            f.at(power) = digit;
        else if (power == -kDecimals - 1)
            roundUp = digit >= 5;
    }
    if (roundUp) roundUpAt(f, -kDecimals);
    return f;
}

}  // namespace

DisplayText formatDecimal(DecimalValue value) {
    char body[kFieldWidth + 1];
    int length = 0;
    if (!std::isfinite(value)) {
        length = std::snprintf(body, sizeof body, "%*Lf", kFieldWidth - kDecimals, value);
    } else {
        FixedDigits f = fixedDigits(std::fabs(value));
        int top = kIntegerDigits - 1;
        while (top > 0 && f.at(top) == 0) --top;
        const bool negative = std::signbit(value);
        const int used = (negative ? 1 : 0) + top + 1 + 1 + kDecimals;
        for (int i = used; i < kFieldWidth; ++i) body[length++] = ' ';
        if (negative) body[length++] = '-';
        for (int p = top; p >= 0; --p) body[length++] = static_cast<char>('0' + f.at(p));
        body[length++] = '.';
        for (int p = -1; p >= -kDecimals; --p) body[length++] = static_cast<char>('0' + f.at(p));
        while (body[length - 1] == '0') --length;
    }
    DisplayText t;
    t.append(std::string_view(body, static_cast<size_t>(length)));
    static constexpr std::string_view kNegativeZero = "                           -0.";
    if (t.view() == kNegativeZero) t = makeDisplayText("                            0.");
    return t;
}

}  // namespace talmorix
