/*
 * Builds the apparatus from arguments already aligned and collated. For each argument the
 * witnesses are sorted into those that agree with the computed value, those without a reading and
 * those that read otherwise, the last grouped by the text of their reading. An argument with
 * nothing to report is dropped.
 */
#include "tables/witness_apparatus.h"

namespace talmorix {

std::string readingText(const TableRow& row, Mode mode) {
    const ComparedEntry& e = row.entry;
    if (e.status == EntryStatus::compared || e.status == EntryStatus::failed) return valueTextAtPlaces(row.table, mode, e.places);
    return e.tableText;
}

std::vector<ApparatusEntry> apparatusOf(const std::vector<CollatedArgument>& arguments,
                                        const std::vector<Witness>& witnesses, Mode mode) {
    std::vector<ApparatusEntry> entries;
    for (const CollatedArgument& argument : arguments) {
        ApparatusEntry entry;
        entry.argument = valueText(argument.argument, mode);
        entry.lemma = computedText(argument, witnesses);
        bool differs = false;
        for (size_t w = 0; w < witnesses.size(); ++w) {
            const std::string& siglum = witnesses[w].name;
            const int at = argument.rowOf[w];
            const TableRow* row = at == kNoRow ? nullptr : &witnesses[w].rows[static_cast<size_t>(at)];
            if (!row || !hasReading(*row)) {
                entry.omitted.push_back(siglum);
                // A blank value is enough to report the argument. A witness without a row here, or
                // with a row that is unreadable, is listed as omitted but does not bring the
                // argument in by itself.
                differs = differs || (row && row->entry.status == EntryStatus::missing);
                continue;
            }
            const ComparedEntry& e = row->entry;
            if (e.status == EntryStatus::compared && e.d == 0) {
                entry.lemmaSigla.push_back(siglum);
                continue;
            }
            differs = true;
            // The message replaces the computed value as the lemma for the whole argument.
            if (e.status == EntryStatus::failed) entry.lemma = "error: " + e.computedText;
            const std::string text = readingText(*row, mode);
            ApparatusReading* same = nullptr;
            for (ApparatusReading& r : entry.readings)
                if (r.reading == text) same = &r;
            if (!same) {
                // The d and the mark are those of the first witness with this text; later ones add
                // just their name.
                entry.readings.push_back(ApparatusReading{
                    text, {}, e.status == EntryStatus::compared ? wideText(e.d) : "", markText(e)});
                // Taken after the insertion, which may move the readings.
                same = &entry.readings.back();
            }
            same->sigla.push_back(siglum);
        }
        if (differs) entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace talmorix
