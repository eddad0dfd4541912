// The critical apparatus of several witnesses of one table: the computed
// value is the lemma, and at each argument where a witness reads otherwise,
// or leaves its value blank, each other reading follows with the witnesses
// that give it, its d and mark.
#pragma once

#include <string>
#include <vector>

#include "tables/witness_collation.h"

namespace talmorix {

struct ApparatusReading {
    std::string reading;             // in the calculator's notation at its places
    std::vector<std::string> sigla;  // the witnesses that read it, in their order
    std::string d;                   // empty where the computation failed
    std::string mark;
};

struct ApparatusEntry {
    std::string argument;                 // in the calculator's notation
    std::string lemma;                    // the computed value, or the computation's message
    std::vector<std::string> lemmaSigla;  // the witnesses that agree with it (d = 0)
    std::vector<ApparatusReading> readings;
    std::vector<std::string> omitted;  // the witnesses without a reading here
};

// A witness's reading in the calculator's notation: its value at its own
// places, or the text of a blank ("-", "?").
std::string readingText(const TableRow& row, Mode mode);

// An entry for each argument where a witness's reading differs from the
// computed value or a witness leaves its value blank, in the order of
// `arguments` (compared and collated).
std::vector<ApparatusEntry> apparatusOf(const std::vector<CollatedArgument>& arguments,
                                        const std::vector<Witness>& witnesses, Mode mode);

}  // namespace talmorix
