/*
 * Turns the lines of a table file into rows, compares each with its computed value in units of the
 * last place written, and words the results. A row is first read by readTableRow, then given its
 * difference by compareRow, and once all rows have theirs, emendRows goes over them together;
 * markText words the outcome. The entry's status steers every step: a row that is unreadable or
 * failed keeps its reason as text and takes no part in later counting. The precision read from the
 * table value is stored in the entry and decides both how the computed value is cut and how it is
 * written.
 */
#include "tables/table_compare.h"

#include <cmath>
#include <cstdio>

#include "decimal/decimal_value.h"
#include "notation/echoed_text.h"
#include "notation/entry_grammar.h"
#include "notation/value_reader.h"
#include "notation/value_writer.h"
#include "tables/emendation.h"

namespace talmorix {

namespace {

constexpr char kPlaceMark = ';';
constexpr char kPlaceSeparator = ',';
constexpr char kTenThousandthsMark = 'F';
// A Chinese value's places after "F" are exact in fifteen sexagesimal places
// up to eleven: 1/10000 is 0;0,0,0,1296.
constexpr int kMostChinesePlaces = 11;

// Both number fields are copied whichever system was read; isDecimal tells later code which of
// them to use.
TableValue valueOf(const ValueReading& reading) {
    TableValue v;
    v.isDecimal = reading.isDecimal;
    v.decimal = reading.decimal;
    v.sexagesimal = reading.sexagesimal;
    return v;
}

// A second call replaces the reason of the first, while everything already read into the row
// stays.
bool unreadable(TableRow& row, std::string why) {
    row.entry.status = EntryStatus::unreadable;
    row.why = std::move(why);
    return false;
}

// A computed decimal value cut to a table value's decimals as R O or T R does.
DecimalValue cutDecimal(DecimalValue value, int places, PlaceCut cut) {
    return cut == PlaceCut::round ? decRoundToPlace(value, places) : decTruncateToPlace(value, places);
}

bool sameSystem(const TableValue& value, Mode mode) { return value.isDecimal == isDecimalMode(mode); }

std::string systemMismatch(Mode mode) {
    return isDecimalMode(mode) ? "a sexagesimal value in the Decimal mode" : "a decimal value in a sexagesimal mode";
}

// The fractional places a text of the Sexagesimal, Greek or Zodiacal notation
// shows (a Chinese text is left as it is).
int placesShown(const std::string& text) {
    // Separators before the mark are not counted: "1,2;3,4" shows two places, and "1;" shows none.
    const size_t mark = text.find(kPlaceMark);
    if (mark == std::string::npos) return 0;
    int places = mark + 1 < text.size() ? 1 : 0;
    for (size_t i = mark + 1; i < text.size(); ++i)
        if (text[i] == kPlaceSeparator) ++places;
    return places;
}

// writeValueText drops trailing zero places; a value set beside a table value
// shows as many places as that one.
std::string padded(std::string text, Mode mode, int places) {
    // Only ever lengthens: "5" at two places becomes "5;", then "5;0", then "5;0,0", while a text
    // with more places than asked is returned unchanged.
    if (mode == Mode::chinese) return text;
    int shown = placesShown(text);
    if (shown >= places) return text;
    if (text.find(kPlaceMark) == std::string::npos) text += kPlaceMark;
    if (text.back() == kPlaceMark) {
        text += '0';
        ++shown;
    }
    for (; shown < places; ++shown) text += ",0";
    return text;
}

// A decimal value cut to `places` decimals shows exactly that many: the
// shortest text of the binary value after the cut would show its noise
// (57.258999999999999998 for 57.259).
std::string decimalAtPlaces(DecimalValue value, int places) {
    char text[80];
    std::snprintf(text, sizeof text, "%.*Lf", places, value);
    std::string out = text;
    // A small negative value can print as zero with a sign, as -0.004 at two places gives "-0.00";
    // the minus is dropped when nothing but zeros and the point follow it.
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    // At no decimals the text still ends in a point, so 57 is written "57.".
    if (places == 0) out += '.';
    return out;
}

// A Chinese text with its ten-thousandths, "F" and `places` places after it
// ("1D" at two places is "1D0F0,0").
std::string paddedChinese(std::string text, int places) {
    size_t mark = text.find(kTenThousandthsMark);
    if (mark == std::string::npos) {
        text += "0";
        text += kTenThousandthsMark;
        // The mark has to move to the new "F": left at npos, mark + 1 would wrap to 0 and the
        // count below would take in the text before it.
        mark = text.size() - 1;
    }
    int shown = mark + 1 < text.size() ? 1 : 0;
    for (size_t i = mark + 1; i < text.size(); ++i)
        if (text[i] == kPlaceSeparator) ++shown;
    if (shown == 0 && places > 0) {
        text += '0';
        ++shown;
    }
    for (; shown < places; ++shown) text += ",0";
    return text;
}

// The value of a count at a precision, in units of place 15: exact, for a
// count of ten-thousandths too while it has at most eleven places.
WideInteger unitsOfCount(WideInteger count, WrittenPrecision precision) {
    // The division by 10000 leaves no remainder only while the size is at least 60 to the fourth,
    // 12960000, which gives 1296 at eleven places; at twelve places 216000 / 10000 would lose a
    // fraction. readTableRow refuses longer Chinese values for this reason.
    const WideInteger size = powerOfSixty(kLastPlace - precision.places);
    return precision.tenThousandths ? count * (size / kTenThousand) : count * size;
}

// A count of the last digit at a precision as text: the sexagesimal places,
// then the decimals of the last one.
std::string countText(WideInteger count, WrittenPrecision precision, Mode mode) {
    const WideInteger decimalsSize = powerOfTen(precision.decimals);
    // The count is split into whole units of the last place and a decimal rest: 755 at one place
    // and one decimal is 75 units, 1;15, and a rest of 5, giving "1;15.5".
    const WideInteger whole = divideTruncated(count, decimalsSize);
    SexagesimalNumber x;
    // Failure comes back as the word itself, so a caller cannot tell it from a value except by the
    // text.
    if (!numberOfUnits(unitsOfCount(whole, precision), x)) return "overflow";
    const std::string written = writeValueText(x, mode);
    std::string text = precision.tenThousandths ? paddedChinese(written, precision.places)
                                                : padded(written, mode, precision.places);
    if (precision.decimals == 0) return text;
    // A count such as -5 with one decimal has a whole part of 0, which carries no sign, so the
    // minus is put back here.
    if (count < 0 && whole == 0) text = "-" + text;
    std::string digits;
    // The absolute value keeps the digits from coming out negative. The loop runs for the number
    // of decimals, not until the rest is 0, so a rest of 5 at two decimals is written "05".
    WideInteger rest = wideAbs(count) % decimalsSize;
    for (int i = 0; i < precision.decimals; ++i) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
        rest /= 10;
    }
    return text + "." + digits;
}

}  // namespace

