// Reads the fuzz input as one pasted or tabled number in each mode and aborts
// when a refusal gives no reason, a reading is not in normal form, or the
// value written back (in each notation, and in letter numerals) does not
// read as the same value bit for bit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "notation/value_reader.h"
#include "notation/value_writer.h"
#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {
namespace {

constexpr Mode kModes[] = {Mode::decimal, Mode::greek, Mode::chinese, Mode::sexagesimal, Mode::zodiacal};
constexpr int kGroupings[] = {kGroupsAsTyped, 1, 2};

// Aborting is what makes the fuzzer record the input as a failure. Unlike assert, this still works
// in a build with NDEBUG.
void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "value_text_fuzz: %s\n", what);
    std::abort();
}

// Compares the encoded bytes because == on floating-point values takes 0 and -0 as equal, which
// would let a lost sign through.
bool sameBits(DecimalValue a, DecimalValue b) {
    uint8_t x[kExtendedSize], y[kExtendedSize];
    encodeExtended(a, x);
    encodeExtended(b, y);
    return std::memcmp(x, y, kExtendedSize) == 0;
}

void check(std::string_view text, Mode mode, int groups) {
    const ValueReading r = readValueText(text, mode, groups);
    // Being refused is a valid outcome for arbitrary bytes; only a refusal with an empty reason
    // aborts.
    if (!r.ok) {
        require(!r.why.empty(), "a refusal without a reason");
        return;
    }
    require(r.places >= 0 && r.lastPlaceDecimals >= 0, "a negative count of places");
    if (r.isDecimal) {
        // A NaN fails this comparison as well, so it stops here and never reaches the writer.
        require(std::fabs(r.decimal) <= kDecimalLimit, "a decimal beyond the registers");
        const ValueReading back = readValueText(writeDecimalText(r.decimal), Mode::decimal);
        require(back.ok && back.isDecimal && sameBits(back.decimal, r.decimal), "a decimal that does not read back");
        return;
    }
    require(sexIsNormal(r.sexagesimal), "a reading not in normal form");
    for (Mode m : {Mode::greek, Mode::chinese, Mode::sexagesimal, Mode::zodiacal}) {
        const ValueReading back = readValueText(writeValueText(r.sexagesimal, m), m, groups);
        // The sign is compared on its own, so a value that comes back with the other sign fails
        // whatever sexEqual makes of it.
        require(back.ok && !back.isDecimal && back.sexagesimal.sign == r.sexagesimal.sign &&
                    sexEqual(back.sexagesimal, r.sexagesimal),
                "a value that does not read back");
    }
    for (AbjadOrder order : {AbjadOrder::eastern, AbjadOrder::maghribi})
        for (Numerals numerals : {Numerals::greek, Numerals::abjad}) {
            // Both kinds of letter text are read back in Greek mode, so the reader has to be told
            // the abjad order the text was written in; otherwise the two orders could not be tried
            // separately.
            NumeralReading reading;
            reading.abjad = order;
            const ValueReading back =
                readValueText(writeLetterText(r.sexagesimal, numerals, order), Mode::greek, groups, reading);
            require(back.ok && !back.isDecimal && back.sexagesimal.sign == r.sexagesimal.sign &&
                        sexEqual(back.sexagesimal, r.sexagesimal),
                    "a value in letters that does not read back");
        }
}

}  // namespace
}  // namespace talmorix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // One input goes through check 15 times, 5 modes by 3 groupings, since the same bytes may be
    // refused in one mode and read in another.
    for (talmorix::Mode mode : talmorix::kModes)
        for (int groups : talmorix::kGroupings) talmorix::check(text, mode, groups);
    return 0;
}
