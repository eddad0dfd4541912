/*
 * Runs the keys a second time in real arithmetic and measures how far a computed or tabulated
 * value lies from that result. trueValuesStart reads the keys and the starting state into one
 * shared record, which computedTrueCells and comparedTrueCells then use for each row, so it must
 * have succeeded first. trueSetMemory may change a memory field between rows. Both row functions
 * fill the cells in the same order: argument and failure, then the true value's text, then the
 * error if there is something to measure.
 */
#include "table_command/table_truth.h"

#include <cstdio>

#include "screen/messages.h"
#include "sexagesimal/conversion.h"
#include "tables/true_summary.h"
#include "truth/true_program.h"
#include "truth/true_value.h"

namespace talmorix {

namespace {

// Read once a process, before the workers start.
struct TrueTable {
    // Kept apart from `start` so that trueSetMemory can change a memory field without the keys
    // being read again.
    TrueProgram program;
    TrueStart start;
};

// Built on the first call and held once per process, so a memory field set in one process is not
// seen by another.
TrueTable& trueTable() {
    static TrueTable made;
    return made;
}

TrueInput inputOf(const TableValue& value) {
    TrueInput input;
    input.isDecimal = value.isDecimal;
    input.decimal = value.decimal;
    input.sexagesimal = value.sexagesimal;
    return input;
}

// Serves the cells' argument only. Digits lost in the cast to double do not reach the error, which
// is measured from the value itself.
double numberOf(const TableValue& value) {
    return static_cast<double>(value.isDecimal ? value.decimal : sexagesimalToDecimal(value.sexagesimal));
}

// Meant for a result that is not ok: a nonzero error code is named first, and zero means that the
// overflow kind holds the reason.
std::string failureText(const TrueResult& r) {
    return "error: " + std::string(r.errorCode != 0 ? errorText(r.errorCode) : overflowText(r.overflowKind));
}

// The true value written at a precision, rounded: sexagesimal places (of a
// ten-thousandth in mode C, with decimals on the last), or decimals.
std::string trueText(const TrueResult& r, Mode mode, WrittenPrecision precision) {
    // The mode the result ended in decides between decimals and places, not the table's mode. With
    // decimals only precision.places counts: 3.14159 at 2 places gives "3.14".
    if (isDecimalMode(r.mode)) {
        char text[96];
        std::snprintf(text, sizeof text, "%.*Lf", precision.places, r.value.high + r.value.low);
        return text;
    }
    SexagesimalNumber x;
    if (!trueAtPlaces(r.value, kLastPlace, x)) return "overflow";
    return sexagesimalTextAtPrecision(x, precision, mode);
}

// After a failure the reason stands in the true value's column and hasError stays false, so
// trueOutcome passes the row on as failed.
TrueCells cellsOf(const TrueResult& r, const TableValue& argument) {
    TrueCells cells;
    cells.argument = numberOf(argument);
    cells.computed = r.ok;
    if (!r.ok) cells.trueText = failureText(r);
    return cells;
}

// Sets flag, number and text together so that they cannot disagree.
void setError(TrueCells& cells, double e) {
    cells.hasError = true;
    cells.e = e;
    cells.errorText = errorText(e);
}

}  // namespace

bool trueValuesStart(const TableSettings& settings, const std::vector<Key>& keys, std::string& why) {
    TrueTable& t = trueTable();
    t.program = readTrueProgram(keys, settings.mode);
    if (!t.program.ok) {
        why = "--true: the keys hold " + t.program.refused + ", which has no real value to follow";
        return false;
    }
    // Starting afresh clears memory fields left from an earlier call, since the loop below sets
    // only those named in the settings.
    t.start = TrueStart{};
    t.start.mode = settings.mode;
    t.start.radius = settings.radius;
    t.start.unit = settings.unit;
    for (const MemorySetting& m : settings.memory) t.start.memory[m.field] = inputOf(m.value);
    return true;
}

void trueSetMemory(int field, const TableValue& value) { trueTable().start.memory[field] = inputOf(value); }

TrueCells computedTrueCells(const TableSettings& settings, const TableValue& argument, const ComputedValue& computed) {
    const TrueResult r = runTrueProgram(trueTable().program, trueTable().start, inputOf(argument));
    TrueCells cells = cellsOf(r, argument);
    if (!r.ok) return cells;
    const int places = settings.places == kAllPlaces ? kLastPlace : settings.places;
    // In mode C --places counts the places of a ten-thousandth.
    const bool tenThousandths = settings.places != kAllPlaces && settings.mode == Mode::chinese;
    cells.trueText = trueText(r, settings.mode, WrittenPrecision{places, 0, tenThousandths});
    // The true value is shown even when no error can be given: the calculator failed, or one
    // result is decimal and the other sexagesimal.
    if (!computed.ok || computed.value.isDecimal != isDecimalMode(r.mode)) return cells;
    // The error is measured at the same places as the text above, so the two columns agree on what
    // the last place is.
    setError(cells, computed.value.isDecimal ? unitsFromTruth(computed.value.decimal, r.value, places)
                                             : unitsFromTruth(computed.value.sexagesimal, r.value, places, 0, tenThousandths));
    return cells;
}

// The error here belongs to the table's own entry, row.table, and not to what the calculator
// computed for it.
TrueCells comparedTrueCells(const TableSettings& settings, const TableRow& row) {
    const ComparedEntry& entry = row.entry;
    const TrueResult r = runTrueProgram(trueTable().program, trueTable().start, inputOf(entry.argument));
    TrueCells cells = cellsOf(r, entry.argument);
    if (!r.ok) return cells;
    // An entry whose computation failed still has its error measured. With any other status the
    // true value is written to the last place and no error follows.
    const bool valued = entry.status == EntryStatus::compared || entry.status == EntryStatus::failed;
    cells.trueText = trueText(r, settings.mode, valued ? precisionOf(entry) : WrittenPrecision{kLastPlace, 0, false});
    if (!valued || row.table.isDecimal != isDecimalMode(r.mode)) return cells;
    setError(cells, row.table.isDecimal ? unitsFromTruth(row.table.decimal, r.value, entry.places)
                                        : unitsFromTruth(row.table.sexagesimal, r.value, entry.places,
                                                         entry.lastPlaceDecimals, entry.tenThousandths));
    return cells;
}

}  // namespace talmorix