WrittenPrecision precisionOf(const ComparedEntry& entry) {
    return WrittenPrecision{entry.places, entry.lastPlaceDecimals, entry.tenThousandths};
}

std::string valueText(const TableValue& value, Mode mode) {
    if (value.isDecimal) return writeDecimalText(value.decimal);
    // A sexagesimal value can arrive in the Decimal mode, since compareRow words a missing entry's
    // computed value without checking its system; it is then written in the Greek notation.
    return writeValueText(value.sexagesimal, isDecimalMode(mode) ? Mode::greek : mode);
}

std::string valueTextAtPlaces(const TableValue& value, Mode mode, int places) {
    // A decimal value is cut to the places asked, but a sexagesimal one is only padded and keeps
    // any further places it has.
    if (value.isDecimal) return decimalAtPlaces(value.decimal, places);
    return padded(valueText(value, mode), mode, places);
}

std::string sexagesimalTextAtPrecision(const SexagesimalNumber& x, WrittenPrecision precision, Mode mode) {
    // Always rounds, whatever cut the comparison itself uses.
    return countText(unitsAtPrecision(unitsOf(x), precision, PlaceCut::round), precision, mode);
}

TableRow readTableRow(const TableFileLine& line, Mode mode, int integerGroups, const NumeralReading& letters) {
    TableRow row;
    row.entry.line = line.line;
    const auto& columns = line.columns;
    if (!columns.empty()) row.entry.argumentText = std::string(columns[0]);
    if (columns.size() > 1) row.entry.tableText = std::string(columns[1]);
    // A wrong number of columns does not end the reading: the argument is still tried, so that the
    // entry can carry it. If the argument fails too, its reason replaces this one.
    if (columns.size() < 2) {
        unreadable(row, "no table value after the argument");
    } else if (columns.size() > 2) {
        unreadable(row, std::to_string(columns.size()) + " columns where the argument and the value are expected");
    }
    if (columns.empty()) return row;
    const ValueReading argument = readValueText(columns[0], mode, integerGroups, letters);
    if (!argument.ok) {
        unreadable(row, "the argument " + echoedText(columns[0]) + ": " + argument.why);
        return row;
    }
    row.entry.argument = valueOf(argument);
    if (!sameSystem(row.entry.argument, mode)) {
        unreadable(row, "the argument " + echoedText(columns[0]) + " is " + systemMismatch(mode));
        return row;
    }
    row.entry.argumentRead = true;
    // Stops rows with a wrong column count before columns[1] is touched, which does not exist when
    // there is only one column.
    if (row.entry.status == EntryStatus::unreadable) return row;
    // Tested before the value is parsed, so a gap in the table becomes a missing entry and not an
    // unreadable one.
    if (isMissingValue(columns[1])) {
        row.entry.status = EntryStatus::missing;
        return row;
    }
    const ValueReading table = readValueText(columns[1], mode, integerGroups, letters);
    if (!table.ok) {
        unreadable(row, "the value " + echoedText(columns[1]) + ": " + table.why);
        return row;
    }
    row.table = valueOf(table);
    if (!sameSystem(row.table, mode)) {
        unreadable(row, "the value " + echoedText(columns[1]) + " is " + systemMismatch(mode));
        return row;
    }
    // These three fields fix the unit in which d is counted; precisionOf hands them on to the
    // comparison.
    row.entry.places = table.places;
    row.entry.lastPlaceDecimals = table.lastPlaceDecimals;
    row.entry.tenThousandths = table.notation == Mode::chinese;
    // Decimals of the last place count towards the limit of fifteen as well: fourteen places with
    // two decimals make sixteen and are refused. Decimal table values are exempt from both limits
    // unless written in the Chinese notation.
    if (row.entry.tenThousandths && table.places > kMostChinesePlaces)
        unreadable(row, "the value " + echoedText(columns[1]) + " has more than 11 places after f");
    else if (!row.table.isDecimal && table.places + table.lastPlaceDecimals > kLastPlace)
        unreadable(row, "the value " + echoedText(columns[1]) + " has more than 15 places");
    return row;
}

