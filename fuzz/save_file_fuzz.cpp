// Feeds save files to loadSaveFile through a file service that serves the
// input, and aborts when a rejected file changed the state, or an accepted
// one put a value, text or setting into it that the program cannot hold, or
// does not write back to the same bytes. Then the save at quit runs on an
// in-memory file service: it must write exactly the state's bytes, and keep
// the input aside as .bad exactly when loading rejected it.
//
// Random bytes almost never pass the first check, so a mutator of its own
// starts from whole, valid files and changes their fields (places, signs,
// decimal bit patterns, text lengths, settings texts, the file's length),
// mostly to values a file may hold and sometimes to one just outside.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "save_file/save_file.h"
#include "save_file/save_layout.h"
#include "system/file_service.h"
#include "state/calculator_state.h"

namespace talmorix {
namespace {

constexpr int16_t kLargestRadius = 9999;

// The bytes of the current run, borrowed from the fuzzer and set before loadSaveFile is called.
// The file service functions get no context argument, so readInput reaches the input through these
// two variables.
const uint8_t* input = nullptr;
std::size_t inputSize = 0;

bool findInput(const std::string& name, std::string& found) {
    found = name;
    return true;
}

// Copies at most capacity bytes and returns how many, so a short input looks like a short file. An
// empty input may come with a null pointer, which memcpy must not be given even for a count of 0.
long readInput(const std::string&, uint8_t* buffer, std::size_t capacity) {
    const std::size_t n = inputSize < capacity ? inputSize : capacity;
    if (n > 0) std::memcpy(buffer, input, n);
    return static_cast<long>(n);
}

// Aborting makes the fuzzer keep the input as a crash; the message on stderr tells which rule
// broke.
void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "save_file_fuzz: %s\n", what);
    std::abort();
}

// The limit itself counts as a register value, since typing and rounding can reach exactly 10^18.
// Infinities and NaN fail the isfinite test.
bool isDecimalRegisterValue(DecimalValue v) { return std::isfinite(v) && std::fabs(v) <= kDecimalLimit; }

bool isMode(Mode c) {
    return c == Mode::chinese || c == Mode::decimal || c == Mode::greek || c == Mode::sexagesimal || c == Mode::zodiacal;
}

void requireHoldable(const CalculatorState& s) {
    for (int k = 0; k < kStackSize; ++k) {
        require(sexIsNormal(s.sexagesimalStack[k]), "a sexagesimal register is not in normal form");
        require(isDecimalRegisterValue(s.decimalStack[k]), "a decimal register is not a register value");
    }
    for (int n = 0; n < kMemoryCount; ++n) {
        require(sexIsNormal(s.sexagesimalMemory[n]), "a sexagesimal field is not in normal form");
        require(isDecimalRegisterValue(s.decimalMemory[n]), "a decimal field is not a register value");
        require(s.sexagesimalDescription[n].length <= DisplayText::kCapacity, "a description is too long");
        require(s.decimalDescription[n].length <= DisplayText::kCapacity, "a description is too long");
    }
    require(isMode(s.mode), "the mode is not a mode letter");
    require(s.memoryTop >= 0 && s.memoryTop < kMemoryCount, "memoryTop is out of range");
    require(s.angleUnit == AngleUnit::degrees || s.angleUnit == AngleUnit::radians, "the angle unit is out of range");
    require(s.radius >= 1 && s.radius <= kLargestRadius, "the radius is out of range");
    // This range test relies on HelpMenu::none being the first enumerator and HelpMenu::various
    // the last; a menu added after it needs the bound moved.
    require(s.helpMenu >= HelpMenu::none && s.helpMenu <= HelpMenu::various, "the help menu is out of range");
    require(s.displayLayout == DisplayLayout::fullStack || s.displayLayout == DisplayLayout::memory,
            "the layout is out of range");
}

// A state unlike any default, to see that a rejected file leaves it alone.
CalculatorState sentinel() {
    // The values must themselves be ones a file may hold (radius 77 within 1 to 9999, a place of 7
    // below 60), because the mutator also uses this state to complete short inputs into valid
    // files.
    CalculatorState s;
    s.mode = Mode::zodiacal;
    s.radius = 77;
    s.sexagesimalStack[2].place(0) = 7;
    s.decimalMemory[5] = 5.5L;
    s.decimalDescription[1] = makeDisplayText("sentinel");
    return s;
}

// ---- The save at quit, on an in-memory file system --------------------------

constexpr int kMemoryHandle = 3;
// One record more than a whole file, so that a save writing slightly too much is still recorded
// and then fails the size comparison in requireSavedOver.
constexpr std::size_t kWrittenCapacity = kSaveFileSize + kSaveRecordSize;
constexpr const char* kRejectedSuffix = ".bad";

