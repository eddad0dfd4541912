/*
 * Builds a typed number key by key as a small state machine. Closed parts and their separators
 * collect in entryText, while the group being typed stays in entryGroup; kind and position decide
 * which keys fit next. Each step makes its tests before its first write, so a refusal can simply
 * return. Backspace keeps no history: it looks at the last stored character and works out the
 * earlier state from the text that remains. The running value is therefore folded and unfolded in
 * step with the groups that the separators close and reopen.
 */
#include "notation/entry_grammar.h"

#include "notation/decimal_digits.h"
#include "terminal/keys.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

namespace {

constexpr int64_t kDecimalBase = 10;
constexpr Mode kSignMode = Mode::sexagesimal;  // the mode in which "45;" is Sexagesimal

// The echoes of the letter keys take two columns: the lower-case letter and
// a space.
constexpr std::string_view kChineseIntegerEcho = "d ";
constexpr std::string_view kTenThousandthsEcho = "f ";
constexpr std::string_view kCirclesEcho = "r ";
constexpr std::string_view kZodiacalSignEcho = "s ";
constexpr uint8_t kLetterColumns = 2;

int64_t textValue(const EntryState& entry) { return digitsValue(entry.entryText.view()); }
int64_t groupValue(const EntryState& entry) { return digitsValue(entry.entryGroup.view()); }

int countOf(const EntryState& entry, char c) {
    int count = 0;
    for (char t : entry.entryText.view()) count += t == c ? 1 : 0;
    return count;
}

bool textHolds(const EntryState& entry, char c) { return countOf(entry, c) > 0; }

EntryEcho refused() { return EntryEcho{}; }

// The characters are copied into the echo, since some callers pass a view of their own local
// digit. Two columns are the most an echo holds.
EntryEcho accepted(std::string_view written) {
    EntryEcho echo;
    echo.accepted = true;
    for (char c : written)
        if (echo.writtenLength < sizeof echo.written) echo.written[echo.writtenLength++] = c;
    return echo;
}

EntryEcho erased(uint8_t columns) {
    EntryEcho echo;
    echo.accepted = true;
    echo.erasedColumns = columns;
    return echo;
}

// Every accepting key stores exactly one more character, so one test keeps
// the whole number within its limit.
bool hasRoom(const EntryState& entry) {
    // Closing a group only moves its digits from one field to the other, so the sum grows by the
    // separator alone. Without this test append would silently drop a character at the capacity.
    return entry.entryText.length + entry.entryGroup.length < kMaxEntryText;
}

// The open group and its separator move into the text.
void closeGroup(EntryState& entry, char separator) {
    // With "1," in the text and "30" open, a comma gives "1,30," and an empty group. Callers that
    // need the group's value must read it before this call. After a plain integer the group is
    // empty and only the separator is added.
    entry.entryText.append(entry.entryGroup.view());
    entry.entryText.append(separator);
    entry.entryGroup.clear();
}

// Closed groups 1 and 30 give 1 × 60 + 30 = 90. The limits on the number of groups and on the
// ten-thousandths keep the result within 32 bits.
int32_t withGroup(int64_t running, int64_t group) { return static_cast<int32_t>(running * kPlaceBase + group); }

// Undoes withGroup for the group that moved back.
int32_t withoutGroup(int64_t running, int64_t group) { return static_cast<int32_t>((running - group) / kPlaceBase); }

// The entry is again a plain integer: the digits in the text, no closed groups.
void returnToPlainInteger(EntryState& entry) {
    // The separator must already be gone and the open group empty, because the length of the text
    // is taken as the number of digits.
    entry.entryKind = EntryKind::none;
    entry.entryPosition = at(EntryStage::plainDigits, entry.entryText.length);
    entry.runningValue = 0;
}

int trailingDigitCount(const EntryState& entry) {
    std::string_view text = entry.entryText.view();
    int count = 0;
    while (count < static_cast<int>(text.size()) && isDigit(text[text.size() - 1 - count])) ++count;
    return count;
}

// True once a mark is removed and no earlier separator is left, which shows that the mark had
// followed a plain integer.
bool onlyDigitsInText(const EntryState& entry) { return trailingDigitCount(entry) == entry.entryText.length; }

// The digits after the text's last separator go back to being the open group.
void reopenLastGroup(EntryState& entry) {
    // "1,30" becomes the text "1," and the open group "30". The digits are copied before the text
    // is shortened, as its view ends at the stored length. When the text ends in a separator the
    // group comes back empty, as after an empty ten-thousandths group.
    const int count = trailingDigitCount(entry);
    const int start = entry.entryText.length - count;
    entry.entryGroup.clear();
    entry.entryGroup.append(entry.entryText.view().substr(start));
    entry.entryText.length = static_cast<uint8_t>(start);
}

// The limit on an open group's value at the current position.
bool groupFits(const EntryState& entry, int64_t value) {
    if (isZodiacalField(entry.entryPosition)) return value < kZodiacalFieldLimit;
    // With groups 2 and 46 closed the running value is 166, so 39 is the highest last group: 166 ×
    // 60 + 39 = 9999, and 40 would reach the limit.
    if (entry.entryPosition.stage == EntryStage::tenThousandths)
        return value < kPlaceBase && entry.runningValue * kPlaceBase + value < kTenThousand;
    return value < kPlaceBase;
}

EntryEcho typeGroupDigit(EntryState& entry, char digit) {
    if (entry.entryGroup.full()) return refused();
    // The value is tested as it would be with the new digit. In a zodiacal field 2 then 9 gives 29
    // and passes, while 3 then 0 gives 30 and is refused. Leading zeros leave the value low, so
    // they are stopped by the group's capacity instead.
    if (!groupFits(entry, groupValue(entry) * kDecimalBase + (digit - '0'))) return refused();
    entry.entryGroup.append(digit);
    return accepted(std::string_view(&digit, 1));
}

// Shared by F and by the ";" that closes the ten-thousandths: the open
// group, or a plain integer of one or two digits, ends the count.
EntryEcho closeTenThousandths(EntryState& entry, int64_t lastGroup) {
    // Integer groups are typed without the ten-thousandths limit, so it has to be tested here:
    // 2,46,40 is a valid sexagesimal integer, but F after it is refused because it makes 10000.
    if (entry.runningValue * kPlaceBase + lastGroup >= kTenThousand) return refused();
    entry.runningValue = withGroup(entry.runningValue, lastGroup);
    entry.entryPosition = at(EntryStage::fractionPlace, kFirstChineseFractionPlace);
    closeGroup(entry, 'F');
    entry.entryKind = EntryKind::chinese;
    return accepted(kTenThousandthsEcho);
}

// The ten-thousandths are below 10000, so at most three groups: ones typed
// as one or two integer groups, or as a plain integer of one or two digits.
bool tenThousandthsMayClose(const EntryState& entry) {
    const EntryPosition p = entry.entryPosition;
    switch (p.stage) {
        case EntryStage::tenThousandths: return true;
        // Open group 2 or 3 means two or three groups in all. The open one may still be empty and
        // then counts as 0.
        case EntryStage::integerGroup: return p.number == kSecondIntegerGroup || p.number == kSecondIntegerGroup + 1;
        case EntryStage::plainDigits: return p.number == 1 || p.number == 2;
        default: return false;
    }
}

EntryEcho commaAfterPlainInteger(EntryState& entry) {
    const int64_t value = textValue(entry);
    // The integer becomes the first group of a sexagesimal number, so it must be below 60. Its
    // digits are in the text already; only the comma is added, and the value starts the running
    // value.
    if (value >= kPlaceBase) return refused();
    entry.entryKind = EntryKind::sexagesimal;
    entry.entryPosition = at(EntryStage::integerGroup, kSecondIntegerGroup);
    entry.runningValue = static_cast<int32_t>(value);
    entry.entryText.append(',');
    return accepted(",");
}

EntryEcho commaInIntegerGroups(EntryState& entry) {
    if (entry.entryPosition.number >= kLastIntegerGroup || entry.entryGroup.empty()) return refused();
    // Folded before closeGroup, which empties the group. After 1,30 and a comma the running value
    // goes from 1 to 90 and group 3 opens.
    entry.runningValue = withGroup(entry.runningValue, groupValue(entry));
    ++entry.entryPosition.number;
    closeGroup(entry, ',');
    return accepted(",");
}

// An empty ten-thousandths group counts as 0.
EntryEcho commaInTenThousandths(EntryState& entry) {
    if (entry.entryPosition.number >= kTenThousandthsGroups) return refused();
    const int64_t running = withGroup(entry.runningValue, groupValue(entry));
    // Even a next group of 0 must stay below the limit: a running value of 166 leads to 9960 and
    // may go on, 167 leads to 10020 and may not.
    if (running * kPlaceBase >= kTenThousand) return refused();
    entry.runningValue = static_cast<int32_t>(running);
    ++entry.entryPosition.number;
    closeGroup(entry, ',');
    return accepted(",");
}

EntryEcho commaInFraction(EntryState& entry) {
    // Fraction places never enter the running value, so only the place number moves. A Chinese
    // fraction starts at place 4 and meets the same last place after nine of its own.
    if (entry.entryGroup.empty() || entry.entryPosition.number >= kMaxFractionPlaces) return refused();
    ++entry.entryPosition.number;
    closeGroup(entry, ',');
    return accepted(",");
}

EntryEcho semicolonAfterPlainInteger(EntryState& entry, Mode mode) {
    if (!isPlainIntegerBeforeMark(entry.entryPosition)) return refused();
    const int64_t value = textValue(entry);
    if (value >= kIntegerPartLimit) return refused();
    // In sexagesimal mode "45;" is sexagesimal and "75;" is Greek; in any other mode both are
    // Greek. The digits stay in the text either way, and the running value stays 0.
    entry.entryKind = mode == kSignMode && value < kPlaceBase ? EntryKind::sexagesimal : EntryKind::greek;
    entry.entryPosition = at(EntryStage::fractionPlace, 1);
    entry.entryText.append(';');
    return accepted(";");
}

EntryEcho semicolonAfterIntegerField(EntryState& entry) {
    // Reached for sexagesimal and zodiacal entries, where the digits before the mark are in the
    // open group. That last group is not folded into the running value: after "1,30;" it is still
    // 1, which is why eraseSemicolon leaves it alone.
    if (entry.entryGroup.empty() || entry.entryPosition.stage == EntryStage::fractionPlace) return refused();
    entry.entryPosition = at(EntryStage::fractionPlace, 1);
    closeGroup(entry, ';');
    return accepted(";");
}

// Only plain integers and decimals keep digits in the text itself.
EntryEcho eraseDigitOfText(EntryState& entry) {
    entry.entryText.removeLast();
    // The position's number counts these digits, so it must fall with the text; at 0 in the plain
    // stage nothing is left to erase.
    --entry.entryPosition.number;
    return erased(1);
}

EntryEcho eraseComma(EntryState& entry) {
    entry.entryText.removeLast();
    // The comma before group 2 is the first one, so what remains is the plain integer it followed.
    if (entry.entryPosition == at(EntryStage::integerGroup, kSecondIntegerGroup)) {
        returnToPlainInteger(entry);
        return erased(1);
    }
    // The group must be open again before its value is taken out of the running value. Erasing the
    // last comma of "1,30," reopens "30", and (90 - 30) / 60 gives back 1 with group 2 open.
    reopenLastGroup(entry);
    --entry.entryPosition.number;
    const EntryStage stage = entry.entryPosition.stage;
    const bool closedARunningGroup = stage == EntryStage::integerGroup || stage == EntryStage::tenThousandths;
    if (closedARunningGroup) entry.runningValue = withoutGroup(entry.runningValue, groupValue(entry));
    return erased(1);
}

EntryEcho eraseSemicolon(EntryState& entry) {
    entry.entryText.removeLast();
    switch (entry.entryKind) {
        case EntryKind::sexagesimal:
            reopenLastGroup(entry);
            // No text left means that no comma came before the digits, as in "45;". They move back
            // from the group to the text, where a plain integer keeps them.
            if (entry.entryText.empty()) {
                entry.entryText.append(entry.entryGroup.view());
                entry.entryGroup.clear();
                returnToPlainInteger(entry);
            } else {
                // Each comma closed one group, so "1,30" comes back with group 2 open.
                entry.entryPosition = at(EntryStage::integerGroup, 1 + countOf(entry, ','));
            }
            break;
        case EntryKind::zodiacal:
            reopenLastGroup(entry);
            // Degrees may follow S, or follow R directly when no sign was typed; the S in the text
            // tells the two apart.
            entry.entryPosition = at(textHolds(entry, 'S') ? EntryStage::zodiacalDegrees : EntryStage::zodiacalField);
            break;
        // A Greek integer part never left the text, so dropping the mark is enough. Chinese
        // entries do not come here, as their semicolon is stored as F.
        default: returnToPlainInteger(entry); break;
    }
    return erased(1);
}

EntryEcho eraseTenThousandthsMark(EntryState& entry) {
    entry.entryText.removeLast();
    // F can follow a plain integer, groups begun after D, or sexagesimal integer groups. The
    // remaining text tells which: digits alone, a D in it, or neither. For "1,30F" the kind
    // returns to sexagesimal with group 2 open and the running value goes from 90 to 1.
    if (onlyDigitsInText(entry)) {
        returnToPlainInteger(entry);
        return erased(kLetterColumns);
    }
    reopenLastGroup(entry);
    if (textHolds(entry, 'D')) {
        entry.entryPosition = at(EntryStage::tenThousandths, 1 + countOf(entry, ','));
    } else {
        entry.entryKind = EntryKind::sexagesimal;
        entry.entryPosition = at(EntryStage::integerGroup, 1 + countOf(entry, ','));
    }
    entry.runningValue = withoutGroup(entry.runningValue, groupValue(entry));
    return erased(kLetterColumns);
}

EntryEcho eraseZodiacalSignMark(EntryState& entry) {
    entry.entryText.removeLast();
    // "5S" goes back to the plain integer 5, while "2R5S" goes back to the open field after R with
    // 5 in it.
    if (onlyDigitsInText(entry)) {
        returnToPlainInteger(entry);
    } else {
        reopenLastGroup(entry);
        entry.entryPosition = at(EntryStage::zodiacalField);
    }
    return erased(kLetterColumns);
}

}  // namespace

