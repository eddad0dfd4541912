/*
 * Finds the function for a key by walking one of two constant tables from the top. The command
 * loop's dispatch asks for the extended table when the character is 0, else for the character
 * table, and runs nothing when it gets nullptr.
 */
#include "app/command_table.h"

#include "app/view_commands.h"
#include "platform/keys.h"
#include "screen/help_menus.h"

namespace talmorix {

namespace {

struct CharacterCommand {
    uint8_t key;
    CommandHandler run;
};

struct ExtendedCommand {
    uint8_t scanCode;
    CommandHandler run;
};

// The loop itself ends after Q; its row only says that Q is taken.
void quit(CommandKeys&) {}

constexpr CharacterCommand kCharacterCommands[] = {
    {kQuitKey, quit},
};

// The lambdas must stay free of captures, or they would not convert to a CommandHandler.
constexpr ExtendedCommand kExtendedCommands[] = {
    {kScanF1, [](CommandKeys&) { cycleHelpMenu(); }},
    {kScanF2, [](CommandKeys&) { selectHelpMenu(kMainMenu); }},
    {kScanF3, [](CommandKeys&) { selectHelpMenu(kTrigonometricMenu); }},
    {kScanF4, [](CommandKeys&) { selectHelpMenu(kVariousMenu); }},
    {kScanF5, [](CommandKeys&) { selectHelpMenu(kNoMenu); }},
    {kScanF10, [](CommandKeys&) { switchDisplayLayout(); }},
};

}  // namespace

CommandHandler characterCommand(uint8_t key) {
    // Keys are compared as they stand, so 'q' finds no row; the loop passes upper-cased
    // characters.
    for (const CharacterCommand& command : kCharacterCommands)
        if (command.key == key) return command.run;
    return nullptr;
}

CommandHandler extendedCommand(uint8_t scanCode) {
    for (const ExtendedCommand& command : kExtendedCommands)
        if (command.scanCode == scanCode) return command.run;
    return nullptr;
}

}  // namespace talmorix
