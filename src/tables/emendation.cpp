#include "tables/emendation.h"

#include <algorithm>

namespace talmorix {

namespace {

// One written digit of a value: its place, what one of it is worth in units
// of the last place, and how many values it takes (0: as many as it likes,
// the highest place written).
struct Position {
    int place = 0;
    int decimal = 0;  // k > 0: the k-th decimal written on sexagesimal place `place`
    WideInteger unit = 1;
    WideInteger base = 0;
};

constexpr int kDecimalBase = 10;
constexpr int kMostDecimalPositions = 36;  // 10^36 still fits beside a digit's change

// The highest place a value's integer is split into in a sexagesimal mode:
// mode S writes integer places, G one integer, Z signs and degrees (not
// digits of one place), so there only the fraction's places are read.
int highestPlace(Mode mode) {
    switch (mode) {
        case Mode::sexagesimal: return kFirstPlace;
        case Mode::zodiacal: return 1;
        default: return 0;
    }
}

// The places from the last (unit 1) up. A Chinese value's places before "F"
// are not the ones its text writes, so only those after it are read.
std::vector<Position> positionsOf(const ValueForm& form, WideInteger largest) {
    std::vector<Position> positions;
    const WrittenPrecision& w = form.precision;
    if (w.tenThousandths) {
        for (int p = w.places; p >= 1; --p) positions.push_back({p, 0, powerOfSixty(w.places - p), kPlaceBase});
        return positions;
    }
    if (form.decimal) {
        // up to one place above the highest digit either value has, so that a
        // miswritten leading digit is read too
        for (int p = w.places; w.places - p <= kMostDecimalPositions; --p) {
            const WideInteger unit = powerOfTen(w.places - p);
            positions.push_back({p, 0, unit, kDecimalBase});
            if (unit > largest) break;
        }
        return positions;
    }
    for (int k = w.decimals; k >= 1; --k) positions.push_back({w.places, k, powerOfTen(w.decimals - k), kDecimalBase});
    const int highest = highestPlace(form.mode);
    for (int p = w.places; p >= highest; --p) {
        const bool top = p == highest && p <= 0;
        positions.push_back({p, 0, powerOfSixty(w.places - p) * powerOfTen(w.decimals), top ? 0 : kPlaceBase});
    }
    return positions;
}

WideInteger digitAt(WideInteger magnitude, const Position& at) {
    const WideInteger above = magnitude / at.unit;
    return at.base == 0 ? above : above % at.base;
}

bool fitsIn(WideInteger digit, const Position& at) { return digit >= 0 && (at.base == 0 || digit < at.base); }

const char* const kFractionNames[] = {"minutes", "seconds",  "thirds",  "fourths",    "fifths",
                                      "sixths",  "sevenths", "eighths", "ninths",     "tenths",
                                      "elevenths", "twelfths", "thirteenths", "fourteenths", "fifteenths"};
const char* const kDecimalFractionNames[] = {"tenths", "hundredths", "thousandths", "ten-thousandths",
                                             "hundred-thousandths", "millionths"};
const char* const kDecimalIntegerNames[] = {"units", "tens", "hundreds", "thousands"};

std::string sexagesimalName(int place, const ValueForm& form) {
    if (place == 0) return form.degrees ? "degrees" : "units";
    if (place > 0) return kFractionNames[place - 1];
    return place == -1 ? "sixties" : "sixties^" + std::to_string(-place);
}

std::string decimalName(int place) {
    constexpr int kNamedFractions = sizeof kDecimalFractionNames / sizeof *kDecimalFractionNames;
    constexpr int kNamedIntegers = sizeof kDecimalIntegerNames / sizeof *kDecimalIntegerNames;
    if (place > 0) return place <= kNamedFractions ? kDecimalFractionNames[place - 1] : "10^-" + std::to_string(place);
    return -place < kNamedIntegers ? kDecimalIntegerNames[-place] : "10^" + std::to_string(-place);
}

std::string nameOf(const Position& at, const ValueForm& form) { return placeName(at.place, at.decimal, form); }

struct Candidate {
    Reading reading;
    WideInteger distance = 0;  // |emended - computed|
    int order = 0;             // among readings of one kind: the lower place first
};

// The last place alone explains any difference, so it is the last resort;
// else the nearest, then the kind, then the lower place.
bool before(const Candidate& a, const Candidate& b) {
    const bool aLast = a.reading.kind == ReadingKind::lastPlace, bLast = b.reading.kind == ReadingKind::lastPlace;
    if (aLast != bLast) return bLast;
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.reading.kind != b.reading.kind) return a.reading.kind < b.reading.kind;
    return a.order < b.order;
}

struct Search {
    const EmendationCase& c;
    std::vector<Position> positions;
    int sign = 1;
    WideInteger magnitude = 0;
    std::vector<Candidate> found;

