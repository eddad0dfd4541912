// The save file: its byte layout, every check a file must pass, the
// case-insensitive name, and a write that fails at any step leaving the old
// file as it was.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "save_file/save_file.h"
#include "save_file/save_layout.h"
#include "app/start_up.h"
#include "system/file_service.h"
#include "sexagesimal_text.h"
#include "state/calculator_state.h"

namespace talmorix {
namespace {

using testing::sex;
using Bytes = std::vector<uint8_t>;

// Drives writeSaveFile and loadSaveFile on real files and compares both the bytes on disk and the
// global `state`. Tests of the reader start from a valid image made by fileOf, change one part of
// it with setText, setPlace, setDecimal or a direct byte edit, write it and load it. `state` and
// the installed file service are shared by the whole program, so the fixture resets both, and it
// changes the working directory so that the relative names used here land in a fresh one. The
// failure test wraps the real service in functions that count steps in stepCount and fail the one
// numbered failAt; both must be set before each save.
constexpr std::size_t kRecord = kSaveRecordSize;
constexpr std::size_t kTextA = kTextAOffset;
constexpr std::size_t kTextB = kTextBOffset;

// ---- Helpers ----------------------------------------------------------------

std::set<std::string> directoryNames() {
    // Directory iteration has no defined order, so the names go into a set. Comparing the whole
    // set also catches a temporary or .bad file that should not be there.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
}

Bytes readBytes(const std::string& name) {
    // A file that cannot be opened gives an empty vector, not an error, so a caller that indexes
    // the result has to check its size first.
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& name, const Bytes& bytes) {
    // Truncation matters when a shorter image replaces a longer one: without it the old tail would
    // stay and the "one byte short" case would have its full length.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes fileOf(const CalculatorState& s) {
    // The buffer has its full size before the call because saveBytesFromState gets only a pointer
    // and no length. No file is involved, so this gives the expected image independently of the
    // writing path.
    Bytes bytes(kSaveFileSize);
    saveBytesFromState(s, bytes.data());
    return bytes;
}

// Overwrites one text field in place: a length byte, then the characters, with the rest zeroed so
// that nothing of the old text remains. The text may have at most kTextFieldSize - 1 characters; a
// longer one would run into the next field, which is why the over-long lengths are tested by
// setting the length byte alone.
void setText(Bytes& file, int record, std::size_t field, std::string_view text) {
    uint8_t* at = file.data() + record * kRecord + field;
    std::memset(at, 0, kTextFieldSize);
    at[0] = static_cast<uint8_t>(text.size());
    std::memcpy(at + 1, text.data(), text.size());
}

// Places are 16-bit, low byte first, after the sign byte. Place -1 lies at 1 + 2 × (-1 + 4) = 7
// and place 15 at 1 + 2 × 19 = 39 within the sexagesimal part. The value is not checked, so that
// tests can store 60, -1 or a mark.
void setPlace(Bytes& file, int record, int place, int16_t value) {
    uint8_t* at = file.data() + record * kRecord + kSexagesimalOffset + 1 + 2 * (place - kFirstPlace);
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void setDecimal(Bytes& file, int record, DecimalValue v) { encodeExtended(v, file.data() + record * kRecord + kDecimalOffset); }

// `n` must be a single digit, since it is added to '0'. The 17 characters built here are padded
// with the filler to the full capacity, and the different fillers keep a sexagesimal description
// from passing for the decimal one of the same field.
std::string descriptionOf(int n, char filler) {
    std::string text = "Almagest VI.";
    text += static_cast<char>('0' + n);
    text += " \xF8 \x82";  // ° and é in the PC code page
    text.resize(DisplayText::kCapacity, filler);
    return text;
}

// Every saved field away from its default, both signs, both number systems,
// descriptions of the full 55 characters.
CalculatorState fullState(Mode mode) {
    CalculatorState s;
    s.mode = mode;
    // Each setting differs from the value a fresh CalculatorState would give, so a field that is
    // skipped on saving or loading shows up as a difference. The radius 9999 fills all four
    // characters of its text.
    s.memoryTop = 7;
    s.angleUnit = AngleUnit::radians;
    s.radius = 9999;
    s.helpMenu = HelpMenu::various;
    s.displayLayout = DisplayLayout::memory;
    const char* stack[kStackSize] = {"-59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59", "1;30",
                                     "-0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", "6,0;8,29,44"};
    // Edge values for the 80-bit format: 18 nines need more precision than a double has, 1/3 has
    // no exact binary form, and 1e-4000 is far below the range of a double. A detour through
    // double anywhere would change them.
    const DecimalValue decimals[kStackSize] = {-999999999999999999.0L, 1.0L / 3.0L, -1e-4000L, 0.0L};
    for (int k = 0; k < kStackSize; ++k) {
        s.sexagesimalStack[k] = sex(stack[k]);
        s.decimalStack[k] = decimals[k];
    }
    for (int n = 0; n < kMemoryCount; ++n) {
        // Every field gets its own value, so swapped fields are noticed. Field 3, for example,
        // holds -3,18;56 and -3.125 × 10^17. With n up to 9 the places stay below 60 and the
        // decimals below 10^18, the largest magnitude a file may hold.
        s.sexagesimalMemory[n] = sex((n % 2 ? "-" : "") + std::to_string(n) + "," + std::to_string(n * 6) + ";" + std::to_string(59 - n));
        s.decimalMemory[n] = (n % 2 ? -1.0L : 1.0L) * (n + 0.125L) * 1e17L;
        s.sexagesimalDescription[n] = makeDisplayText(descriptionOf(n, 's'));
        // One empty description among the full ones checks that a length of 0 comes back as an
        // empty text.
        s.decimalDescription[n] = makeDisplayText(n == 3 ? std::string() : descriptionOf(n, 'd'));
    }
    return s;
}

// Compares the encoded bytes because == treats 0 and -0 as equal, and comparing the memory of two
// long doubles could also compare padding bytes that hold no value.
bool sameBits(DecimalValue a, DecimalValue b) {
    uint8_t x[kExtendedSize];
    uint8_t y[kExtendedSize];
    encodeExtended(a, x);
    encodeExtended(b, y);
    return std::memcmp(x, y, kExtendedSize) == 0;
}

// sexEqual ignores the sign, so the sign is compared here separately, with every place after it.
bool sameNumber(const SexagesimalNumber& a, const SexagesimalNumber& b) {
    return a.sign == b.sign && std::memcmp(a.digits, b.digits, sizeof a.digits) == 0;
}

// Covers only what the file stores. A field such as lastSexagesimalMode is outside this comparison
// and needs its own check.
void expectSavedFieldsEqual(const CalculatorState& got, const CalculatorState& want) {
    EXPECT_EQ(got.mode, want.mode);
    EXPECT_EQ(got.memoryTop, want.memoryTop);
    EXPECT_EQ(got.angleUnit, want.angleUnit);
    EXPECT_EQ(got.radius, want.radius);
    EXPECT_EQ(got.helpMenu, want.helpMenu);
    EXPECT_EQ(got.displayLayout, want.displayLayout);
    for (int k = 0; k < kStackSize; ++k) {
        EXPECT_TRUE(sameNumber(got.sexagesimalStack[k], want.sexagesimalStack[k])) << "sexagesimal register " << k;
        EXPECT_TRUE(sameBits(got.decimalStack[k], want.decimalStack[k])) << "decimal register " << k;
    }
    for (int n = 0; n < kMemoryCount; ++n) {
        EXPECT_TRUE(sameNumber(got.sexagesimalMemory[n], want.sexagesimalMemory[n])) << "sexagesimal field " << n;
        EXPECT_TRUE(sameBits(got.decimalMemory[n], want.decimalMemory[n])) << "decimal field " << n;
        EXPECT_EQ(got.sexagesimalDescription[n].view(), want.sexagesimalDescription[n].view()) << "field " << n;
        EXPECT_EQ(got.decimalDescription[n].view(), want.decimalDescription[n].view()) << "field " << n;
    }
}

// Saves the state: the reason it gave when it failed, or "".
std::string saveReason() {
    // writeSaveFile saves the global `state`, so the caller must fill that first.
    std::string whyNot;
    return writeSaveFile(whyNot) ? std::string() : whyNot;
}

// Each test runs in a fresh directory of its own, on the real file service
// unless it installs another.
class SaveFile : public ::testing::Test {
  protected:
    std::filesystem::path previous;
    std::filesystem::path directory;

    void SetUp() override {
        previous = std::filesystem::current_path();
        // mkdtemp replaces the six X characters in the buffer it is given, so `pattern` holds the
        // real directory name afterwards and has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "talmorix-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        std::filesystem::current_path(directory);
        setFileService(posixFileService());
        state = CalculatorState{};
    }
    void TearDown() override {
        // The service is put back even after a test that failed early, so that an injected failure
        // cannot reach the next test.
        setFileService(posixFileService());
        // The working directory is left before it is removed; otherwise the process would stay in
        // a directory that no longer exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
};

// ---- Round trip and layout --------------------------------------------------

TEST_F(SaveFile, EverySavedFieldComesBackInEachMode) {
    for (Mode mode : {Mode::greek, Mode::chinese, Mode::sexagesimal, Mode::zodiacal, Mode::decimal}) {
        SCOPED_TRACE(modeLetter(mode));
        const CalculatorState saved = fullState(mode);
        state = saved;
        EXPECT_EQ(saveReason(), "");
        // The reset makes sure the values compared below come from the file and were not simply
        // left in memory by the save.
        state = CalculatorState{};
        ASSERT_TRUE(loadSaveFile());
        expectSavedFieldsEqual(state, saved);
        // The first round creates the file and the later ones replace it, so exactly one name may
        // exist after each.
        EXPECT_EQ(directoryNames(), std::set<std::string>{"save.qv"});
    }
}

// Built byte by byte from the layout, so that no change of the code can move
// a field unnoticed.
TEST_F(SaveFile, KnownStateHasExactlyTheseBytes) {
    state.mode = Mode::decimal;
    state.memoryTop = 7;
    state.angleUnit = AngleUnit::radians;
    state.radius = 60;
    state.helpMenu = HelpMenu::various;
    state.displayLayout = DisplayLayout::memory;
    state.sexagesimalStack[0] = sex("-1;30");
    state.decimalStack[1] = -2.5L;
    state.sexagesimalMemory[9] = sex("1,2;0,0,0,0,0,0,0,0,0,0,0,0,0,0,59");
    state.decimalMemory[0] = 1.0L;
    state.sexagesimalDescription[2] = makeDisplayText("Sun \xF8");
    state.decimalDescription[2] = makeDisplayText("Moon");
    EXPECT_EQ(saveReason(), "");

    Bytes want(kSaveFileSize, 0);
    // The record size is written as the number 163 and not as kRecord: an expected image computed
    // from the constants under test would move along with them. Bytes not set below must be 0 in
    // the file too.
    auto at = [&](std::size_t record, std::size_t offset) -> uint8_t& { return want[record * 163 + offset]; };
    // Record 0: X = -1;30 (sign, place 0 = 1, place 1 = 30), mode "D", memoryTop "7".
    at(0, 0) = 1;
    at(0, 9) = 1;
    at(0, 11) = 30;
    at(0, 51) = 1;
    at(0, 52) = 'D';
    at(0, 107) = 1;
    at(0, 108) = '7';
    // Record 1: Y = -2.5 (1.25 × 2^1, sign bit set), angle unit "1", radius "  60".
    at(1, 48) = 0xA0;
    // The exponent is stored with a bias of 16383, so 2^1 gives 16384 = 0x4000; with the sign bit
    // this is 0xC000, whose low byte at offset 49 stays 0. The leading mantissa byte 0xA0 is 1.25
    // × 128.
    at(1, 50) = 0xC0;
    at(1, 51) = 1;
    at(1, 52) = '1';
    // The radius text is right-aligned in four characters, so its length is 4 although 60 has only
    // two digits.
    at(1, 107) = 4;
    for (int i = 0; i < 4; ++i) at(1, 108 + i) = "  60"[i];
    // Records 2 and 3: help menu "3", layout "1", text B empty.
    at(2, 51) = 1;
    at(2, 52) = '3';
    at(3, 51) = 1;
    at(3, 52) = '1';
    // Record 4, field 0: decimal 1.0.
    at(4, 48) = 0x80;
    at(4, 49) = 0xFF;
    at(4, 50) = 0x3F;
    // Record 6, field 2: the two descriptions.
    at(6, 51) = 5;
    for (int i = 0; i < 5; ++i) at(6, 52 + i) = static_cast<uint8_t>("Sun \xF8"[i]);
    at(6, 107) = 4;
    for (int i = 0; i < 4; ++i) at(6, 108 + i) = static_cast<uint8_t>("Moon"[i]);
    // Record 13, field 9: 1,2;0,...,59 (place -1 = 1, place 0 = 2, place 15 = 59).
    at(13, 7) = 1;
    at(13, 9) = 2;
    at(13, 39) = 59;

    const Bytes got = readBytes("save.qv");
    // Stops here if the length is wrong, since the loop below would read past the end of a shorter
    // file.
    ASSERT_EQ(got.size(), kSaveFileSize);
    for (std::size_t i = 0; i < kSaveFileSize; ++i)
        EXPECT_EQ(got[i], want[i]) << "record " << i / 163 << ", offset " << i % 163;

    // A radius written with its blanks reads back, as does an angle unit of 0.
    const CalculatorState saved = state;
    state = CalculatorState{};
    ASSERT_TRUE(loadSaveFile());
    expectSavedFieldsEqual(state, saved);
}

// ---- What a file must pass --------------------------------------------------

struct FileCase {
    // The changes are lambdas without captures, so they convert to plain function pointers and can
    // work only on the image passed to them.
    const char* name;
    void (*change)(Bytes& file);
};

TEST_F(SaveFile, EveryFaultRejectsTheWholeFile) {
    // Proves that the unchanged image loads. Without this, a fault in the common base would make
    // every rejection below succeed for the wrong reason.
    writeBytes("SAVE.QV", fileOf(fullState(Mode::sexagesimal)));
    ASSERT_TRUE(loadSaveFile()) << "the file every case changes is valid";
    const FileCase cases[] = {
        {"thirteen records", [](Bytes& f) { f.resize(13 * kRecord); }},
        {"one byte short", [](Bytes& f) { f.pop_back(); }},
        {"empty file", [](Bytes& f) { f.clear(); }},
        {"radius 0", [](Bytes& f) { setText(f, 1, kTextB, "   0"); }},
        {"radius 10000", [](Bytes& f) { setText(f, 1, kTextB, "10000"); }},
        {"radius -1", [](Bytes& f) { setText(f, 1, kTextB, "  -1"); }},
        {"radius empty", [](Bytes& f) { setText(f, 1, kTextB, ""); }},
        {"radius with a trailing blank", [](Bytes& f) { setText(f, 1, kTextB, " 12 "); }},
        {"radius of blanks only", [](Bytes& f) { setText(f, 1, kTextB, "    "); }},
        {"radius of a sign only", [](Bytes& f) { setText(f, 1, kTextB, "   +"); }},
        {"radius of digits beyond any int", [](Bytes& f) { setText(f, 1, kTextB, "99999999999999999999"); }},
        {"lower-case mode", [](Bytes& f) { setText(f, 0, kTextA, "g"); }},
        {"mode letter X", [](Bytes& f) { setText(f, 0, kTextA, "X"); }},
        {"no mode character", [](Bytes& f) { setText(f, 0, kTextA, ""); }},
        {"memory window at 10", [](Bytes& f) { setText(f, 0, kTextB, "10"); }},
        {"memory window empty", [](Bytes& f) { setText(f, 0, kTextB, ""); }},
        {"memory window with two signs", [](Bytes& f) { setText(f, 0, kTextB, "+-0"); }},
        {"angle unit 2", [](Bytes& f) { setText(f, 1, kTextA, "2"); }},
        {"help menu 4", [](Bytes& f) { setText(f, 2, kTextA, "4"); }},
        {"help menu empty", [](Bytes& f) { setText(f, 2, kTextA, ""); }},
        {"layout 2", [](Bytes& f) { setText(f, 3, kTextA, "2"); }},
        {"layout letter", [](Bytes& f) { setText(f, 3, kTextA, "x"); }},
        {"place 60", [](Bytes& f) { setPlace(f, 2, 3, 60); }},
        {"place -1", [](Bytes& f) { setPlace(f, 12, 15, -1); }},
        {"overflow mark in place -4", [](Bytes& f) { setPlace(f, 0, kFirstPlace, kOverflowMark); }},
        {"division mark in place -4", [](Bytes& f) { setPlace(f, 5, kFirstPlace, kDivisionByZeroMark); }},
        {"decimal NaN", [](Bytes& f) { setDecimal(f, 1, std::numeric_limits<DecimalValue>::quiet_NaN()); }},
        {"decimal infinity", [](Bytes& f) { setDecimal(f, 7, -std::numeric_limits<DecimalValue>::infinity()); }},
        {"decimal just above 10^18", [](Bytes& f) { setDecimal(f, 13, std::nextafter(1e18L, 2e18L)); }},
        {"decimal just below -10^18", [](Bytes& f) { setDecimal(f, 3, std::nextafter(-1e18L, -2e18L)); }},
        {"decimal without its integer bit",
         [](Bytes& f) {
             // Only the top mantissa byte and the exponent are replaced. On x87 hardware such an
             // encoding is an invalid operand, so it has to be recognised from its bits and not by
             // comparing the loaded value with a limit.
             f[4 * kRecord + kDecimalOffset + 7] = 0x40;  // an unnormal: exponent of 1.0, integer bit clear
             f[4 * kRecord + kDecimalOffset + 8] = 0xFF;
             f[4 * kRecord + kDecimalOffset + 9] = 0x3F;
         }},
        {"description length 56", [](Bytes& f) { f[9 * kRecord + kTextA] = 56; }},
        {"setting length 255", [](Bytes& f) { f[2 * kRecord + kTextB] = 255; }},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh image for each case, so that a rejection can come only from the one change made
        // to it.
        Bytes file = fileOf(fullState(Mode::sexagesimal));
        c.change(file);
        writeBytes("SAVE.QV", file);
        state = CalculatorState{};
        // 42 is neither the default nor the 9999 in the file, and X in the file is nonzero. Either
        // check below would therefore notice a loader that stores some fields before it has
        // checked them all.
        state.radius = 42;  // a rejected file leaves what was there
        EXPECT_FALSE(loadSaveFile());
        EXPECT_EQ(state.radius, 42);
        EXPECT_TRUE(sexIsZero(state.sexagesimalStack[0]));
    }
}

// `holds` names the field the loose form affects and the value it must give; a loader that
// accepted the file but ignored the text would keep another value.
struct AcceptedCase {
    const char* name;
    void (*change)(Bytes& file);
    bool (*holds)(const CalculatorState& s);
};

TEST_F(SaveFile, LooseButValidFormsAreAccepted) {
    const AcceptedCase cases[] = {
        {"empty layout text is layout 0", [](Bytes& f) { setText(f, 3, kTextA, ""); },
         [](const CalculatorState& s) { return s.displayLayout == DisplayLayout::fullStack; }},
        {"signs and leading zeros",
         [](Bytes& f) {
             // The radius text has a leading blank, a sign and leading zeros, and must read as 60.
             // The minus of "-0" is harmless because the value is still 0; the image held 9999 and
             // 7 before.
             setText(f, 1, kTextB, " +0060");
             setText(f, 0, kTextB, "-0");
         },
         [](const CalculatorState& s) { return s.radius == 60 && s.memoryTop == 0; }},
        {"radius 9999 without blanks", [](Bytes& f) { setText(f, 1, kTextB, "9999"); },
         [](const CalculatorState& s) { return s.radius == 9999; }},
        {"more after the mode letter", [](Bytes& f) { setText(f, 0, kTextA, "Zodiac"); },
         [](const CalculatorState& s) { return s.mode == Mode::zodiacal; }},
        {"bytes after the 14th record", [](Bytes& f) { f.insert(f.end(), 500, 0xFF); },
         [](const CalculatorState& s) { return s.radius == 9999 && s.mode == Mode::greek; }},
        // 5 × 10^17 ÷ 0.5 and the reciprocal of 10^-18 give exactly 10^18.
        {"decimal of exactly 10^18 and -10^18",
         [](Bytes& f) {
             // The limit itself is allowed. The next long double above it, 10^18 + 1/16, is the
             // value the rejection test uses, so the two tests together fix the boundary exactly.
             setDecimal(f, 0, 1e18L);
             setDecimal(f, 13, -1e18L);
         },
         [](const CalculatorState& s) { return s.decimalStack[0] == 1e18L && s.decimalMemory[9] == -1e18L; }},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = fileOf(fullState(Mode::greek));
        c.change(file);
        writeBytes("SAVE.QV", file);
        state = CalculatorState{};
        EXPECT_TRUE(loadSaveFile());
        EXPECT_TRUE(c.holds(state));
    }
}

TEST_F(SaveFile, LoadedNumbersAreInNormalForm) {
    Bytes file = fileOf(CalculatorState{});
    file[0 * kRecord] = 7;       // X = 0 with a sign: positive zero
    file[1 * kRecord] = 0xFF;    // Y = -1: any nonzero sign is negative, held as 1
    // Place 0 set to 1 makes the number nonzero, so its sign byte 0xFF counts. Record 0 has no
    // nonzero place and must lose its sign.
    setPlace(file, 1, 0, 1);
    file[5 * kRecord] = 1;       // memory field 1 = -0;0,...,1
    setPlace(file, 5, kLastPlace, 1);
    writeBytes("SAVE.QV", file);
    ASSERT_TRUE(loadSaveFile());
    EXPECT_EQ(state.sexagesimalStack[0].sign, 0);
    EXPECT_EQ(state.sexagesimalStack[1].sign, 1);
    EXPECT_EQ(state.sexagesimalMemory[1].sign, 1);
    for (const SexagesimalNumber& x : state.sexagesimalStack) EXPECT_TRUE(sexIsNormal(x));
}

// A rejected file, even one whose stacks were valid, leaves no trace: the
// start-up gives every field its default.
TEST_F(SaveFile, BadModeAfterValidStacksStartsFromTheDefaults) {
    Bytes file = fileOf(fullState(Mode::greek));
    setText(file, 0, kTextA, "g");
    writeBytes("SAVE.QV", file);
    // Fills `state` with values that are not defaults, so the comparison below holds only if the
    // start-up resets every saved field after the rejection.
    state = fullState(Mode::chinese);
    initialiseState(StartOptions{true, true});
    expectSavedFieldsEqual(state, CalculatorState{});
}

TEST_F(SaveFile, WithoutFileAccessNothingIsRead) {
    writeBytes("SAVE.QV", fileOf(fullState(Mode::decimal)));
    // The file is valid and holds decimal mode, so greek here shows that it was not read. The
    // second start, which differs only in the first option, shows that it could have been.
    initialiseState(StartOptions{false, true});
    EXPECT_EQ(state.mode, Mode::greek);
    initialiseState(StartOptions{true, true});
    EXPECT_EQ(state.mode, Mode::decimal);
    // Decimal mode is not a sexagesimal mode, so loading it leaves the remembered one at its
    // default.
    EXPECT_EQ(state.lastSexagesimalMode, Mode::greek);
}

// ---- One file whatever the case of its name ----------------------------------

TEST_F(SaveFile, TheFileFoundIsTheOneReplaced) {
    // `read` is the name the load must pick and the save must replace; with nothing present it is
    // the name the save creates. The cases with two names need a file system that distinguishes
    // case.
    struct NameCase {
        std::vector<std::string> present;
        std::string read;
    };
    const NameCase cases[] = {
        {{}, "save.qv"},
        {{"SAVE.QV"}, "SAVE.QV"},
        {{"Save.Qv"}, "Save.Qv"},
        {{"save.qv"}, "save.qv"},
        {{"save.qv", "SAVE.QV"}, "SAVE.QV"},  // the name asked for first
        {{"save.qV", "sAVE.QV"}, "sAVE.QV"},  // then the first in byte order
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.read);
        // Each case begins with an empty directory, because a name left from the case before would
        // take part in the search.
        for (const auto& name : directoryNames()) std::filesystem::remove(name);
        for (const std::string& name : c.present) writeBytes(name, fileOf(fullState(Mode::zodiacal)));
        const bool any = !c.present.empty();
        EXPECT_EQ(loadSaveFile(), any);
        state = fullState(Mode::chinese);
        EXPECT_EQ(saveReason(), "");
        // The save may add one name only when there was no file. In byte order sAVE.QV comes
        // before save.qV because 'A' is 0x41 and 'a' is 0x61.
        std::set<std::string> names(c.present.begin(), c.present.end());
        names.insert(c.read);
        EXPECT_EQ(directoryNames(), names);
        EXPECT_EQ(readBytes(c.read), fileOf(fullState(Mode::chinese)));
        for (const std::string& name : c.present)
            if (name != c.read) {
                // Another spelling that was present but not chosen must keep its old content, not
                // merely its name.
                EXPECT_EQ(readBytes(name), fileOf(fullState(Mode::zodiacal))) << name;
            }
    }
}

TEST_F(SaveFile, ReplacedFileKeepsItsPermissions) {
    writeBytes("save.qv", fileOf(CalculatorState{}));
    // Mode 0600 is narrower than what a newly created file commonly gets, so a replacement that
    // took default permissions would be noticed.
    std::filesystem::permissions("save.qv", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(saveReason(), "");
    EXPECT_EQ(std::filesystem::status("save.qv").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Only the permission bits carry over: the new file of a link to a
// set-user-ID, set-group-ID file is no such file.
TEST_F(SaveFile, ReplacedFileTakesNoSetIdBits) {
    writeBytes("elsewhere", fileOf(CalculatorState{}));
    // 06755 is 0755 with the set-user-ID and set-group-ID bits. Both chmod and the status call
    // below follow links, so a save that wrote through the link would still show these bits.
    ASSERT_EQ(chmod("elsewhere", 06755), 0);
    std::filesystem::create_symlink("elsewhere", "save.qv");
    state = fullState(Mode::greek);
    EXPECT_EQ(saveReason(), "");
    EXPECT_EQ(readBytes("save.qv"), fileOf(fullState(Mode::greek)));
    // Compared without a mask, unlike the test above, because the bits that must be gone lie
    // outside perms::all.
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status("save.qv").permissions()), 0755u);
}

// A file the user made read-only is not replaced: the save fails as a
// failed write does (by its mode alone, so for the superuser as well).
TEST_F(SaveFile, AReadOnlyFileIsNotReplaced) {
    const Bytes old = fileOf(fullState(Mode::zodiacal));
    writeBytes("SAVE.QV", old);
    ASSERT_EQ(chmod("SAVE.QV", 0444), 0);
    state = fullState(Mode::decimal);
    // The message gives the name as found in the directory, here in upper case. The comparisons
    // after it check that the refusal left neither a changed file nor a temporary one.
    EXPECT_EQ(saveReason(), "SAVE.QV is read-only");
    EXPECT_EQ(readBytes("SAVE.QV"), old);
    EXPECT_EQ(directoryNames(), std::set<std::string>{"SAVE.QV"});
}

// A file loading rejects still holds what the user made: the save keeps it
// as <name>.bad (replacing an older one) before the new file takes its name.
TEST_F(SaveFile, ARejectedFileIsKeptAsideBeforeItIsReplaced) {
    // Record 6 is memory field 2, 2,12;57, and offset 3 is the low byte of its place -3. Flipping
    // bit 0x40 there turns 0 into 64, above the largest digit 59, so the load rejects the file.
    const FileCase cases[] = {
        {"one bit flipped", [](Bytes& f) { f[6 * kRecord + kSexagesimalOffset + 3] ^= 0x40; }},
        {"cut short", [](Bytes& f) { f.resize(kSaveFileSize / 2); }},
        {"empty", [](Bytes& f) { f.clear(); }},
    };
    for (const FileCase& c : cases) {
        for (const char* name : {"save.qv", "SAVE.QV"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + name);
            for (const auto& old : directoryNames()) std::filesystem::remove(old);
            Bytes damaged = fileOf(fullState(Mode::sexagesimal));
            c.change(damaged);
            writeBytes(name, damaged);
            // An older .bad file with other content is already there, so the comparison with
            // `damaged` proves that it was replaced.
            writeBytes(std::string(name) + ".bad", {1, 2, 3});
            EXPECT_FALSE(loadSaveFile());
            state = fullState(Mode::chinese);
            EXPECT_EQ(saveReason(), "");
            EXPECT_EQ(directoryNames(), (std::set<std::string>{name, std::string(name) + ".bad"}));
            EXPECT_EQ(readBytes(std::string(name) + ".bad"), damaged);
            EXPECT_EQ(readBytes(name), fileOf(fullState(Mode::chinese)));
        }
    }
    // Once replaced by a good file, the next save keeps nothing aside.
    std::filesystem::remove("SAVE.QV.bad");
    // The last round left a good SAVE.QV. Its .bad file was removed first, so one seen now could
    // come only from this save.
    EXPECT_EQ(saveReason(), "");
    EXPECT_EQ(directoryNames(), std::set<std::string>{"SAVE.QV"});
}

// A process id that is surely gone: a child that has ended and been waited for.
pid_t endedProcess() {
    const pid_t child = fork();
    // _exit skips the exit handlers and the flushing of stdio buffers, which the child shares as
    // copies; with exit, test output could appear twice. The wait that follows is needed because
    // an ended child keeps its process id until it is collected.
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// Saves killed half way leave their temporary files; the next save removes
// those whose process is gone, and nothing else.
TEST_F(SaveFile, LeftoversOfKilledSavesAreRemoved) {
    const std::string gone = std::to_string(endedProcess());
    // The parent of the test process serves as a process that is still running.
    const std::string alive = std::to_string(getppid());
    const std::set<std::string> leftovers = {"save.qv." + gone + ".0.tmp", "save.qv." + gone + ".17.tmp",
                                             "SAVE.QV." + gone + ".1.tmp"};
    // Near misses of the form name.pid.number.tmp that must survive: a living process, a letter
    // before the id, something after .tmp, another base name, and no number.
    const std::set<std::string> others = {"save.qv." + alive + ".0.tmp", "save.qv.x" + gone + ".0.tmp",
                                          "save.qv." + gone + ".0.tmp.keep", "notes.qv." + gone + ".0.tmp",
                                          "save.qv." + gone + ".tmp"};
    for (const auto& name : leftovers) writeBytes(name, {0});
    for (const auto& name : others) writeBytes(name, {0});
    EXPECT_EQ(saveReason(), "");
    std::set<std::string> want = others;
    want.insert("save.qv");
    EXPECT_EQ(directoryNames(), want);
}

// ---- A write that fails at any step ------------------------------------------

// The real service, with step number `failAt` made to fail (the create is
// step 0, the 14 record writes 1-14, then flush, close and replace).
int stepCount = 0;
// -1 matches no step, since the count starts at 0, so the wrapped service then works normally.
int failAt = -1;

// Counts the step whether it fails or not. After the chosen one the count is past failAt, so later
// calls made while cleaning up do not fail as well.
bool stepFails() { return stepCount++ == failAt; }

// Each failure gives errno as the system would: a directory the user may
// not write, a full disk, a file system made read-only.
bool failsWith(int error) {
    if (!stepFails()) return false;
    errno = error;
    return true;
}

// On failure the real create is not called, so no file exists and `name` stays as the caller
// passed it.
int failingCreate(const std::string& target, std::string& name) {
    return failsWith(EACCES) ? -1 : posixFileService().createTemporary(target, name);
}
// A failing write has sent part of its bytes, as a full disk would.
bool failingWrite(int handle, const uint8_t* bytes, std::size_t count) {
    if (!failsWith(ENOSPC)) return posixFileService().write(handle, bytes, count);
    (void)posixFileService().write(handle, bytes, count / 2);
    // Set again because the real write just made may have changed errno, and the message is built
    // from it.
    errno = ENOSPC;
    return false;
}
bool failingFlush(int handle) { return !failsWith(ENOSPC) && posixFileService().flush(handle); }
bool failingClose(int handle) {
    // The descriptor is closed even when this step is to fail; otherwise each failing round would
    // leak one. errno is kept across the real close, so the injected EIO survives it.
    const bool fails = failsWith(EIO);
    const int error = errno;
    const bool closed = posixFileService().close(handle);
    errno = error;
    return closed && !fails;
}
bool failingReplace(const std::string& from, const std::string& to) {
    return !failsWith(EROFS) && posixFileService().replace(from, to);
}

constexpr int kCreateStep = 0;
// With 14 records the writes are steps 1 to 14, the flush is 15, the close 16 and the replace 17.
constexpr int kCloseStep = kSaveRecordCount + 2;
constexpr int kReplaceStep = kSaveRecordCount + 3;

TEST_F(SaveFile, AFailureAtAnyStepLeavesTheOldFileAndNoTemporaryFile) {
    const Bytes old = fileOf(fullState(Mode::zodiacal));
    // Starts as a copy of the real service, so the operations not overridden here, such as any
    // used for cleaning up, keep working.
    FileService failing = posixFileService();
    failing.createTemporary = failingCreate;
    failing.write = failingWrite;
    failing.flush = failingFlush;
    failing.close = failingClose;
    failing.replace = failingReplace;
    setFileService(failing);
    for (int step = kCreateStep; step <= kReplaceStep; ++step) {
        SCOPED_TRACE("failing step " + std::to_string(step));
        // The old file is written anew for each step, so a step that wrongly replaced it cannot
        // spoil the rounds after it.
        writeBytes("SAVE.QV", old);
        stepCount = 0;
        failAt = step;
        state = fullState(Mode::decimal);
        // The reason ends with the system's text for the errno set by the failing step. Writes and
        // the flush share the last message because both fail with ENOSPC.
        const std::string why = step == kCreateStep    ? "cannot create a file beside SAVE.QV: Permission denied"
                                : step == kCloseStep   ? "cannot write SAVE.QV: Input/output error"
                                : step == kReplaceStep ? "cannot replace SAVE.QV: Read-only file system"
                                                       : "cannot write SAVE.QV: No space left on device";
        EXPECT_EQ(saveReason(), why);
        EXPECT_EQ(directoryNames(), std::set<std::string>{"SAVE.QV"});
        EXPECT_EQ(readBytes("SAVE.QV"), old);
    }
    // Without a failure every step runs and the file is replaced.
    stepCount = 0;
    failAt = -1;
    EXPECT_EQ(saveReason(), "");
    // Steps 0 to 17 make 18 calls. A changed number of calls fails here, which is the sign that
    // the step constants no longer match the writer.
    EXPECT_EQ(stepCount, kReplaceStep + 1);
    EXPECT_EQ(readBytes("SAVE.QV"), fileOf(fullState(Mode::decimal)));
}

}  // namespace
}  // namespace talmorix