bool operator==(const EntryState& a, const EntryState& b) {
    return a.entryText.view() == b.entryText.view() && a.entryGroup.view() == b.entryGroup.view() &&
           a.entryKind == b.entryKind && a.entryPosition == b.entryPosition && a.runningValue == b.runningValue &&
           a.entryNegative == b.entryNegative;
}

// The first character goes in untested, so the caller must pass a digit.
EntryState startEntry(char firstDigit) {
    EntryState entry;
    entry.entryText.append(firstDigit);
    entry.entryPosition = at(EntryStage::plainDigits, 1);
    return entry;
}

EntryEcho typeDigit(EntryState& entry, char digit) {
    if (!hasRoom(entry)) return refused();
    switch (entry.entryKind) {
        case EntryKind::none:
            // Plain digits go straight into the text, and the count includes leading zeros.
            // Decimals are counted from the point on, so their limit does not depend on the digits
            // before it.
            if (entry.entryPosition.number >= kMaxPlainDigits) return refused();
            entry.entryText.append(digit);
            ++entry.entryPosition.number;
            return accepted(std::string_view(&digit, 1));
        case EntryKind::decimal:
            if (entry.entryPosition.number >= kMaxDecimals) return refused();
            entry.entryText.append(digit);
            ++entry.entryPosition.number;
            return accepted(std::string_view(&digit, 1));
        default: return typeGroupDigit(entry, digit);
    }
}

