// What the command table says of each command's use of the memory fields
// against what the command does: every command of the table, found by
// walking its keys, is run through the loop after a few lead-ins and with a
// few answers, on two calculators that differ only in the values of their
// memory fields. A command touches the memory when the fields change or
// when anything else it leaves (the state, a message, the printed report)
// differs between the two. The table engine trusts the table's word when it
// runs the leading commands of a fit once for every value of a field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dispatch/command_loop.h"
#include "dispatch/command_table.h"
#include "screen/messages.h"
#include "screen_harness.h"
#include "state/calculator_state.h"
#include "notation/display_text.h"
#include "state/undo_history.h"
#include "system/key_script.h"
#include "system/printer.h"
#include "system/scripted_keys.h"
#include "terminal/keys.h"

namespace talmorix::screen_test {
namespace {

struct Command {
    std::string name;       // as a failure names it
    std::vector<Key> keys;  // the keys that type it
    bool touchesMemory;     // as the command table says
};

// Every character command, by the keys that lead on to one, and every
// extended key that has a command.
std::vector<Command> everyCommand() {
    std::vector<Command> commands;
    std::vector<std::string> typed;
    for (int c = 1; c < 256; ++c) typed.emplace_back(1, static_cast<char>(c));
    while (!typed.empty()) {
        const std::string keys = typed.back();
        typed.pop_back();
        if (characterCommand(keys)) {
            Command command{"\"" + keys + "\"", {}, characterCommandTouchesMemory(keys)};
            for (char c : keys) command.keys.push_back(keyForCharacter(static_cast<uint8_t>(c)));
            commands.push_back(command);
        }
        if (!commandContinues(keys)) continue;
        for (int c = 1; c < 256; ++c)
            if (commandAccepts(keys, static_cast<char>(c))) typed.push_back(keys + static_cast<char>(c));
    }
    for (int scanCode = 1; scanCode < 256; ++scanCode) {
        const auto code = static_cast<uint8_t>(scanCode);
        if (extendedCommand(code))
            commands.push_back(Command{"scan code " + std::to_string(scanCode), {extendedKey(code)},
                                       extendedCommandTouchesMemory(code)});
    }
    return commands;
}

// Keys before the command: none; a store, which undo takes back; a store
// undone, which redo brings back.
const char* const kLeadIns[] = {"", "7\nst4", "7\nst4<Alt-U>"};
// Answers to whatever the command asks: a field, places or a number; a
// choice of what to clear or print, and a key for the printer; a field with
// a description and yes or no to dropping it; a description's text; a mode.
const char* const kAnswers[] = {"", "3\n", "S\n", "M\n", "A\n", "D\n", "6Y", "6N", "3Words\n", "G", "5"};

std::vector<Key> keysOf(std::string_view script) {
    const KeyScript parsed = parseKeyScript(script);
    EXPECT_TRUE(parsed.ok) << script;
    return parsed.keys;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a run leaves: the state, the messages it showed and the report printed.
struct Outcome {
    CalculatorState state;
    int messages = 0;
    std::string printed;
};

void endOfKeys() { throw ScriptEnded{}; }

class CommandMemory : public ::testing::Test {
  protected:
    TemporaryDirectory scratch{"talmorix-command-memory"};
    std::filesystem::path paper = scratch.path() / "paper.txt";

    // A Greek calculator with a stack, field 6 described, and memory fields
    // from one of two sets (every field differs between them).
    void prepare(int set) {
        resetAll();
        state.fileAccessEnabled = true;  // so that Alt-P prints
        std::filesystem::remove(paper);
        printerStartWith(paper.c_str());
        state.sexagesimalStack[0] = sexOf(false, 1, {30});
        state.sexagesimalStack[1] = sexOf(false, 2);
        state.decimalStack[0] = 1.5L;
        for (int field = 0; field < kMemoryCount; ++field) {
            state.sexagesimalMemory[field] = sexOf(set == 1, 10 + field + 20 * set, {7 * field + set});
            state.decimalMemory[field] = 10.25L + field + 20 * set;
        }
        state.sexagesimalDescription[6] = makeDisplayText("Sixth");
        state.decimalDescription[6] = makeDisplayText("Sixth");
    }

    Outcome run(int set, const std::vector<Key>& keys) {
        prepare(set);
        const int messagesBefore = messagesShown();
        scriptedKeysInstall(keys.data(), keys.size(), endOfKeys);
        try {
            runCommandLoop();
        } catch (const ScriptEnded&) {
        }
        return Outcome{state, messagesShown() - messagesBefore, fileText(paper)};
    }
};

bool sameMemoryValues(const CalculatorState& a, const CalculatorState& b) {
    for (int field = 0; field < kMemoryCount; ++field) {
        const SexagesimalNumber& x = a.sexagesimalMemory[field];
        const SexagesimalNumber& y = b.sexagesimalMemory[field];
        if (!sexEqual(x, y) || x.sign != y.sign || a.decimalMemory[field] != b.decimalMemory[field]) return false;
    }
    return true;
}

// The outcomes alike but for the memory fields' values.
bool alikeButMemory(Outcome a, Outcome b) {
    for (int field = 0; field < kMemoryCount; ++field) {
        a.state.sexagesimalMemory[field] = b.state.sexagesimalMemory[field] = SexagesimalNumber{};
        a.state.decimalMemory[field] = b.state.decimalMemory[field] = 0;
    }
    return !stateChanged(a.state, b.state) && a.messages == b.messages && a.printed == b.printed;
}

TEST_F(CommandMemory, EveryCommandTouchesTheMemoryExactlyWhenTheCommandTableSaysSo) {
    const std::vector<Command> commands = everyCommand();
    ASSERT_GT(commands.size(), 60u) << "the walk should find the whole table";
    int touching = 0;
    for (const Command& command : commands) {
        bool touched = false;
        std::string how;
        for (const char* leadIn : kLeadIns) {
            for (const char* answer : kAnswers) {
                std::vector<Key> keys = keysOf(leadIn);
                const std::vector<Key> before = keys;
                keys.insert(keys.end(), command.keys.begin(), command.keys.end());
                const std::vector<Key> answerKeys = keysOf(answer);
                keys.insert(keys.end(), answerKeys.begin(), answerKeys.end());
                for (int set = 0; set < 2; ++set) {
                    const Outcome start = run(set, before);
                    const Outcome after = run(set, keys);
                    if (!sameMemoryValues(start.state, after.state) && how.empty())
                        how = std::string("writes after \"") + leadIn + "\" with \"" + answer + "\"";
                }
                if (!alikeButMemory(run(0, keys), run(1, keys)) && how.empty())
                    how = std::string("reads after \"") + leadIn + "\" with \"" + answer + "\"";
                touched = touched || !how.empty();
            }
        }
        touching += touched ? 1 : 0;
        EXPECT_EQ(command.touchesMemory, touched)
            << command.name << (touched ? " touches the memory (" + how + ")" : " leaves the memory alone")
            << ", but the command table says otherwise";
    }
    EXPECT_GE(touching, 4) << "recall, store, clear and print at least";
}

}  // namespace
}  // namespace talmorix::screen_test