// What one save did through the functions below. requireSavedOver resets it before the save and
// judges it afterwards.
struct SaveRun {
    uint8_t written[kWrittenCapacity];
    std::size_t writtenCount = 0;
    int replaces = 0;
    bool keptAside = false;   // the old file renamed to <name>.bad
    bool replacedLast = false;  // the temporary file's rename came last
};
SaveRun run;

ExistingFile existingInput(const std::string&) { return ExistingFile::replaceable; }

int createInMemory(const std::string& target, std::string& temporaryName) {
    temporaryName = target + ".tmp";
    run.writtenCount = 0;
    return kMemoryHandle;
}

// Refuses a write that would pass the buffer's end before copying anything; the save then sees a
// failed write.
bool writeInMemory(int handle, const uint8_t* bytes, std::size_t count) {
    require(handle == kMemoryHandle, "a write to a handle never made");
    if (run.writtenCount + count > kWrittenCapacity) return false;
    std::memcpy(run.written + run.writtenCount, bytes, count);
    run.writtenCount += count;
    return true;
}

// Flush, close and remove succeed without leaving a record, so the checks rest on the written
// bytes and the renames.
bool flushInMemory(int) { return true; }
bool closeInMemory(int) { return true; }
bool removeInMemory(const std::string&) { return true; }

// The size is compared first because the subtraction would wrap around for a text shorter than its
// ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// No file is moved; the names alone are noted. replacedLast is overwritten by every call and so
// describes the final rename. For a rejected file, a rename to .bad gives replaces 1 and
// replacedLast false, then the one from .tmp gives 2 and true.
bool replaceInMemory(const std::string& from, const std::string& to) {
    ++run.replaces;
    run.replacedLast = endsWith(from, ".tmp");
    if (endsWith(to, kRejectedSuffix)) run.keptAside = true;
    return true;
}

// Starts from the POSIX service so that members not replaced here still have a function, then
// sends the reading of the input and the writing of the save to memory.
FileService inputService() {
    FileService served = posixFileService();
    served.findIgnoringCase = findInput;
    served.readStart = readInput;
    served.existing = existingInput;
    served.createTemporary = createInMemory;
    served.write = writeInMemory;
    served.flush = flushInMemory;
    served.close = closeInMemory;
    served.replace = replaceInMemory;
    served.remove = removeInMemory;
    return served;
}

// Must follow a loadSaveFile call on the same input, since that call's verdict decides whether the
// old file is kept aside. inputWasValid is that verdict.
void requireSavedOver(bool inputWasValid) {
    run = SaveRun{};
    std::string whyNot;
    require(writeSaveFile(whyNot), "the save failed");
    uint8_t want[kSaveFileSize];
    saveBytesFromState(state, want);
    // The count is tested before the bytes, so the comparison covers a buffer that this save has
    // filled completely.
    require(run.writtenCount == kSaveFileSize && std::memcmp(run.written, want, kSaveFileSize) == 0,
            "the save did not write the state's bytes");
    require(run.replacedLast, "the new file did not take the save file's name last");
    // The two flags must be opposites: a valid input with no .bad rename passes, and so does a
    // rejected one with it.
    require(run.keptAside != inputWasValid, "a rejected file was not kept aside, or a valid one was");
    require(run.replaces == (inputWasValid ? 1 : 2), "the save renamed more than it should");
}

// ---- The mutator ---------------------------------------------------------------

using Random = std::minstd_rand;

