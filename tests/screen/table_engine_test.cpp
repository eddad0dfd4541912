// The table engine against the keys typed: for random key programs, an entry
// run headless leaves the calculator exactly as typing the argument, Enter
// and the program leaves it on the screen, texts included; a message there
// is a failed entry here.
#include "table_command/table_engine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "system/key_script.h"
#include "screen/messages.h"
#include "screen_harness.h"
#include "state/calculator_state.h"

namespace talmorix {
namespace {

using screen_test::resetAll;
using screen_test::runLoop;

// Commands a program is made of; every one leaves the loop waiting for the
// next command.
const char* const kVocabulary[] = {
    "ch",  "si",  "co",  "ta",  "asi", "aco", "ach", "ata", "sq",    "sr",    "re",    "rm",   "+",    "-",
    "*",   "/",   "x",   "d",   "u",   "cs",  "m",   "p",   "z",     "cd",    "cr",    "rd",   "<Enter>", " ",
    "rc1", "rc2", "st3", "rc3", "f2\n", "ro1\n", "tr3\n", "ro0\n", "60/", "2;30*", "7\n", "0;0,1+", "90-", "12C*",
};

struct Argument {
    std::string typed;  // in the Greek notation, as the entry line takes it
    SexagesimalNumber value;
};

Argument randomArgument(std::mt19937& random) {
    Argument a;
    const int integer = static_cast<int>(random() % 200);
    std::vector<int> fraction;
    for (int k = static_cast<int>(random() % 4); k > 0; --k) fraction.push_back(static_cast<int>(random() % 60));
    a.typed = std::to_string(integer);
    for (size_t i = 0; i < fraction.size(); ++i) a.typed += (i == 0 ? ";" : ",") + std::to_string(fraction[i]);
    const bool negative = random() % 5 == 0 && (integer != 0 || !fraction.empty());
    if (negative) a.typed += "C";
    a.value = screen_test::sexOf(negative, integer, {});
    for (size_t i = 0; i < fraction.size(); ++i) a.value.place(static_cast<int>(i) + 1) = static_cast<int16_t>(fraction[i]);
    return a;
}

void expectSameSexagesimal(const SexagesimalNumber& a, const SexagesimalNumber& b, const std::string& what) {
    EXPECT_TRUE(sexEqual(a, b) && a.sign == b.sign) << what;
}

// Everything the state holds, but the settings the run does not touch.
void expectSameState(const CalculatorState& engine, const CalculatorState& typed, const std::string& where) {
    EXPECT_EQ(engine.mode, typed.mode) << where;
    EXPECT_EQ(engine.angleUnit, typed.angleUnit) << where;
    EXPECT_EQ(engine.radius, typed.radius) << where;
    for (int k = 0; k < kStackSize; ++k) {
        expectSameSexagesimal(engine.sexagesimalStack[k], typed.sexagesimalStack[k], where + " stack " + std::to_string(k));
        EXPECT_EQ(engine.stackText[k].view(), typed.stackText[k].view()) << where << " text " << k;
        EXPECT_EQ(engine.decimalStack[k], typed.decimalStack[k]) << where;
    }
    for (int k = 0; k < kMemoryCount; ++k)
        expectSameSexagesimal(engine.sexagesimalMemory[k], typed.sexagesimalMemory[k], where + " memory " + std::to_string(k));
}

// One to seven words of the vocabulary, each followed by a blank.
std::string randomProgram(std::mt19937& random) {
    std::string program;
    for (int k = static_cast<int>(1 + random() % 7); k > 0; --k) {
        program += kVocabulary[random() % (sizeof kVocabulary / sizeof kVocabulary[0])];
        program += ' ';
    }
    return program;
}

TableSettings randomSettings(std::mt19937& random) {
    TableSettings s;
    s.mode = random() % 3 == 0 ? Mode::sexagesimal : Mode::greek;
    s.radius = random() % 2 == 0 ? 60 : static_cast<int>(1 + random() % 9999);
    s.unit = random() % 4 == 0 ? AngleUnit::radians : AngleUnit::degrees;
    MemorySetting m;
    m.field = 1;
    m.value.sexagesimal = screen_test::sexOf(false, 23, {51, 20});
    s.memory.push_back(m);
    m.field = 2;
    m.value.sexagesimal = screen_test::sexOf(random() % 2 == 0, static_cast<long>(random() % 90), {static_cast<int>(random() % 60)});
    s.memory.push_back(m);
    if (random() % 3 == 0) {
        s.places = static_cast<int>(random() % 15);
        s.cut = random() % 2 == 0 ? PlaceCut::round : PlaceCut::truncate;
    }
    return s;
}

// The typed run: the same fresh calculator, the argument typed, Enter, the
// program and the cut the engine appends for --places.
std::string typedKeys(const Argument& argument, const TableSettings& s, const std::string& program) {
    std::string keys = argument.typed + "\n" + program;
    if (s.places != kAllPlaces) keys += (s.cut == PlaceCut::round ? "RO" : "TR") + std::to_string(s.places) + "\n";
    return keys;
}

void prepareTyped(const TableSettings& s) {
    resetAll();
    state.mode = s.mode;
    state.lastSexagesimalMode = s.mode;
    state.radius = static_cast<int16_t>(s.radius);
    state.angleUnit = s.unit == AngleUnit::radians ? AngleUnit::radians : AngleUnit::degrees;
    for (const MemorySetting& m : s.memory) state.sexagesimalMemory[m.field] = m.value.sexagesimal;
}

TEST(TableEngine, AgreesWithTheTypedKeysOnRandomPrograms) {
    std::mt19937 random(0x7AB1E);
    int failedEntries = 0;
    for (int round = 0; round < 400; ++round) {
        const TableSettings s = randomSettings(random);
        const std::string program = randomProgram(random);
        const KeyScript script = parseKeyScript(program);
        ASSERT_TRUE(script.ok) << program;
        const Argument argument = randomArgument(random);
        const std::string where = "program \"" + program + "\" on " + argument.typed + " round " + std::to_string(round);

        TableValue x;
        x.sexagesimal = argument.value;
        engineStart(s, script.keys);
        const EngineEntry entry = engineRun(x);
        const CalculatorState engineState = state;

        prepareTyped(s);
        const int messagesBefore = messagesShown();
        EXPECT_FALSE(runLoop(typedKeys(argument, s, program))) << where << ": the typed keys reached Q";
        const bool messageTyped = messagesShown() != messagesBefore;
        EXPECT_FALSE(entry.incomplete) << where;
        EXPECT_EQ(entry.ok, !messageTyped) << where;
        if (!entry.ok) {
            ++failedEntries;
            continue;
        }
        expectSameState(engineState, state, where);
        expectSameSexagesimal(entry.value.sexagesimal, state.sexagesimalStack[0], where + " X");
    }
    EXPECT_GT(failedEntries, 10) << "the programs should reach some messages";
    EXPECT_LT(failedEntries, 300);
}

// A fit runs the commands before the first that may touch the memory once
// for each argument and goes on from there for each value of the field:
// that must be the entry run from the start with the field holding the value.
TEST(TableEngine, GoingOnFromThePrefixIsTheWholeEntry) {
    std::mt19937 random(0xF17);
    int prefixesCut = 0;
    for (int round = 0; round < 300; ++round) {
        const TableSettings s = randomSettings(random);
        const std::string program = randomProgram(random);
        const KeyScript script = parseKeyScript(program);
        ASSERT_TRUE(script.ok) << program;
        TableValue x, field;
        x.sexagesimal = randomArgument(random).value;
        field.sexagesimal = randomArgument(random).value;
        const TableValue second = x;  // not drawn, so that the rounds draw what they always drew
        const std::string where = "program \"" + program + "\" round " + std::to_string(round);

        engineStart(s, script.keys);
        const EnginePrefix prefix = engineRunPrefix(x);
        prefixesCut += prefix.finished ? 0 : 1;
        // A fit of two parameters sets two fields.
        const FieldValue fields[] = {{1, field}, {2, second}};
        const EngineEntry resumed = engineRunFrom(prefix, fields, 2);
        const CalculatorState resumedState = state;
        engineSetMemory(1, field);
        engineSetMemory(2, second);
        const EngineEntry whole = engineRun(x);

        const auto expectSame = [](const EngineEntry& resumed, const CalculatorState& resumedState, bool finished,
                                   const EngineEntry& whole, const std::string& where) {
            EXPECT_EQ(resumed.ok, whole.ok) << where;
            EXPECT_EQ(resumed.incomplete, whole.incomplete) << where;
            EXPECT_EQ(resumed.message, whole.message) << where;
            if (!whole.ok) return;
            expectSameSexagesimal(resumed.value.sexagesimal, whole.value.sexagesimal, where + " X");
            // A program that never reaches the memory ended in the prefix, whose state is not kept.
            if (!finished) expectSameState(resumedState, state, where);
        };
        expectSame(resumed, resumedState, prefix.finished, whole, where);

        // A grid cell the same, its second argument in Y or in memory field 3.
        const int secondField = round % 2 ? 3 : kSecondInY;
        const EnginePrefix cellPrefix = engineRunCellPrefix(x, field, secondField);
        const EngineEntry cellResumed = engineRunFrom(cellPrefix, fields, 2);
        const CalculatorState cellResumedState = state;
        const EngineEntry cellWhole = engineRunCell(x, field, secondField);
        expectSame(cellResumed, cellResumedState, cellPrefix.finished, cellWhole, where + " cell");
    }
    EXPECT_GT(prefixesCut, 100) << "most programs should reach a memory command";
}

TEST(TableEngine, AMessageFailsTheEntryAndTheNextEntryStartsFresh) {
    TableSettings s;
    s.radius = 60;
    const KeyScript script = parseKeyScript("asi");
    engineStart(s, script.keys);
    TableValue tooLarge;
    tooLarge.sexagesimal = screen_test::sexOf(false, 61);
    const EngineEntry failed = engineRun(tooLarge);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.message, "ILLEGAL ARGUMENT of ARC SINE");
    TableValue thirty;
    thirty.sexagesimal = screen_test::sexOf(false, 30);
    const EngineEntry ok = engineRun(thirty);
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.value.sexagesimal.place(0), 30);
}

