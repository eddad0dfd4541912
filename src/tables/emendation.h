// The reading that explains a compared entry's difference as a copying
// error: one digit miswritten (perhaps with the last place off by one as
// well), two neighbouring places transposed, the line above's or below's
// value written here (a shifted line), or the sign; and the scatter of a table's differences, which
// decides whether the last place alone may be read otherwise.
#pragma once

#include <string>
#include <vector>

#include "notation/modes.h"
#include "tables/compared_entry.h"
#include "tables/last_place.h"

namespace talmorix {

// How a value's places are written: what they are called and how far each
// digit goes.
struct ValueForm {
    bool decimal = false;        // a decimal value: each place a decimal digit
    WrittenPrecision precision;  // of a decimal value, `places` are its decimals
    Mode mode = Mode::greek;
    bool degrees = true;  // the integer place counts degrees (else units)
};

// A neighbouring line's computed value, when it has one at the same
// precision: a table value that is within 1 of it was copied from that line.
struct NeighbourValue {
    bool known = false;
    WideInteger count = 0;     // at the precision of the entry it is beside
    std::string argumentText;  // its argument, as written
};

struct EmendationCase {
    WideInteger table = 0;     // the table value, counted in units of its last place
    WideInteger computed = 0;  // the computed value cut to the same precision
    ValueForm form;
    NeighbourValue above, below;
    // The entry stands out from the table's scatter, so that a change of the
    // last place alone, which explains any small difference, is proposed.
    bool standsOut = false;
};

// In the order a tie between readings equally near the computed value goes.
enum class ReadingKind { none, digit, sign, transposed, lineAbove, lineBelow, digitAndLast, lastPlace };

struct Reading {
    ReadingKind kind = ReadingKind::none;
    int place = kNoPlace;  // the one place a digit or last-place reading changes
    std::string text;      // "minutes 47 for 41"; empty for none
};

// The reading nearest the computed value, for an entry with |d| >= 2; none
// when no reading leaves the value within 1 of the computed one.
Reading proposeReading(const EmendationCase& c);

// The same before the table's scatter is known: the best reading of every
// kind but the last place alone, and the last place alone, which is shown
// only where there is no other and the entry stands out.
struct Readings {
    Reading other;
    Reading lastPlace;
};
Readings proposeReadings(const EmendationCase& c);  // c.standsOut aside
Reading chosenReading(const Readings& readings, bool outstanding);

// A place's name: sexagesimal places "degrees" (or "units"), "minutes",
// "seconds", "thirds" ...; above the units "sixties", "sixties^2" ...; a
// decimal value's "units", "tenths", "tens" ...; `decimal` k > 0 names the
// k-th decimal written on sexagesimal place `place` ("tenths of seconds");
// a Chinese value's places after "F" by their number ("place 2 after F").
std::string placeName(int place, int decimal, const ValueForm& form);

// The |d| of a table's entries with d != 0, counted so that their median is
// exact at any length: small ones by value, the rest kept.
struct DifferenceScatter {
    std::vector<long long> small;  // small[m]: how many have |d| = m
    std::vector<WideInteger> large;
    long long count = 0;
};
void addDifference(DifferenceScatter& scatter, WideInteger d);
// Twice the median (the two middle values summed), 0 for no entries.
WideInteger twiceMedian(const DifferenceScatter& scatter);

// The entry stands out: |d| >= 5 and |d| >= 3 × the median.
constexpr int kLeastStandingOut = 5;
constexpr int kTimesMedian = 3;
bool standsOut(WideInteger d, WideInteger twiceMedianOfTable);

// A compared entry's readings, with the entries of the lines above and below
// it (null for none); only a compared neighbour at the same precision can
// have had its value copied here. None for |d| < 2.
Readings entryReadings(const ComparedEntry& entry, const ComparedEntry* above, const ComparedEntry* below, Mode mode,
                       bool degrees);
// The entry's reading and its mark's place.
void setReading(ComparedEntry& entry, const Reading& reading);
// Both, against the table's scatter.
void emendEntry(ComparedEntry& entry, const ComparedEntry* above, const ComparedEntry* below, Mode mode, bool degrees,
                WideInteger twiceMedianOfTable);

}  // namespace talmorix
