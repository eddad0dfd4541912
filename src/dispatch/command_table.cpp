#include "dispatch/command_table.h"

#include "commands/angle_commands.h"
#include "commands/arithmetic_commands.h"
#include "commands/clipboard_commands.h"
#include "commands/entry_line.h"
#include "commands/history_commands.h"
#include "commands/mode_commands.h"
#include "commands/reciprocal_remainder.h"
#include "commands/rounding_commands.h"
#include "commands/trigonometry_commands.h"
#include "commands/view_commands.h"
#include "terminal/keys.h"
#include "printing/printed_report.h"
#include "registers/memory_fields.h"
#include "registers/memory_scroll.h"
#include "registers/stack_operations.h"
#include "screen/help_menus.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

// Whether a command reads or writes the values of the memory fields: the
// table engine runs the commands before the first that does once for every
// value of a fitted field.
enum class Memory : bool { leftAlone, touched };

struct CharacterCommand {
    std::string_view keys;  // upper-cased, first key included
    CommandHandler run;
    Memory memory = Memory::leftAlone;
    // The name in the notice of an undo where it is not the keys spaced.
    const char32_t* name = nullptr;
};

struct ExtendedCommand {
    uint8_t scanCode;
    CommandHandler run;
    std::u32string_view name;
    Memory memory = Memory::leftAlone;
};

template <void (*Operation)()>
void run(CommandKeys&) {
    Operation();
}

// The loop itself ends after Q; its row only says that Q is taken.
void quit(CommandKeys&) {}

// A digit starts a number; the key that ended it runs next unless it was Enter.
void numberEntry(CommandKeys& keys) {
    const Key ending = enterNumber(Key{keys.key, keys.scanCode});
    if (ending.character == kCharEnter) return;
    keys.key = ending.character;
    keys.scanCode = ending.scanCode;
    keys.readNext = false;
}

// A command that showed a notice hands on the key that ended it.
template <FollowingKey (*Command)()>
void withFollowingKey(CommandKeys& keys) {
    const FollowingKey following = Command();
    if (!following.read) return;
    keys.key = following.key.character;
    keys.scanCode = following.key.scanCode;
    keys.readNext = false;
}

void printReport(CommandKeys&) {
    if (state.fileAccessEnabled) talmorix::printReport();
}

constexpr char kEnter[] = {static_cast<char>(kCharEnter), '\0'};

constexpr CharacterCommand kCharacterCommands[] = {
    // arithmetic
    {"+", run<addCommand>},
    {"-", run<subtractCommand>},
    {"*", run<multiplyCommand>, Memory::leftAlone, U"×"},
    {"/", run<divideCommand>},
    {"RM", run<remainderCommand>},
    {"CS", run<changeSign>},
    {"SQ", run<squareCommand>},
    {"SR", run<squareRootCommand>},
    {"RE", run<reciprocalCommand>},
    // stack
    {kEnter, run<enterCommand>, Memory::leftAlone, U"Enter"},
    {"D", run<rollDown>},
    {"U", run<rollUp>},
    {"X", run<exchangeXY>},
    {"Z", run<clearX>},
    {"P", run<piCommand>},
    {"L", run<lastXCommand>},
    // memory fields
    {"RC", run<recallCommand>, Memory::touched},
    {"ST", run<storeCommand>, Memory::touched},
    // trigonometry and angles
    {"CH", run<chordCommand>},
    {"CO", run<cosineCommand>},
    {"SI", run<sineCommand>},
    {"TA", run<tangentCommand>},
    {"ACH", run<arcChordCommand>},
    {"ACO", run<arcCosineCommand>},
    {"ASI", run<arcSineCommand>},
    {"ATA", run<arcTangentCommand>},
    {"CB", run<changeRadiusCommand>},
    {"CD", run<convertToDegreesCommand>},
    {"CR", run<convertToRadiansCommand>},
    {"M", run<reduceAngleCommand>},
    {"RD", run<switchAngleUnitCommand>},
    // rounding
    {"F", run<fractionalPartCommand>},
    {"RO", run<roundCommand>},
    {"TR", run<truncateCommand>},
    // numbers
    {"0", numberEntry}, {"1", numberEntry}, {"2", numberEntry}, {"3", numberEntry},
    {"4", numberEntry}, {"5", numberEntry}, {"6", numberEntry}, {"7", numberEntry},
    {"8", numberEntry}, {"9", numberEntry},
    {"Q", quit},
};