EntryEcho typePoint(EntryState& entry) {
    // A point may follow any number of plain digits, even none after they were all erased, since
    // the nine-digit bound of the other marks is not applied here.
    if (entry.entryKind != EntryKind::none || !hasRoom(entry)) return refused();
    entry.entryKind = EntryKind::decimal;
    entry.entryPosition = at(EntryStage::decimals, 0);
    entry.entryText.append('.');
    return accepted(".");
}

EntryEcho typeComma(EntryState& entry) {
    if (!hasRoom(entry)) return refused();
    // Chosen by stage and not by kind, because fraction places follow the same rule in every
    // notation that has them.
    switch (entry.entryPosition.stage) {
        case EntryStage::plainDigits:
            if (!isPlainIntegerBeforeMark(entry.entryPosition)) return refused();
            return commaAfterPlainInteger(entry);
        case EntryStage::integerGroup: return commaInIntegerGroups(entry);
        case EntryStage::tenThousandths: return commaInTenThousandths(entry);
        case EntryStage::fractionPlace: return commaInFraction(entry);
        default: return refused();
    }
}

EntryEcho typeSemicolon(EntryState& entry, Mode mode) {
    if (!hasRoom(entry)) return refused();
    switch (entry.entryKind) {
        case EntryKind::none: return semicolonAfterPlainInteger(entry, mode);
        case EntryKind::chinese:
            if (entry.entryPosition.stage != EntryStage::tenThousandths) return refused();
            // The semicolon is stored and echoed as F, so both keys lead to the same state and
            // backspace needs one way back.
            return closeTenThousandths(entry, groupValue(entry));
        case EntryKind::sexagesimal:
        case EntryKind::zodiacal: return semicolonAfterIntegerField(entry);
        default: return refused();
    }
}

