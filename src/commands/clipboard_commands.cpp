/*
 * Turns X into text to show or copy, and turns pasted text into a number to push. The outcome goes
 * to the notice line, except after a successful paste, which clears the entry line instead. Pasted
 * text is read completely by readPaste before anything on the stack changes.
 */
#include "commands/clipboard_commands.h"

#include <string>
#include <string_view>

#include "commands/entry_line.h"
#include "notation/entry_value.h"
#include "notation/modes.h"
#include "notation/value_reader.h"
#include "notation/value_writer.h"
#include "state/calculator_state.h"

namespace talmorix {

// Only the sexagesimal form depends on which mode is current, so the mode is passed on there.
std::string xValueText() {
    if (isDecimalMode(state.mode)) return writeDecimalText(state.decimalStack[0]);
    return writeValueText(state.sexagesimalStack[0], state.mode);
}

namespace {

NoticeText noticeOf(std::string_view lead, std::string_view rest) {
    NoticeText text;
    text.append(lead);
    text.append(rest);
    return text;
}

// The number a paste holds, ready to push; on refusal the notice saying why.
struct PasteReading {
    bool ok = false;
    EntryNumber number;
    NoticeText refusal;
};

PasteReading readPaste() {
    const ValueReading reading = readValueText(consolePastedText(), state.mode, kGroupsAsPasted);
    PasteReading paste;
    if (!reading.ok) {
        paste.refusal = noticeOf("Not pasted: ", reading.why);
        return paste;
    }
    paste.ok = true;
    paste.number.isDecimal = reading.isDecimal;
    paste.number.decimal = reading.decimal;
    paste.number.sexagesimal = reading.sexagesimal;
    // When the reader names no notation, the current mode stands in; pushNumber uses it only when
    // it has to leave Decimal.
    paste.number.notation = reading.notation.value_or(state.mode);
    return paste;
}

}  // namespace

// Each notice's text is made before it is shown, so that the wait for the
// key holds plain records only.
FollowingKey showAllPlacesCommand() {
    const NoticeText text = noticeOf("X = ", xValueText());
    return showNotice(text.view());
}

FollowingKey copyCommand() {
    // The lambda ends the life of the string before showNotice starts to wait. If the copy fails,
    // the notice still shows the value.
    const NoticeText text = [] {
        const std::string value = xValueText();
        if (!consoleCopyToClipboard(value)) return noticeOf("No clipboard on this console: ", value);
        return noticeOf("Copied: ", value);
    }();
    return showNotice(text.view());
}

FollowingKey pasteCommand() {
    const PasteReading paste = readPaste();
    if (!paste.ok) {
        beep();
        return showNotice(paste.refusal.view());
    }
    // May switch the mode first, so that the number lands on the stack of its kind.
    pushNumber(paste.number);
    clearEntryLine();
    return {};
}

}  // namespace talmorix