constexpr ExtendedCommand kExtendedCommands[] = {
    {kScanAltT, run<scrollMemoryBack>, U"Alt-T"},
    {kScanAltP, printReport, U"Alt-P", Memory::touched},
    {kScanAltS, run<scrollMemoryForward>, U"Alt-S"},
    {kScanAltD, run<describeCommand>, U"Alt-D"},
    {kScanAltZ, run<clearCommand>, U"Alt-Z", Memory::touched},
    {kScanAltC, run<cancelDescriptionCommand>, U"Alt-C"},
    {kScanAltV, run<conversionCommand>, U"Alt-V"},
    {kScanAltM, run<modeCommand>, U"Alt-M"},
    {kScanF1, [](CommandKeys&) { cycleHelpMenu(); }, U"F1"},
    {kScanF2, [](CommandKeys&) { selectHelpMenu(HelpMenu::main); }, U"F2"},
    {kScanF3, [](CommandKeys&) { selectHelpMenu(HelpMenu::trigonometric); }, U"F3"},
    {kScanF4, [](CommandKeys&) { selectHelpMenu(HelpMenu::various); }, U"F4"},
    {kScanF5, [](CommandKeys&) { selectHelpMenu(HelpMenu::none); }, U"F5"},
    {kScanF10, [](CommandKeys&) { switchDisplayLayout(); }, U"F10"},
    {kScanAltU, withFollowingKey<undoCommand>, U"Alt-U", Memory::touched},
    {kScanAltR, withFollowingKey<redoCommand>, U"Alt-R", Memory::touched},
    {kScanAltX, withFollowingKey<showAllPlacesCommand>, U"Alt-X"},
    {kScanAltW, withFollowingKey<copyCommand>, U"Alt-W"},
    {kScanPaste, withFollowingKey<pasteCommand>, U"Paste"},
    {kScanUp, run<rollUp>, U"↑"},
    {kScanDown, run<rollDown>, U"↓"},
};

// The arithmetic and trigonometric commands: each leaves a computed result in X.
constexpr std::string_view kComputingCommands[] = {"+",  "-",  "*",   "/",   "RM",  "SQ",  "SR", "RE",
                                                   "CH", "CO", "SI",  "TA",  "ACH", "ACO", "ASI", "ATA",
                                                   "CD", "CR"};

// The first `count` keys of both are the same; compared key by key, as the
// names are a few letters and most differ in the first.
bool sameStart(std::string_view keys, std::string_view typed, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (keys[i] != typed[i]) return false;
    return true;
}

// Whether `keys` is longer than `typed` and begins with it.
bool extends(std::string_view keys, std::string_view typed) {
    return keys.size() > typed.size() && sameStart(keys, typed, typed.size());
}

bool sameKeys(std::string_view keys, std::string_view typed) {
    return keys.size() == typed.size() && sameStart(keys, typed, typed.size());
}

const CharacterCommand* characterCommandRow(std::string_view typed) {
    for (const CharacterCommand& command : kCharacterCommands)
        if (sameKeys(command.keys, typed)) return &command;
    return nullptr;
}

const ExtendedCommand* extendedCommandRow(uint8_t scanCode) {
    for (const ExtendedCommand& command : kExtendedCommands)
        if (command.scanCode == scanCode) return &command;
    return nullptr;
}

}  // namespace

CommandHandler characterCommand(std::string_view typed) {
    const CharacterCommand* command = characterCommandRow(typed);
    return command ? command->run : nullptr;
}

bool characterCommandTouchesMemory(std::string_view typed) {
    const CharacterCommand* command = characterCommandRow(typed);
    return command && command->memory == Memory::touched;
}

bool characterCommandComputes(std::string_view typed) {
    for (std::string_view keys : kComputingCommands)
        if (sameKeys(keys, typed)) return true;
    return false;
}

bool commandContinues(std::string_view typed) {
    for (const CharacterCommand& command : kCharacterCommands)
        if (extends(command.keys, typed)) return true;
    return false;
}

bool commandAccepts(std::string_view typed, char key) {
    for (const CharacterCommand& command : kCharacterCommands)
        if (extends(command.keys, typed) && command.keys[typed.size()] == key) return true;
    return false;
}

CommandHandler extendedCommand(uint8_t scanCode) {
    const ExtendedCommand* command = extendedCommandRow(scanCode);
    return command ? command->run : nullptr;
}

bool extendedCommandTouchesMemory(uint8_t scanCode) {
    const ExtendedCommand* command = extendedCommandRow(scanCode);
    return command && command->memory == Memory::touched;
}

CommandName characterCommandName(std::string_view typed) {
    CommandName name;
    const CharacterCommand* command = characterCommandRow(typed);
    // A number is named by what was typed for it.
    if (command && command->run == numberEntry) return name;
    if (command && command->name) {
        name.append(std::u32string_view(command->name));
        return name;
    }
    for (char key : typed) {
        if (!name.empty()) name.append(U' ');
        name.append(static_cast<char32_t>(static_cast<unsigned char>(key)));
    }
    return name;
}

CommandName extendedCommandName(uint8_t scanCode) {
    CommandName name;
    if (const ExtendedCommand* command = extendedCommandRow(scanCode)) name.append(command->name);
    return name;
}

}  // namespace talmorix
