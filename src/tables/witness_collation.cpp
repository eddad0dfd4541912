/*
 * Sets several witnesses of a table side by side and reports where they part. The arguments are
 * aligned first, then collated, which marks the variants, the agreeing witnesses and a witness
 * that stands alone; the summary counts from those marks and the last step writes it out as lines.
 * Rows are not copied but referred to by witness and row number, so the same witnesses, in the
 * same order and with unchanged rows, must be passed to every step.
 */
#include "tables/witness_collation.h"

#include <algorithm>
#include <map>

namespace talmorix {

namespace {

// A decimal value never equals a sexagesimal one. Sexagesimal signs are compared as zero or
// nonzero, and the digits must match in every position.
bool sameValue(const TableValue& a, const TableValue& b) {
    if (a.isDecimal != b.isDecimal) return false;
    if (a.isDecimal) return a.decimal == b.decimal;
    return (a.sexagesimal.sign != 0) == (b.sexagesimal.sign != 0) &&
           std::equal(std::begin(a.sexagesimal.digits), std::end(a.sexagesimal.digits), std::begin(b.sexagesimal.digits));
}

const TableRow* rowAt(const CollatedArgument& argument, const std::vector<Witness>& witnesses, size_t w) {
    const int row = argument.rowOf[w];
    return row == kNoRow ? nullptr : &witnesses[w].rows[static_cast<size_t>(row)];
}

// Null both where the witness has no row for the argument and where its row has no reading, so
// callers need a single test.
const TableRow* readingAt(const CollatedArgument& argument, const std::vector<Witness>& witnesses, size_t w) {
    const TableRow* row = rowAt(argument, witnesses, w);
    return row && hasReading(*row) ? row : nullptr;
}

std::string joined(const std::vector<std::string>& texts, const char* between) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : between) + t;
    return out;
}

}  // namespace

// A failed computation still leaves a reading, since it is the table's value that was read.
bool hasReading(const TableRow& row) {
    return row.entry.status == EntryStatus::compared || row.entry.status == EntryStatus::failed;
}

// The places count as part of the reading: equal values given to different numbers of places are
// different readings.
bool sameReading(const TableRow& a, const TableRow& b) {
    return sameValue(a.table, b.table) && a.entry.places == b.entry.places &&
           a.entry.lastPlaceDecimals == b.entry.lastPlaceDecimals && a.entry.tenThousandths == b.entry.tenThousandths;
}

// Arguments come out in the order they are first met, going through the witnesses one after
// another, so those found just in a later witness stand at the end.
Alignment alignWitnesses(const std::vector<Witness>& witnesses, Mode mode) {
    Alignment alignment;
    std::map<std::string, size_t> seen;  // an argument's own text in the mode: its place in the alignment
    for (size_t w = 0; w < witnesses.size(); ++w) {
        const std::vector<TableRow>& rows = witnesses[w].rows;
        for (size_t r = 0; r < rows.size(); ++r) {
            const TableRow& row = rows[r];
            // Rows with a blank value pass, so that the argument is still known to be in that
            // witness.
            if (!row.entry.argumentRead || row.entry.status == EntryStatus::unreadable) continue;
            // The key is the argument's value written out in one notation, so different spellings
            // of the same argument meet. The size is the place the new argument will take; when
            // the key is already known, nothing is inserted and the old place is returned.
            const auto [at, added] = seen.emplace(valueText(row.entry.argument, mode), alignment.arguments.size());
            if (added) {
                CollatedArgument argument;
                argument.argument = row.entry.argument;
                argument.argumentText = row.entry.argumentText;
                argument.rowOf.assign(witnesses.size(), kNoRow);
                alignment.arguments.push_back(std::move(argument));
            }
            CollatedArgument& argument = alignment.arguments[at->second];
            // The first row of a witness for an argument is the one collated. A later one is
            // recorded as repeated, with the line of the first.
            if (argument.rowOf[w] == kNoRow) {
                argument.rowOf[w] = static_cast<int>(r);
            } else {
                alignment.repeated.push_back(RepeatedArgument{
                    static_cast<int>(w), static_cast<int>(r), rows[static_cast<size_t>(argument.rowOf[w])].entry.line});
            }
        }
    }
    return alignment;
}

void collate(std::vector<CollatedArgument>& arguments, const std::vector<Witness>& witnesses) {
    for (CollatedArgument& argument : arguments) {
        // Marks of an earlier run are cleared, so the arguments can be collated again.
        argument.variant = false;
        argument.agreeing.clear();
        argument.singular = kNoWitness;
        std::vector<size_t> read;
        for (size_t w = 0; w < witnesses.size(); ++w) {
            const TableRow* row = readingAt(argument, witnesses, w);
            if (!row) continue;
            read.push_back(w);
            if (row->entry.status == EntryStatus::compared && row->entry.d == 0)
                argument.agreeing.push_back(static_cast<int>(w));
        }
        // Comparing with the first reading is enough, as one difference makes the argument a
        // variant.
        for (size_t i = 1; i < read.size() && !argument.variant; ++i)
            argument.variant = !sameReading(*readingAt(argument, witnesses, read[0]), *readingAt(argument, witnesses, read[i]));
        // With two differing readings neither can be called the odd one out.
        if (!argument.variant || read.size() < 3) continue;
        // One witness alone: every other reading is the same, and not its.
        for (size_t alone : read) {
            // Leaves out one witness at a time and asks whether the rest agree. For readings A, A,
            // B, leaving out an A leaves A and B, which differ; leaving out B leaves A and A, so B
            // is singular. For A, A, B, B no choice works and none is marked.
            const TableRow* others = nullptr;
            bool together = true;
            for (size_t w : read) {
                if (w == alone) continue;
                const TableRow* row = readingAt(argument, witnesses, w);
                if (!others) others = row;
                together = together && sameReading(*others, *row);
            }
            if (together && !sameReading(*others, *readingAt(argument, witnesses, alone))) {
                argument.singular = static_cast<int>(alone);
                break;
            }
        }
    }
}