// Gives 0 to n - 1 for a positive n. All choices draw from the one generator, so the same seed and
// input repeat the same mutation; adding or reordering draws changes what a seed produces.
int below(Random& random, int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
bool oneIn(Random& random, int n) { return below(random, n) == 0; }

template <typename T, std::size_t N>
const T& anyOf(Random& random, const T (&choices)[N]) {
    return choices[below(random, static_cast<int>(N))];
}

uint8_t* recordAt(uint8_t* file, int record) { return file + record * kSaveRecordSize; }

// The sign byte comes first, then two bytes for each place, low byte first, so kFirstPlace starts
// at offset 1 and the next place at 3. The value is made unsigned before the shift: -1 is stored
// as FF FF and 0x100 as 00 01.
void putPlace(uint8_t* record, int place, int16_t value) {
    uint8_t* at = record + kSexagesimalOffset + 1 + 2 * (place - kFirstPlace);
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
}

// Clears the field first so that no characters of a longer earlier text remain behind the new one.
void putText(uint8_t* field, const std::string& text) {
    std::memset(field, 0, kTextFieldSize);
    field[0] = static_cast<uint8_t>(text.size());
    std::memcpy(field + 1, text.data(), std::min<std::size_t>(text.size(), kTextFieldSize - 1));
}

// One time in eight the value comes from the odd list. Otherwise half the draws give 0 or 59, the
// ends of the normal range, and half give anything from 0 to 59.
void mutatePlace(Random& random, uint8_t* record) {
    static const int16_t kOddPlaces[] = {60, -1, kOverflowMark, kDivisionByZeroMark, 0x7FFF, -0x8000, 0x100};
    const int place = kFirstPlace + below(random, kPlaceCount);
    const int16_t value = oneIn(random, 8) ? anyOf(random, kOddPlaces)
                                           : static_cast<int16_t>(oneIn(random, 2) ? 59 * below(random, 2) : below(random, 60));
    putPlace(record, place, value);
}

// Normal form knows the signs 0 and 1, and 1 not on a zero number, so even the valid byte 1 can
// make a record that breaks it.
void mutateSign(Random& random, uint8_t* record) {
    static const uint8_t kSigns[] = {0, 1, 0x80, 0xFF, 7};
    record[kSexagesimalOffset] = anyOf(random, kSigns);
}

// Values at and around the limits a register holds, other magnitudes, and
// bit patterns no computation makes.
void mutateDecimal(Random& random, uint8_t* record) {
    uint8_t* at = record + kDecimalOffset;
    const DecimalValue kValues[] = {0.0L,
                                    -0.0L,
                                    1e18L,
                                    -1e18L,
                                    std::nextafter(1e18L, 2e18L),
                                    std::nextafter(1e18L, 0.0L),
                                    999999999999999999.0L,
                                    1.0L / 3.0L,
                                    1e-4000L,
                                    std::numeric_limits<DecimalValue>::denorm_min(),
                                    std::numeric_limits<DecimalValue>::max(),
                                    std::numeric_limits<DecimalValue>::infinity(),
                                    std::numeric_limits<DecimalValue>::quiet_NaN()};
    switch (below(random, 4)) {
        case 0:
            // The factor -1 also gives the values listed with one sign, such as infinity and the
            // smallest denormal, their opposites.
            encodeExtended((oneIn(random, 2) ? 1 : -1) * anyOf(random, kValues), at);
            break;
        case 1: {  // a random value of a random magnitude
            // The quotient lies above 0 and at most 1, and the exponent runs from -70 to 69.
            // Results reach up to 2^69, about 5.9e20, so some pass the limit of 10^18 and most
            // stay below it.
            const DecimalValue v = std::ldexp(static_cast<DecimalValue>(random()) / Random::max(), below(random, 140) - 70);
            encodeExtended(oneIn(random, 2) ? v : -v, at);
            break;
        }
        case 2:  // the integer bit alone
            // The two last bytes hold sign and exponent, so this is the top byte of the
            // significand. Flipping its high bit leaves a pattern whose integer bit contradicts
            // its exponent; flipping it again restores the value.
            at[kExtendedSize - 3] ^= 0x80;
            break;
        default: {  // the exponent alone: zero, all ones, or any
            const uint16_t exponent = oneIn(random, 3) ? 0 : oneIn(random, 2) ? 0x7FFF : static_cast<uint16_t>(random() & 0x7FFF);
            at[kExtendedSize - 2] = static_cast<uint8_t>(exponent & 0xFF);
            // Keeps the sign bit, which shares this byte with the upper seven exponent bits. The
            // exponent 0x7FFF is stored as FF 7F under a positive sign.
            at[kExtendedSize - 1] = static_cast<uint8_t>((at[kExtendedSize - 1] & 0x80) | (exponent >> 8));
        }
    }
}

// The settings texts of records 0-3, valid and not.
void mutateSetting(Random& random, uint8_t* file) {
    static const char* const kModes[] = {"C", "D", "G", "S", "Z", "Zodiac", "g", "X", "", " G"};
    static const char* const kNumbers[] = {"0",    "1",     "2",  "3",  "4",    "9",     "10",    "-0",  "+1",
                                           "-1",   "   1",  "  60", "9999", "10000", " +0060", "", " ",  "+",
                                           " 12 ", "1x",    "99999999999999999999", "0009", "-32768"};
    const int record = below(random, kFirstMemoryRecord);
    const bool textA = oneIn(random, 2);
    uint8_t* field = recordAt(file, record) + (textA ? kTextAOffset : kTextBOffset);
    // Text A of record 0 gets a mode text; the other settings fields get number texts, with
    // spaces, signs, leading zeros and values too large among them.
    putText(field, record == 0 && textA ? anyOf(random, kModes) : anyOf(random, kNumbers));
}

// A description of any length and bytes, or a length byte past 55.
void mutateText(Random& random, uint8_t* file) {
    // The record is drawn from the whole file, so a settings text can be struck as well as a
    // description.
    uint8_t* field = recordAt(file, below(random, kSaveRecordCount)) + (oneIn(random, 2) ? kTextAOffset : kTextBOffset);
    if (oneIn(random, 4)) {
        static const uint8_t kLengths[] = {DisplayText::kCapacity, DisplayText::kCapacity + 1, 0x80, 0xFF};
        // Changes the length byte and leaves the characters, so the length alone decides:
        // kCapacity is the last that fits and kCapacity + 1 the first that does not.
        field[0] = anyOf(random, kLengths);
        return;
    }
    const int length = below(random, DisplayText::kCapacity + 1);
    field[0] = static_cast<uint8_t>(length);
    for (int i = 1; i <= DisplayText::kCapacity; ++i) field[i] = i <= length ? static_cast<uint8_t>(random()) : 0;
}

// Returns a new size and leaves the bytes alone. Half the time the file is cut to anything from
// empty to one byte short; otherwise it gets less than one extra record, bounded by maxSize. The
// caller has made sure that maxSize holds a whole file.
std::size_t mutateLength(Random& random, std::size_t maxSize) {
    if (oneIn(random, 2)) return static_cast<std::size_t>(below(random, static_cast<int>(kSaveFileSize)));
    return std::min(maxSize, kSaveFileSize + static_cast<std::size_t>(below(random, kSaveRecordSize)));
}

}  // namespace
}  // namespace talmorix

