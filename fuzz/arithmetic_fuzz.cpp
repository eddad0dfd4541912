// Drives every sexagesimal operation, the conversions and the formatters with
// operands built from the fuzz input, and aborts on any result that is neither
// in normal form nor marked, on a text that breaks its layout, or on an exact
// identity that does not hold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "notation/display_text.h"
#include "notation/format_decimal.h"
#include "notation/format_sexagesimal.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/conversion.h"
#include "decimal/decimal_value.h"
#include "sexagesimal/divide.h"
#include "sexagesimal/multiply.h"
#include "sexagesimal/sexagesimal_number.h"
#include "sexagesimal/square_root.h"

namespace talmorix {
namespace {

constexpr int kBase = 60;
constexpr int kLongestSexagesimalText = 54;
constexpr int kLongestDecimalText = 48;
constexpr int kIntegerPartWidth = 18;   // integer part and its closing mark
constexpr int kDecimalPointColumn = 30;
constexpr int kDisplayPlaces = 12;      // the formatters round after place 12
constexpr DecimalValue kSexagesimalLimit = 777600000.0L;  // 60^5
constexpr int kExponentSpan = 128;
constexpr int kLowestExponent = -124;
constexpr Mode kSexagesimalModes[] = {Mode::greek, Mode::chinese, Mode::sexagesimal, Mode::zodiacal};

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "arithmetic_fuzz: %s\n", what);
    std::abort();
}

// Reads the input byte by byte; past its end every byte is 0, so that any
// input, however short, makes complete operands.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t next = 0;

    uint8_t byte() { return next < size ? data[next++] : 0; }
};

// A normal-form operand: places reduced into 0 ... 59, sign 0 or 1, and no
// negative zero.
SexagesimalNumber readOperand(ByteReader& in) {
    SexagesimalNumber x{};
    x.sign = in.byte() & 1;
    for (int i = kFirstPlace; i <= kLastPlace; ++i) x.place(i) = static_cast<int16_t>(in.byte() % kBase);
    if (sexIsZero(x)) x.sign = 0;
    return x;
}

// A finite decimal register value, |v| < 10^18, from a full 64-bit
// significand and a wide spread of exponents; false when it falls outside.
bool readDecimal(ByteReader& in, DecimalValue& v) {
    uint64_t significand = 0;
    for (int i = 0; i < 8; ++i) significand = significand << 8 | in.byte();
    const uint8_t control = in.byte();
    const int exponent = kLowestExponent + (control >> 1) % kExponentSpan;
    v = std::ldexp(static_cast<DecimalValue>(significand), exponent);
    if (control & 1) v = -v;
    return std::isfinite(v) && std::fabs(v) < kDecimalLimit;
}

bool sameNumber(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return sexEqual(a, b) && a.sign == b.sign;
}

void requireResult(const SexagesimalNumber& r, const char* what) {
    require(sexIsNormal(r) || sexHasMark(r), what);
}

void checkAddSubtract(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    const SexagesimalNumber sum = sexAdd(a, b);
    requireResult(sum, "sexAdd gave a result neither normal nor marked");
    requireResult(sexSubtract(a, b), "sexSubtract gave a result neither normal nor marked");
    requireResult(sexSubtract(b, a), "sexSubtract gave a result neither normal nor marked");
    require(!sexIsDivisionByZero(sum), "sexAdd set the division-by-zero mark");

    const SexagesimalNumber swapped = sexAdd(b, a);
    require(sexIsOverflow(sum) == sexIsOverflow(swapped), "sexAdd overflows in one order only");
    if (sexIsOverflow(sum)) return;
    require(sameNumber(sum, swapped), "sexAdd does not commute");
    // Addition is exact, so taking b away again gives back a, sign included.
    require(sameNumber(sexSubtract(sum, b), a), "(a + b) - b differs from a");
}