TableRow readTableRow(const TableFileLine& line, const ColumnChoice& choice, Mode mode, int integerGroups,
                      const NumeralReading& letters) {
    // Without a choice the line must have exactly two columns; with one, the chosen columns are
    // put into a line of their own and go through the same reading.
    if (!choice.given()) return readTableRow(line, mode, integerGroups, letters);
    TableFileLine chosen;
    std::string why;
    if (chooseColumns(line, choice, chosen, why)) return readTableRow(chosen, mode, integerGroups, letters);
    TableRow row;
    row.entry.line = line.line;
    if (!chosen.columns.empty()) row.entry.argumentText = std::string(chosen.columns[0]);
    unreadable(row, why);
    return row;
}

// Counts d for another computed value without changing the row. On false d must not be used: it is
// either untouched or taken from a count that failed.
bool rowDifference(const TableRow& row, const TableValue& computed, PlaceCut cut, WideInteger& d) {
    if (row.entry.status != EntryStatus::compared || computed.isDecimal != row.table.isDecimal) return false;
    if (computed.isDecimal) {
        const int places = row.entry.places;
        const LastPlaceDifference difference = decimalDifference(row.table.decimal, cutDecimal(computed.decimal, places, cut), places);
        d = difference.d;
        return difference.ok;
    }
    const WrittenPrecision precision = precisionOf(row.entry);
    const LastPlaceDifference difference = sexagesimalDifference(row.table.sexagesimal, computed.sexagesimal, precision, cut);
    d = difference.d;
    return difference.ok;
}