// Supplied by libFuzzer: its general mutation, made in place, returning the new size.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// libFuzzer calls this in place of its own mutation. It edits data in place, must stay within
// maxSize bytes and returns the new size.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    using namespace talmorix;
    Random random(seed);
    // With less room than a whole file, the completion below would write past the buffer. One time
    // in sixteen the general mutation runs anyway, to reach changes the field mutators do not
    // make.
    if (maxSize < kSaveFileSize || oneIn(random, 16)) return LLVMFuzzerMutate(data, size, maxSize);
    // An input that is no whole file is completed from a valid one.
    if (size < kSaveFileSize) {
        uint8_t valid[kSaveFileSize];
        saveBytesFromState(sentinel(), valid);
        // The input keeps its own bytes and the rest comes from the same offsets of the valid
        // file: an input of 100 bytes keeps bytes 0 to 99.
        std::memcpy(data + size, valid + size, kSaveFileSize - size);
        size = kSaveFileSize;
    }
    const int changes = 1 + below(random, 3);
    for (int i = 0; i < changes; ++i) {
        switch (below(random, 8)) {
            case 0:
            case 1: mutatePlace(random, recordAt(data, below(random, kSaveRecordCount))); break;
            case 2: mutateSign(random, recordAt(data, below(random, kSaveRecordCount))); break;
            case 3:
            case 4: mutateDecimal(random, recordAt(data, below(random, kSaveRecordCount))); break;
            case 5: mutateSetting(random, data); break;
            case 6: mutateText(random, data); break;
            default:
                // Returns at once, because further changes address records of a whole file and the
                // new size may be shorter.
                if (oneIn(random, 4)) return mutateLength(random, maxSize);
                mutateSetting(random, data);
        }
    }
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talmorix;
    setFileService(inputService());
    input = data;
    inputSize = size;

    // Set anew for every input, so that no run depends on the state an earlier one left behind.
    state = sentinel();
    uint8_t before[kSaveFileSize];
    saveBytesFromState(state, before);
    if (!loadSaveFile()) {
        uint8_t after[kSaveFileSize];
        saveBytesFromState(state, after);
        // The states are compared as save bytes, which leaves out any padding inside the struct.
        require(std::memcmp(before, after, kSaveFileSize) == 0, "a rejected file changed the state");
        requireSavedOver(false);
        return 0;
    }
    requireHoldable(state);
    // What was accepted is saved again and read back to the same bytes.
    uint8_t written[kSaveFileSize];
    saveBytesFromState(state, written);
    // Reads back into a separate object, so that the global state stays as loaded for the save in
    // requireSavedOver.
    CalculatorState again;
    require(stateFromSaveBytes(written, kSaveFileSize, again), "a file the program wrote is rejected");
    uint8_t rewritten[kSaveFileSize];
    saveBytesFromState(again, rewritten);
    require(std::memcmp(written, rewritten, kSaveFileSize) == 0, "writing a loaded state again changes it");
    requireSavedOver(true);
    return 0;
}