    // The emended value's distance from the computed one, for a magnitude.
    WideInteger off(WideInteger emended) const { return sign * emended - c.computed; }

    void add(ReadingKind kind, int place, std::string text, WideInteger distance, int order) {
        found.push_back(Candidate{Reading{kind, place, std::move(text)}, distance, order});
    }

    std::string change(const Position& at, WideInteger to, WideInteger from) const {
        return nameOf(at, c.form) + " " + wideText(to) + " for " + wideText(from);
    }

    void digits() {
        const WideInteger target = sign * c.computed;
        for (size_t i = 0; i < positions.size(); ++i) {
            const Position& at = positions[i];
            const WideInteger a = digitAt(magnitude, at);
            const WideInteger q = divideRounded(target - magnitude, at.unit);
            for (const WideInteger b : {a + q, a + q - 1, a + q + 1}) {
                if (b == a || !fitsIn(b, at)) continue;
                const WideInteger emended = magnitude + (b - a) * at.unit;
                const WideInteger r = off(emended);
                if (wideAbs(r) <= 1) {
                    add(i == 0 ? ReadingKind::lastPlace : ReadingKind::digit, at.place, change(at, b, a), wideAbs(r),
                        static_cast<int>(i));
                } else if (wideAbs(r) == 2 && i > 0) {
                    // the last place one nearer as well, where it takes no carry
                    const Position& last = positions[0];
                    const WideInteger step = (r > 0 ? -1 : 1) * sign;
                    const WideInteger l = digitAt(emended, last);
                    if (!fitsIn(l + step, last)) continue;
                    add(ReadingKind::digitAndLast, kNoPlace, change(at, b, a) + ", " + change(last, l + step, l), 1,
                        static_cast<int>(i));
                }
            }
        }
    }

    void transpositions() {
        for (size_t i = 0; i + 1 < positions.size(); ++i) {
            const Position& low = positions[i];
            const Position& high = positions[i + 1];
            if ((low.decimal > 0) != (high.decimal > 0)) continue;
            const WideInteger a = digitAt(magnitude, low), b = digitAt(magnitude, high);
            if (a == b || !fitsIn(b, low) || !fitsIn(a, high)) continue;
            const WideInteger emended = magnitude + (b - a) * low.unit + (a - b) * high.unit;
            const WideInteger r = off(emended);
            if (wideAbs(r) > 1) continue;
            const char* separator = c.form.decimal || low.decimal > 0 ? "" : ",";
            add(ReadingKind::transposed, kNoPlace,
                nameOf(high, c.form) + " and " + nameOf(low, c.form) + " transposed: " + wideText(a) + separator +
                    wideText(b) + " for " + wideText(b) + separator + wideText(a),
                wideAbs(r), static_cast<int>(i));
        }
    }

    // A neighbour within a unit of this entry's own value is the table's
    // scatter, not a line copied.
    void neighbour(const NeighbourValue& n, ReadingKind kind) {
        if (!n.known || wideAbs(n.count - c.computed) < 2) return;
        const WideInteger r = c.table - n.count;
        if (wideAbs(r) <= 1) add(kind, kNoPlace, "shifted line: the value of " + n.argumentText, wideAbs(r), 0);
    }

    void opposite() {
        if (c.table == 0) return;
        const WideInteger r = -c.table - c.computed;
        if (wideAbs(r) <= 1) add(ReadingKind::sign, kNoPlace, "the opposite sign", wideAbs(r), 0);
    }
};

constexpr long long kSmallDifferences = 1024;

bool samePrecision(const ComparedEntry& a, const ComparedEntry& b) {
    return a.places == b.places && a.lastPlaceDecimals == b.lastPlaceDecimals && a.tenThousandths == b.tenThousandths;
}

NeighbourValue neighbourOf(const ComparedEntry* beside, const ComparedEntry& entry) {
    if (!beside || beside->status != EntryStatus::compared || !samePrecision(*beside, entry)) return {};
    return NeighbourValue{true, beside->tableCount - beside->d, beside->argumentText};
}

}  // namespace