// Fills in an entry that readTableRow left as compared or missing. Any other status is left as it
// is, so a second call does not revive a failed entry.
void compareRow(TableRow& row, const ComputedValue& computed, Mode mode, PlaceCut cut) {
    ComparedEntry& entry = row.entry;
    if (entry.status != EntryStatus::compared && entry.status != EntryStatus::missing) return;
    // Comes before the test for a missing entry, so a failed computation turns a gap into a failed
    // entry too.
    if (!computed.ok) {
        entry.status = EntryStatus::failed;
        entry.computedText = "error: " + computed.message;
        return;
    }
    // With no table value there is no precision to cut to, so the computed value is shown in full
    // and no d is set.
    if (entry.status == EntryStatus::missing) {
        entry.computedText = valueText(computed.value, mode);
        return;
    }
    // Has to precede the counting, because each branch below reads only one of the two number
    // fields.
    if (computed.value.isDecimal != row.table.isDecimal) {
        entry.status = EntryStatus::failed;
        entry.computedText = "error: the keys leave X in the other number system";
        return;
    }
    if (computed.value.isDecimal) {
        const LastPlaceDifference difference =
            decimalDifference(row.table.decimal, cutDecimal(computed.value.decimal, entry.places, cut), entry.places);
        if (!difference.ok) {
            entry.status = EntryStatus::failed;
            entry.computedText = "error: d cannot be counted exactly at " + std::to_string(entry.places) + " decimals";
            return;
        }
        // The text is made from the same cut value that d was counted with, so the two agree.
        entry.computedText = decimalAtPlaces(difference.cutDecimal, entry.places);
        entry.d = difference.d;
        entry.tableCount = difference.tableCount;
        entry.mark = difference.mark;
        return;
    }
    const WrittenPrecision precision = precisionOf(entry);
    const LastPlaceDifference difference =
        sexagesimalDifference(row.table.sexagesimal, computed.value.sexagesimal, precision, cut);
    if (!difference.ok) {
        entry.status = EntryStatus::failed;
        entry.computedText = "error: SEXAGESIMAL OVERFLOW";
        return;
    }
    entry.computedText = countText(difference.cutUnits, precision, mode);
    entry.d = difference.d;
    entry.tableCount = difference.tableCount;
    entry.mark = difference.mark;
}

// Needs compareRow to have run on all rows, because the median is taken over the whole table
// before the first entry is examined.
void emendRows(std::vector<TableRow>& rows, Mode mode, bool degrees) {
    DifferenceScatter scatter;
    for (const TableRow& row : rows)
        if (row.entry.status == EntryStatus::compared) addDifference(scatter, row.entry.d);
    // Doubling keeps the median of an even number of differences whole: for 1 and 2 it is 3
    // instead of 1.5.
    const WideInteger median = twiceMedian(scatter);
    // The lines beside an entry are those of the table, without the unreadable ones.
    std::vector<ComparedEntry*> shown;
    // The pointers lead into rows, which must not grow or shrink while they are in use. Missing
    // and failed entries stay in as neighbours, although they add nothing to the scatter.
    for (TableRow& row : rows)
        if (row.entry.status != EntryStatus::unreadable) shown.push_back(&row.entry);
    // The first entry has no line before it and the last none after it; a null pointer stands for
    // either.
    for (size_t i = 0; i < shown.size(); ++i)
        emendEntry(*shown[i], i > 0 ? shown[i - 1] : nullptr, i + 1 < shown.size() ? shown[i + 1] : nullptr, mode,
                   degrees, median);
}

std::string markText(const ComparedEntry& entry) {
    if (entry.status != EntryStatus::compared) return "";
    switch (entry.mark) {
        case EntryMark::none:
            return "";
        case EntryMark::one:
            return "*";
        case EntryMark::more:
            break;
    }
    // Only this strongest mark can name a place: a miscopied place of 2 gives "**[2]". Neither
    // readTableRow nor compareRow sets that place.
    if (entry.miscopiedPlace == kNoPlace) return "**";
    return "**[" + std::to_string(entry.miscopiedPlace) + "]";
}

}  // namespace talmorix