EntryEcho typeNegate(EntryState& entry) {
    // Nothing is stored in the text, so there is no test for room. No erasing step touches the
    // sign, so it outlasts even the removal of all digits.
    entry.entryNegative = !entry.entryNegative;
    EntryEcho echo;
    echo.accepted = true;
    echo.signChanged = true;
    return echo;
}

EntryEcho typeChineseInteger(EntryState& entry) {
    if (entry.entryKind != EntryKind::none || !isPlainIntegerBeforeMark(entry.entryPosition) || !hasRoom(entry))
        return refused();
    if (textValue(entry) >= kIntegerPartLimit) return refused();
    entry.entryKind = EntryKind::chinese;
    // The integer part stays in the text before D and is left out of the running value, which
    // starts from 0 for the ten-thousandths.
    entry.entryPosition = at(EntryStage::tenThousandths, 1);
    entry.entryText.append('D');
    return accepted(kChineseIntegerEcho);
}

EntryEcho typeCloseTenThousandths(EntryState& entry) {
    if (!tenThousandthsMayClose(entry) || !hasRoom(entry)) return refused();
    // A plain integer has its digits in the text and a running value of 0; otherwise the last
    // group is the open one.
    const int64_t lastGroup = entry.entryKind == EntryKind::none ? textValue(entry) : groupValue(entry);
    return closeTenThousandths(entry, lastGroup);
}