// Needs the marks set by collate: without them every compared argument would count as one where no
// witness agrees.
CollationSummary summarizeCollation(const std::vector<CollatedArgument>& arguments,
                                    const std::vector<Witness>& witnesses) {
    CollationSummary s;
    const size_t n = witnesses.size();
    s.sameAtVariants.assign(n, std::vector<long long>(n, 0));
    for (const CollatedArgument& argument : arguments) {
        bool compared = false;
        for (size_t w = 0; w < n; ++w) {
            const TableRow* row = readingAt(argument, witnesses, w);
            compared = compared || (row && row->entry.status == EntryStatus::compared);
        }
        // Where no reading could be compared, as when all computations failed, there is nothing to
        // agree with and the argument is not listed.
        if (compared && argument.agreeing.empty()) s.noneAgreeing.push_back(argument.argumentText);
        if (!argument.variant) continue;
        ++s.variants;
        for (size_t a = 0; a < n; ++a)
            for (size_t b = 0; b < n; ++b) {
                const TableRow* x = readingAt(argument, witnesses, a);
                const TableRow* y = readingAt(argument, witnesses, b);
                // The square is symmetric, and its diagonal counts the variant arguments at which
                // a witness has a reading.
                if (x && y && sameReading(*x, *y)) ++s.sameAtVariants[a][b];
            }
        if (argument.singular != kNoWitness)
            s.singular.push_back(SingularReading{argument.singular, argument.argumentText,
                                                 rowAt(argument, witnesses, static_cast<size_t>(argument.singular))->entry.tableText});
    }
    return s;
}

std::vector<std::string> collationSummaryLines(const CollationSummary& s, const std::vector<Witness>& witnesses) {
    std::vector<std::string> lines;
    const size_t n = witnesses.size();
    lines.push_back("variant arguments: " + std::to_string(s.variants));
    if (s.variants > 0) {
        lines.push_back("the same reading at the variant arguments:");
        // A square of counts, the names along both sides, right-aligned.
        size_t width = 0;
        for (const Witness& w : witnesses) width = std::max(width, w.name.size());
        std::vector<size_t> widths(n);
        for (size_t b = 0; b < n; ++b) {
            widths[b] = witnesses[b].name.size();
            // A column is as wide as its name or its longest count, so the subtractions that make
            // the padding below cannot go under zero.
            for (size_t a = 0; a < n; ++a) widths[b] = std::max(widths[b], std::to_string(s.sameAtVariants[a][b]).size());
        }
        std::string head(width, ' ');
        for (size_t b = 0; b < n; ++b) head += "  " + std::string(widths[b] - witnesses[b].name.size(), ' ') + witnesses[b].name;
        lines.push_back(head);
        for (size_t a = 0; a < n; ++a) {
            std::string line = witnesses[a].name + std::string(width - witnesses[a].name.size(), ' ');
            for (size_t b = 0; b < n; ++b) {
                // A witness compared with itself says nothing and gets a dash.
                const std::string cell = a == b ? "-" : std::to_string(s.sameAtVariants[a][b]);
                line += "  " + std::string(widths[b] - cell.size(), ' ') + cell;
            }
            lines.push_back(line);
        }
    }
    std::vector<std::string> singular;
    for (const SingularReading& r : s.singular)
        singular.push_back(witnesses[static_cast<size_t>(r.witness)].name + " at " + r.argumentText + " (" + r.reading + ")");
    lines.push_back("singular readings: " + (singular.empty() ? std::string("none") : joined(singular, ", ")));
    lines.push_back("no witness agrees with the computation at: " +
                    (s.noneAgreeing.empty() ? std::string("none") : joined(s.noneAgreeing, ", ")));
    return lines;
}

std::string agreeingText(const CollatedArgument& argument, const std::vector<Witness>& witnesses) {
    std::vector<std::string> names;
    for (int w : argument.agreeing) names.push_back(witnesses[static_cast<size_t>(w)].name);
    return names.empty() ? "-" : joined(names, " ");
}

// The distinct computed texts of the compared rows, joined by " / " when the rows of the witnesses
// carry different ones. If none was compared, the first text that is not empty stands in, such as
// the message of a failed computation.
std::string computedText(const CollatedArgument& argument, const std::vector<Witness>& witnesses) {
    std::vector<std::string> texts;
    std::string fallback;
    for (size_t w = 0; w < witnesses.size(); ++w) {
        const TableRow* row = rowAt(argument, witnesses, w);
        if (!row) continue;
        if (fallback.empty()) fallback = row->entry.computedText;
        if (row->entry.status == EntryStatus::compared &&
            std::find(texts.begin(), texts.end(), row->entry.computedText) == texts.end())
            texts.push_back(row->entry.computedText);
    }
    return texts.empty() ? fallback : joined(texts, " / ");
}

}  // namespace talmorix
