// The save file's contents: the calculator state as 14 records of 163 bytes,
// and the checks a file must pass before any of it is used.
#pragma once

#include <cstddef>
#include <cstdint>

#include "save_file/save_record.h"
#include "state/calculator_state.h"

namespace talmorix {

constexpr int kSaveRecordCount = 14;  // X, Y, Z, T, then memory fields 0-9
constexpr int kFirstMemoryRecord = kStackSize;
constexpr std::size_t kSaveFileSize = kSaveRecordCount * kSaveRecordSize;  // 2282

static_assert(kFirstMemoryRecord + kMemoryCount == kSaveRecordCount, "a record per register and field");

// The 14 records of the saved fields of `s`, in file order.
void saveRecordsFromState(const CalculatorState& s, SaveRecord out[kSaveRecordCount]);
// The whole file for `s`.
void saveBytesFromState(const CalculatorState& s, uint8_t out[kSaveFileSize]);

// Fills every saved field of `s` from `bytes` when they hold 14 whole,
// valid records (anything after them is ignored) and every setting is in
// range; false otherwise, and then `s` is unchanged.
bool stateFromSaveBytes(const uint8_t* bytes, std::size_t size, CalculatorState& s);

}  // namespace talmorix
