/*
 * Translates between the calculator state and the bytes of the save file, with an array of records
 * as the step between. The settings travel as short texts in the first four records, whose numbers
 * hold the stack registers; the memory records use the same two texts for descriptions. Reading
 * decodes and checks every record, then the settings, and works on a copy of the state that
 * replaces the caller's only when everything has passed.
 */
#include "save_file/save_layout.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "notation/decimal_digits.h"

namespace talmorix {

namespace {

constexpr int kModeRecord = 0;  // mode, memoryTop
constexpr int kAngleRecord = 1;  // angleUnit, radius
constexpr int kHelpRecord = 2;   // helpMenu
constexpr int kLayoutRecord = 3;  // displayLayout

constexpr int kSettingWidth = 1;
constexpr int kRadiusWidth = 4;

constexpr int kLastMemoryTop = kMemoryCount - 1;
constexpr int kSmallestRadius = 1;
constexpr int kLargestRadius = 9999;

// Right-aligned in `width` blanks, a minus sign for negative values.
DisplayText settingText(int16_t value, int width) {
    // The negation is done in int, so even the lowest int16_t value has a magnitude that fits.
    return makeDisplayText(integerText(value < 0 ? -value : value, width, value < 0).view());
}

// Leading blanks, an optional sign, one or more digits and nothing else,
// with a value in lowest ... highest.
bool readSetting(const DisplayText& text, int lowest, int highest, int16_t& out) {
    const std::string_view t = text.view();
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = false;
    // The index moves past either sign, but only a minus sets the flag.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // from_chars would take a second minus sign, so a digit must come next.
    if (i == t.size() || !isDigit(t[i])) return false;
    long value = 0;
    const char* end = t.data() + t.size();
    const auto [stop, error] = std::from_chars(t.data() + i, end, value);
    // Stopping before the end means something follows the digits, so "4 2" and "42 " fail while "
    // 42" gives 42; the error covers a number too large for long.
    if (stop != end || error != std::errc{}) return false;
    if (negative) value = -value;
    // Checked while still a long, so that the narrowing below cannot turn an oversized number into
    // one in range.
    if (value < lowest || value > highest) return false;
    out = static_cast<int16_t>(value);
    return true;
}

// Record 0: the mode character, and the first field of the memory window.
bool readModeRecord(const SaveRecord& r, CalculatorState& s) {
    // An empty text has no first character to take as the mode letter; characters after the first
    // are ignored.
    if (r.textA.length == 0) return false;
    const std::optional<Mode> mode = modeOfLetter(r.textA.chars[0]);
    if (!mode) return false;
    s.mode = *mode;
    return readSetting(r.textB, 0, kLastMemoryTop, s.memoryTop);
}

// A setting held as its number: 0 for the first value of its enum, 1 for
// the next, and so on up to `last`.
template <typename Setting>
bool readEnumSetting(const DisplayText& text, Setting last, Setting& out) {
    // Read into a number first, so that `out` changes only once the value is known to lie in 0 to
    // `last`.
    int16_t number = 0;
    if (!readSetting(text, 0, static_cast<int>(last), number)) return false;
    out = static_cast<Setting>(number);
    return true;
}

template <typename Setting>
DisplayText enumSettingText(Setting value) {
    return settingText(static_cast<int16_t>(value), kSettingWidth);
}

bool readAngleRecord(const SaveRecord& r, CalculatorState& s) {
    // The enumerator passed as `last` is the highest number accepted; one added after it in the
    // enum would be rejected on loading until this bound moves too.
    return readEnumSetting(r.textA, AngleUnit::radians, s.angleUnit) &&
           readSetting(r.textB, kSmallestRadius, kLargestRadius, s.radius);
}

bool readHelpRecord(const SaveRecord& r, CalculatorState& s) {
    return readEnumSetting(r.textA, HelpMenu::various, s.helpMenu);
}

// An empty layout text is the full stack layout.
bool readLayoutRecord(const SaveRecord& r, CalculatorState& s) {
    if (r.textA.length == 0) {
        s.displayLayout = DisplayLayout::fullStack;
        return true;
    }
    return readEnumSetting(r.textA, DisplayLayout::memory, s.displayLayout);
}

// Stops at the first bad setting and may leave `s` partly filled, so it must be given a scratch
// state.
bool readSettings(const SaveRecord records[kSaveRecordCount], CalculatorState& s) {
    return readModeRecord(records[kModeRecord], s) && readAngleRecord(records[kAngleRecord], s) &&
           readHelpRecord(records[kHelpRecord], s) && readLayoutRecord(records[kLayoutRecord], s);
}

// Cannot fail: the values and texts were checked when the records were decoded. Memory field n
// comes from record 4 + n, so field 3 is in record 7.
void storeValues(const SaveRecord records[kSaveRecordCount], CalculatorState& s) {
    for (int k = 0; k < kStackSize; ++k) {
        s.sexagesimalStack[k] = records[k].sexagesimal;
        s.decimalStack[k] = records[k].decimal;
    }
    for (int n = 0; n < kMemoryCount; ++n) {
        const SaveRecord& r = records[kFirstMemoryRecord + n];
        s.sexagesimalMemory[n] = r.sexagesimal;
        s.decimalMemory[n] = r.decimal;
        s.sexagesimalDescription[n] = r.textA;
        s.decimalDescription[n] = r.textB;
    }
}

}  // namespace

void saveRecordsFromState(const CalculatorState& s, SaveRecord out[kSaveRecordCount]) {
    for (int k = 0; k < kStackSize; ++k) {
        // Starts from a fresh record, so that texts no setting fills, such as textB of the help
        // record, do not carry over what the caller's array held. The memory records need no
        // reset, as all four of their members are assigned.
        out[k] = SaveRecord{};
        out[k].sexagesimal = s.sexagesimalStack[k];
        out[k].decimal = s.decimalStack[k];
    }
    const char letter = modeLetter(s.mode);
    out[kModeRecord].textA = makeDisplayText(std::string_view(&letter, 1));
    out[kModeRecord].textB = settingText(s.memoryTop, kSettingWidth);
    out[kAngleRecord].textA = enumSettingText(s.angleUnit);
    out[kAngleRecord].textB = settingText(s.radius, kRadiusWidth);
    out[kHelpRecord].textA = enumSettingText(s.helpMenu);
    out[kLayoutRecord].textA = enumSettingText(s.displayLayout);
    for (int n = 0; n < kMemoryCount; ++n) {
        SaveRecord& r = out[kFirstMemoryRecord + n];
        r.sexagesimal = s.sexagesimalMemory[n];
        r.decimal = s.decimalMemory[n];
        r.textA = s.sexagesimalDescription[n];
        r.textB = s.decimalDescription[n];
    }
}

void saveBytesFromState(const CalculatorState& s, uint8_t out[kSaveFileSize]) {
    SaveRecord records[kSaveRecordCount];
    saveRecordsFromState(s, records);
    for (int i = 0; i < kSaveRecordCount; ++i) saveRecordToBytes(records[i], out + i * kSaveRecordSize);
}

bool stateFromSaveBytes(const uint8_t* bytes, std::size_t size, CalculatorState& s) {
    // Must come before the loop, which reads all the records without looking at the size again; a
    // longer file passes.
    if (size < kSaveFileSize) return false;
    SaveRecord records[kSaveRecordCount];
    for (int i = 0; i < kSaveRecordCount; ++i)
        if (!saveRecordFromBytes(bytes + i * kSaveRecordSize, records[i])) return false;
    // Starting from `s` keeps what the records do not carry, such as stackText and the LAST X
    // values; these are not rebuilt from the loaded stack here.
    CalculatorState loaded = s;
    if (!readSettings(records, loaded)) return false;
    storeValues(records, loaded);
    s = loaded;
    return true;
}

}  // namespace talmorix