TEST(TableEngine, KeysEndingInsideACommandAreTold) {
    TableSettings s;
    for (const char* program : {"rc", "a", "12", "<alt-z>", "ro", "<alt-d>"}) {
        const KeyScript script = parseKeyScript(program);
        engineStart(s, script.keys);
        const EngineEntry entry = engineRun(TableValue{});
        EXPECT_TRUE(entry.incomplete) << program;
        EXPECT_FALSE(entry.ok) << program;
    }
    const KeyScript quits = parseKeyScript("p q p");
    engineStart(s, quits.keys);
    const EngineEntry entry = engineRun(TableValue{});
    EXPECT_TRUE(entry.ok);
    EXPECT_EQ(entry.value.sexagesimal.place(0), 3) << "Q ends the program as it ends the loop";
}

// --round-each N is R O, N and Enter typed after every arithmetic and
// trigonometric command, and after nothing else (number entry, the stack,
// the memory, R O itself), in a whole entry and in one resumed after its
// prefix; in the Decimal mode too.
TEST(TableEngine, EachStepIsCutAsROTypedAfterEveryComputingCommand) {
    const std::string computing[] = {"ch", "co", "si", "ta", "asi", "aco", "ach", "ata", "sq", "sr", "re", "rm",
                                     "+",  "-",  "*",  "/",  "cd",  "cr",  "60/", "2;30*", "0;0,1+", "90-", "12C*"};
    const auto computes = [&computing](const std::string& word) {
        for (const std::string& c : computing)
            if (word == c) return true;
        return false;
    };
    std::mt19937 random(0xEAC4);
    int cutSomewhere = 0;
    for (int round = 0; round < 300; ++round) {
        TableSettings s = randomSettings(random);
        const bool decimal = round % 5 == 4;
        if (decimal) {
            s.mode = Mode::decimal;
            s.places = kAllPlaces;
            for (MemorySetting& m : s.memory) m.value = TableValue{true, 1.25L, {}};
        }
        const int places = static_cast<int>(random() % (decimal ? 8 : 5));
        const PlaceCut cut = random() % 2 == 0 ? PlaceCut::round : PlaceCut::truncate;
        std::string program, typed;
        for (int k = static_cast<int>(1 + random() % 7); k > 0; --k) {
            const std::string word = kVocabulary[random() % (sizeof kVocabulary / sizeof kVocabulary[0])];
            program += word + " ";
            typed += word + " ";
            if (computes(word)) typed += (cut == PlaceCut::round ? "ro" : "tr") + std::to_string(places) + "\n ";
        }
        cutSomewhere += typed != program ? 1 : 0;
        const std::string where = "program \"" + program + "\" at " + std::to_string(places) + " round " + std::to_string(round);
        TableValue x;
        if (decimal)
            x = TableValue{true, static_cast<DecimalValue>(random() % 2000) / 7, {}};
        else
            x.sexagesimal = randomArgument(random).value;

        const KeyScript asTyped = parseKeyScript(typed);
        ASSERT_TRUE(asTyped.ok) << typed;
        engineStart(s, asTyped.keys);
        const EngineEntry expected = engineRun(x);

        TableSettings each = s;
        each.eachPlaces = places;
        each.eachCut = cut;
        const KeyScript script = parseKeyScript(program);
        engineStart(each, script.keys);
        const EngineEntry whole = engineRun(x);
        const EnginePrefix prefix = engineRunPrefix(x);
        const FieldValue fields[] = {{1, s.memory[0].value}, {2, s.memory[1].value}};
        const EngineEntry resumed = engineRunFrom(prefix, fields, 2);
        for (const EngineEntry* got : {&whole, &resumed}) {
            EXPECT_EQ(got->ok, expected.ok) << where;
            EXPECT_EQ(got->message, expected.message) << where;
            if (!expected.ok || !got->ok) continue;
            if (decimal)
                EXPECT_EQ(got->value.decimal, expected.value.decimal) << where;
            else
                expectSameSexagesimal(got->value.sexagesimal, expected.value.sexagesimal, where + " X");
        }
    }
    EXPECT_GT(cutSomewhere, 150);
}

}  // namespace
}  // namespace talmorix