EntryEcho typeCircles(EntryState& entry) {
    if (entry.entryKind != EntryKind::none || !isPlainIntegerBeforeMark(entry.entryPosition) || !hasRoom(entry))
        return refused();
    // The limit itself is allowed: 360 × 2159999 is 777599640, just below 60^5 = 777600000.
    if (textValue(entry) > kMaxCircles) return refused();
    entry.entryKind = EntryKind::zodiacal;
    entry.entryPosition = at(EntryStage::zodiacalField);
    entry.entryText.append('R');
    return accepted(kCirclesEcho);
}

EntryEcho typeZodiacalSign(EntryState& entry) {
    const bool afterPlainInteger =
        entry.entryKind == EntryKind::none && isPlainIntegerBeforeMark(entry.entryPosition);
    const bool afterCircles = entry.entryPosition.stage == EntryStage::zodiacalField && !entry.entryGroup.empty();
    if (!(afterPlainInteger || afterCircles) || !hasRoom(entry)) return refused();
    const int64_t sign = afterPlainInteger ? textValue(entry) : groupValue(entry);
    // The field after R takes values up to 29, because it may turn out to be degrees. Only here is
    // it held to a sign: "2R15" can be closed by a semicolon but not by S.
    if (sign > kMaxZodiacalSign) return refused();
    closeGroup(entry, 'S');
    entry.entryKind = EntryKind::zodiacal;
    entry.entryPosition = at(EntryStage::zodiacalDegrees);
    return accepted(kZodiacalSignEcho);
}

EntryEcho typeBackspace(EntryState& entry) {
    if (isNothingTyped(entry.entryPosition)) return refused();
    // The open group holds the newest digits, so it is emptied first; only then is the last
    // character of the text the latest key.
    if (!entry.entryGroup.empty()) {
        entry.entryGroup.removeLast();
        return erased(1);
    }
    switch (entry.entryText.last()) {
        case '.':
            entry.entryText.removeLast();
            returnToPlainInteger(entry);
            return erased(1);
        case ',': return eraseComma(entry);
        case ';': return eraseSemicolon(entry);
        case 'D':
        // D and R are accepted only after a plain integer, so removing either always leaves one.
        case 'R':
            entry.entryText.removeLast();
            returnToPlainInteger(entry);
            return erased(kLetterColumns);
        case 'F': return eraseTenThousandthsMark(entry);
        case 'S': return eraseZodiacalSignMark(entry);
        default: return eraseDigitOfText(entry);
    }
}

EntryEcho typeEntryCharacter(EntryState& entry, uint8_t character, Mode mode) {
    // The letters match in upper case only; a lower-case one falls through to the refusal.
    const char c = static_cast<char>(character);
    if (isDigit(c)) return typeDigit(entry, c);
    switch (c) {
        case '.': return typePoint(entry);
        case ',': return typeComma(entry);
        case ';': return typeSemicolon(entry, mode);
        case 'C': return typeNegate(entry);
        case 'D': return typeChineseInteger(entry);
        case 'F': return typeCloseTenThousandths(entry);
        case 'R': return typeCircles(entry);
        case 'S': return typeZodiacalSign(entry);
        case kCharBackspace: return typeBackspace(entry);
        default: return refused();
    }
}

}  // namespace talmorix
