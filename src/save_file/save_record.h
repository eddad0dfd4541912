// One record of the save file and its 163 bytes: a sexagesimal value, a
// decimal value and two texts of the PC code page.
#pragma once

#include <cstdint>

#include "notation/display_text.h"
#include "decimal/decimal_value.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

constexpr int kTextFieldSize = 1 + DisplayText::kCapacity;  // length byte, 55 positions
constexpr int kSexagesimalOffset = 0;
constexpr int kDecimalOffset = kSexagesimalOffset + kStoredSize;  // 41
constexpr int kTextAOffset = kDecimalOffset + kExtendedSize;      // 51
constexpr int kTextBOffset = kTextAOffset + kTextFieldSize;       // 107
constexpr int kSaveRecordSize = kTextBOffset + kTextFieldSize;    // 163

static_assert(kSaveRecordSize == 163, "the save file's records are 163 bytes");

struct SaveRecord {
    SexagesimalNumber sexagesimal;
    DecimalValue decimal = 0.0L;
    DisplayText textA;
    DisplayText textB;
};

// The record's bytes; text positions past a text's length are 0.
void saveRecordToBytes(const SaveRecord& record, uint8_t out[kSaveRecordSize]);

// False when the bytes hold something no register or text can: a place
// outside 0 ... 59, a decimal value that is not a finite number of at most
// 10^18 in magnitude (a quotient may reach the limit itself) (or not in the form the processor itself writes), or a text
// length above 55. A nonzero sign byte is read as 1, and zero as positive.
bool saveRecordFromBytes(const uint8_t in[kSaveRecordSize], SaveRecord& record);

}  // namespace talmorix