std::string placeName(int place, int decimal, const ValueForm& form) {
    if (form.decimal) return decimalName(place);
    if (form.precision.tenThousandths) return "place " + std::to_string(place) + " after F";
    if (decimal == 0) return sexagesimalName(place, form);
    return decimalName(decimal) + " of " + sexagesimalName(place, form);
}

Readings proposeReadings(const EmendationCase& c) {
    Readings readings;
    const WideInteger d = c.table - c.computed;
    if (wideAbs(d) < 2) return readings;
    Search search{c, positionsOf(c.form, std::max(wideAbs(c.table), wideAbs(c.computed))), c.table < 0 ? -1 : 1,
                  wideAbs(c.table), {}};
    search.digits();
    search.transpositions();
    search.neighbour(c.above, ReadingKind::lineAbove);
    search.neighbour(c.below, ReadingKind::lineBelow);
    search.opposite();
    const Candidate* best[2] = {nullptr, nullptr};  // of the others, of the last place alone
    for (const Candidate& found : search.found) {
        const Candidate*& kept = best[found.reading.kind == ReadingKind::lastPlace ? 1 : 0];
        if (!kept || before(found, *kept)) kept = &found;
    }
    if (best[0]) readings.other = best[0]->reading;
    if (best[1]) readings.lastPlace = best[1]->reading;
    return readings;
}

Reading chosenReading(const Readings& readings, bool outstanding) {
    if (readings.other.kind != ReadingKind::none) return readings.other;
    return outstanding ? readings.lastPlace : Reading{};
}

Reading proposeReading(const EmendationCase& c) { return chosenReading(proposeReadings(c), c.standsOut); }

void addDifference(DifferenceScatter& scatter, WideInteger d) {
    if (d == 0) return;
    const WideInteger m = wideAbs(d);
    ++scatter.count;
    if (m >= kSmallDifferences) {
        scatter.large.push_back(m);
        return;
    }
    if (scatter.small.empty()) scatter.small.assign(kSmallDifferences, 0);
    ++scatter.small[static_cast<size_t>(m)];
}

WideInteger twiceMedian(const DifferenceScatter& scatter) {
    if (scatter.count == 0) return 0;
    std::vector<WideInteger> large = scatter.large;
    std::sort(large.begin(), large.end());
    // The k-th smallest |d|, counted from 0.
    const auto nth = [&](long long k) -> WideInteger {
        for (size_t m = 0; m < scatter.small.size(); ++m) {
            if (k < scatter.small[m]) return static_cast<WideInteger>(m);
            k -= scatter.small[m];
        }
        return large[static_cast<size_t>(k)];
    };
    return nth((scatter.count - 1) / 2) + nth(scatter.count / 2);
}

bool standsOut(WideInteger d, WideInteger twiceMedianOfTable) {
    const WideInteger m = wideAbs(d);
    return m >= kLeastStandingOut && 2 * m >= kTimesMedian * twiceMedianOfTable;
}

Readings entryReadings(const ComparedEntry& entry, const ComparedEntry* above, const ComparedEntry* below, Mode mode,
                       bool degrees) {
    if (entry.status != EntryStatus::compared || entry.mark != EntryMark::more) return {};
    EmendationCase c;
    c.table = entry.tableCount;
    c.computed = entry.tableCount - entry.d;
    c.form = ValueForm{isDecimalMode(mode), WrittenPrecision{entry.places, entry.lastPlaceDecimals, entry.tenThousandths},
                       mode, degrees};
    c.above = neighbourOf(above, entry);
    c.below = neighbourOf(below, entry);
    return proposeReadings(c);
}

void setReading(ComparedEntry& entry, const Reading& reading) {
    entry.reading = reading.text;
    const bool onePlace = reading.kind == ReadingKind::digit || reading.kind == ReadingKind::lastPlace;
    entry.miscopiedPlace = onePlace ? reading.place : kNoPlace;
}

void emendEntry(ComparedEntry& entry, const ComparedEntry* above, const ComparedEntry* below, Mode mode, bool degrees,
                WideInteger twiceMedianOfTable) {
    setReading(entry, chosenReading(entryReadings(entry, above, below, mode, degrees),
                                    standsOut(entry.d, twiceMedianOfTable)));
}

}  // namespace talmorix
