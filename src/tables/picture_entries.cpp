/*
 * Turns the rows of a compared table into the entries its pictures draw, one for each row and in
 * the same order, and the settings into the words of the legend. pictureEntries copies texts and
 * d, places the argument on a numeric axis and works out the second difference from the current
 * row and the two known rows it remembers.
 */
#include "tables/picture_entries.h"

#include <cmath>

#include "tables/exact_units.h"
#include "tables/last_place.h"

namespace talmorix {

namespace {

// The exact count is divided by the units of a whole, in long double, and narrowed to double last;
// the result serves as a position and not for comparing values.
double axisPlace(const TableValue& v) {
    if (v.isDecimal) return static_cast<double>(v.decimal);
    return static_cast<double>(static_cast<long double>(unitsOf(v.sexagesimal)) /
                               static_cast<long double>(powerOfSixty(kLastPlace)));
}

// a − 2b + c in units of a's last place.
bool secondDifference(const TableRow& a, const TableRow& b, const TableRow& c, WideInteger& out) {
    if (a.table.isDecimal != b.table.isDecimal || b.table.isDecimal != c.table.isDecimal) return false;
    if (a.table.isDecimal) {
        // The three values are counted at a's places, even if b or c has more: 0.30, 0.20 and 0.15
        // give 30 - 40 + 15 = 5. A value too large to count gives no second difference.
        const int places = a.entry.places;
        WideInteger x = 0, y = 0, z = 0;
        if (!decimalCount(a.table.decimal, places, x) || !decimalCount(b.table.decimal, places, y) ||
            !decimalCount(c.table.decimal, places, z))
            return false;
        out = x - 2 * y + z;
        return true;
    }
    // The difference is taken in exact units and cut once; cutting the three values first could
    // add up their roundings.
    const WideInteger second = unitsOf(a.table.sexagesimal) - 2 * unitsOf(b.table.sexagesimal) +
                               unitsOf(c.table.sexagesimal);
    out = unitsAtPrecision(second, precisionOf(a.entry), PlaceCut::round);
    return true;
}

}  // namespace

std::vector<PictureEntry> pictureEntries(const std::vector<TableRow>& rows) {
    std::vector<PictureEntry> entries;
    entries.reserve(rows.size());
    // The rows of the table column so far (unreadable lines are not in it).
    const TableRow* before[2] = {nullptr, nullptr};
    // The loop variable must stay a reference: `before` keeps pointers to the rows, the latest in
    // [0] and the one before it in [1], and a copy would be gone after its turn.
    for (const TableRow& row : rows) {
        const ComparedEntry& e = row.entry;
        PictureEntry p;
        p.hasArgument = row.entry.argumentRead;
        if (row.entry.argumentRead) p.argument = axisPlace(e.argument);
        p.argumentText = e.argumentText;
        p.tableText = e.tableText;
        p.computedText = e.computedText;
        p.outcome = outcomeOf(e.status);
        p.d = e.d;
        p.reading = e.reading;
        // An unreadable row leaves `before` untouched, so the rows around it count as neighbours.
        // A missing or failed one clears both, and the next second difference comes at the third
        // compared row after it.
        if (e.status != EntryStatus::unreadable) {
            const bool known = e.status == EntryStatus::compared;
            if (known && before[0] && before[1])
                p.hasSecondDifference = secondDifference(row, *before[0], *before[1], p.secondDifference);
            // The older pointer has to be moved before [0] is overwritten.
            before[1] = before[0];
            before[0] = known ? &row : nullptr;
            if (!known) before[1] = nullptr;
        }
        entries.push_back(std::move(p));
    }
    return entries;
}

EntryOutcome outcomeOf(EntryStatus status) {
    switch (status) {
        case EntryStatus::compared: return EntryOutcome::compared;
        case EntryStatus::missing: return EntryOutcome::missing;
        case EntryStatus::unreadable: return EntryOutcome::unreadable;
        case EntryStatus::failed: break;
    }
    return EntryOutcome::failed;
}

PictureLegend pictureLegend(const TableSettings& s) {
    PictureLegend legend;
    legend.keys = s.keys;
    legend.radius = std::to_string(s.radius);
    legend.unit = s.unit == AngleUnit::radians ? "radians" : "degrees";
    // A plot is of a comparison, so without --places each value was cut at its table value's places.
    legend.places = s.places == kAllPlaces ? "each table value's" : std::to_string(s.places);
    legend.rounding = s.cut == PlaceCut::round ? "rounded" : "truncated";
    // Fields are joined in the order of the settings, with the separator from the second on.
    for (const MemorySetting& m : s.memory)
        legend.memory += (legend.memory.empty() ? "" : ", ") + std::to_string(m.field) + " = " + m.text;
    return legend;
}

}  // namespace talmorix