void checkMultiplyDivide(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    requireResult(sexMultiply(a, b), "sexMultiply gave a result neither normal nor marked");
    requireResult(sexMultiply(a, a), "sexMultiply gave a square neither normal nor marked");

    const SexagesimalNumber quotient = sexDivide(a, b);
    requireResult(quotient, "sexDivide gave a result neither normal nor marked");
    require(sexIsDivisionByZero(quotient) == sexIsZero(b),
            "sexDivide's division-by-zero mark does not match a zero divisor");
    requireResult(sexDivide(b, a), "sexDivide gave a result neither normal nor marked");
    // Operands in normal form take the whole-number path; the digit loop on
    // the places must give the same record.
    require(sameNumber(quotient, sexDivideByPlaces(a, b)), "sexDivide's two paths give different quotients");
}

void checkSquareRoot(const SexagesimalNumber& x) {
    if (sexIsZero(x)) return;
    const SexagesimalNumber root = sexSquareRoot(x);
    require(sexIsNormal(root), "sexSquareRoot gave a result not in normal form");
    require(root.sign == 0, "sexSquareRoot gave a negative root");
}

void checkRounding(const SexagesimalNumber& x) {
    for (int k = kFirstPlace; k <= kLastPlace; ++k) {
        const SexagesimalNumber r = sexRoundToPlace(x, k);
        requireResult(r, "sexRoundToPlace gave a result neither normal nor marked");
        if (sexHasMark(r)) continue;
        for (int i = k + 1; i <= kLastPlace; ++i) require(r.place(i) == 0, "sexRoundToPlace left places after k");
    }
}

void checkDecimalText(DecimalValue v) {
    const DisplayText text = formatDecimal(v);
    require(text.length <= kLongestDecimalText, "formatDecimal's text is too long");
    require(text.length >= kDecimalPointColumn && text.chars[kDecimalPointColumn - 1] == '.',
            "formatDecimal's point is not in column 30");
}

void checkConversion(const SexagesimalNumber& x) {
    const DecimalValue v = sexagesimalToDecimal(x);
    require(std::isfinite(v) && std::fabs(v) <= kSexagesimalLimit, "sexagesimalToDecimal out of range");
    require(!(v == 0 && std::signbit(v)), "sexagesimalToDecimal gave a negative zero");
    checkDecimalText(v);

    SexagesimalNumber back;
    const bool converted = decimalToSexagesimal(v, back);
    // The largest numbers can round up to 60^5 in the float and are refused.
    require(converted || std::fabs(v) >= kSexagesimalLimit, "decimalToSexagesimal refused a value below 60^5");
    if (converted) require(sexIsNormal(back), "decimalToSexagesimal gave a result not in normal form");
}

void checkDecimal(DecimalValue v) {
    checkDecimalText(v);
    SexagesimalNumber x;
    const bool converted = decimalToSexagesimal(v, x);
    require(converted == (std::fabs(v) < kSexagesimalLimit), "decimalToSexagesimal's refusal does not match 60^5");
    if (converted) require(sexIsNormal(x), "decimalToSexagesimal gave a result not in normal form");
}

void checkSexagesimalTexts(const SexagesimalNumber& x) {
    // When rounding to the shown places overflows, only the length is promised.
    const bool aligned = !sexHasMark(sexRoundToPlace(x, kDisplayPlaces));
    for (Mode mode : kSexagesimalModes) {
        const DisplayText text = formatSexagesimal(x, mode);
        require(text.length <= kLongestSexagesimalText, "formatSexagesimal's text is too long");
        if (!aligned) continue;
        if (mode == Mode::chinese) {
            require(text.length > kIntegerPartWidth && text.chars[kIntegerPartWidth - 1] == 'd',
                    "formatSexagesimal's Chinese 'd' is out of line");
        } else {
            require(text.length == kIntegerPartWidth - 1 || text.chars[kIntegerPartWidth - 1] == ';',
                    "formatSexagesimal's ';' is out of line");
        }
    }
}

}  // namespace
}  // namespace talmorix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talmorix;
    ByteReader in{data, size};
    const SexagesimalNumber a = readOperand(in);
    const SexagesimalNumber b = readOperand(in);
    DecimalValue v = 0;
    const bool haveDecimal = readDecimal(in, v);

    checkAddSubtract(a, b);
    checkMultiplyDivide(a, b);
    for (const SexagesimalNumber& x : {a, b}) {
        checkSquareRoot(x);
        checkRounding(x);
        checkConversion(x);
        checkSexagesimalTexts(x);
    }
    if (haveDecimal) checkDecimal(v);
    return 0;
}
