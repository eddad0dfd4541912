#include "commands/clipboard_commands.h"

#include "commands/entry_line.h"
#include "notation/entry_value.h"
#include "notation/modes.h"
#include "notation/value_text.h"
#include "state/calculator_state.h"

namespace talmorix {

std::string xValueText() {
    if (isDecimalMode(state.mode)) return writeDecimalText(state.decimalStack[0]);
    return writeValueText(state.sexagesimalStack[0], state.mode);
}

FollowingKey showAllPlacesCommand() { return showNotice("X = " + xValueText()); }

FollowingKey copyCommand() {
    const std::string text = xValueText();
    if (!consoleCopyToClipboard(text)) return showNotice("No clipboard on this console: " + text);
    return showNotice("Copied: " + text);
}

FollowingKey pasteCommand() {
    const ValueReading reading = readValueText(consolePastedText(), state.mode, kGroupsAsTyped);
    if (!reading.ok) {
        beep();
        return showNotice("Not pasted: " + reading.why);
    }
    EntryNumber number;
    number.isDecimal = reading.isDecimal;
    number.decimal = reading.decimal;
    number.sexagesimal = reading.sexagesimal;
    number.notation = reading.notation.value_or(state.mode);
    pushNumber(number);
    clearEntryLine();
    return {};
}

}  // namespace talmorix
