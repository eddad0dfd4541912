#include "save_file/save_record.h"

#include <cmath>
#include <cstring>

namespace talmorix {

namespace {

constexpr int kSignExponentByte = 8;  // bytes 8-9 of the extended form
constexpr uint16_t kExponentMask = 0x7FFF;
constexpr uint16_t kExponentOfInfinity = 0x7FFF;
constexpr uint8_t kIntegerBit = 0x80;  // top bit of byte 7, the significand's integer bit
constexpr int kIntegerBitByte = 7;

void textToBytes(const DisplayText& text, uint8_t out[kTextFieldSize]) {
    std::memset(out, 0, kTextFieldSize);
    out[0] = text.length;
    std::memcpy(out + 1, text.chars, text.length);
}

bool textFromBytes(const uint8_t in[kTextFieldSize], DisplayText& text) {
    if (in[0] > DisplayText::kCapacity) return false;
    text.clear();
    for (int i = 0; i < in[0]; ++i) text.append(static_cast<char>(in[1 + i]));
    return true;
}

bool placesInRange(const SexagesimalNumber& x) {
    for (int16_t digit : x.digits)
        if (digit < 0 || digit > kLargestDigit) return false;
    return true;
}

// A finite value has an exponent below all ones, and its integer bit set
// exactly when the exponent is not 0; other patterns are ones the processor
// never writes and refuses to compute with.
bool isCanonicalExtended(const uint8_t in[kExtendedSize]) {
    const uint16_t exponent =
        static_cast<uint16_t>(in[kSignExponentByte] | (in[kSignExponentByte + 1] << 8)) & kExponentMask;
    if (exponent == kExponentOfInfinity) return false;
    const bool integerBit = (in[kIntegerBitByte] & kIntegerBit) != 0;
    return integerBit == (exponent != 0);
}

}  // namespace

void saveRecordToBytes(const SaveRecord& record, uint8_t out[kSaveRecordSize]) {
    sexWriteBytes(record.sexagesimal, out + kSexagesimalOffset);
    encodeExtended(record.decimal, out + kDecimalOffset);
    textToBytes(record.textA, out + kTextAOffset);
    textToBytes(record.textB, out + kTextBOffset);
}

bool saveRecordFromBytes(const uint8_t in[kSaveRecordSize], SaveRecord& record) {
    SexagesimalNumber x = sexReadBytes(in + kSexagesimalOffset);
    if (!placesInRange(x)) return false;
    x.sign = (x.sign != 0 && !sexIsZero(x)) ? 1 : 0;
    if (!isCanonicalExtended(in + kDecimalOffset)) return false;
    const DecimalValue v = decodeExtended(in + kDecimalOffset);
    if (!(std::fabs(v) <= kDecimalLimit)) return false;  // NaN fails too
    if (!textFromBytes(in + kTextAOffset, record.textA) || !textFromBytes(in + kTextBOffset, record.textB))
        return false;
    record.sexagesimal = x;
    record.decimal = v;
    return true;
}

}  // namespace talmorix
