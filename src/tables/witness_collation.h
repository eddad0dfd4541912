// Several witnesses of one table set side by side, argument by argument,
// with the computation as arbiter: where they differ, which of them share a
// reading, which reading stands alone, and which agree with the computation.
#pragma once

#include <string>
#include <vector>

#include "tables/table_compare.h"
#include "tables/table_settings.h"

namespace talmorix {

struct Witness {
    std::string name;
    std::string path;
    std::vector<TableRow> rows;  // every line read, the unreadable ones included
};

constexpr int kNoRow = -1;
constexpr int kNoWitness = -1;

struct CollatedArgument {
    TableValue argument;
    std::string argumentText;  // as the first witness that has it writes it
    std::vector<int> rowOf;    // for each witness its row here, or kNoRow
    bool variant = false;      // two witnesses read here give different readings
    std::vector<int> agreeing;  // the witnesses whose reading has d = 0
    int singular = kNoWitness;  // the witness alone against at least two others that agree
};

// An argument given a second time in one witness: it is left out there.
struct RepeatedArgument {
    int witness = 0;
    int row = 0;
    int firstLine = 0;  // the line that gave it first
};

struct Alignment {
    std::vector<CollatedArgument> arguments;  // in the order they first appear, witness by witness
    std::vector<RepeatedArgument> repeated;
};

// The arguments of all witnesses, each once, with each witness's row there.
// Rows whose argument could not be read stay out.
Alignment alignWitnesses(const std::vector<Witness>& witnesses, Mode mode);

// Whether a witness has a reading at an argument: a row with a value read.
bool hasReading(const TableRow& row);
// Two readings are the same when they are one value at the same places.
bool sameReading(const TableRow& a, const TableRow& b);

// Once every row is compared: variants, agreement with the computation and
// singular readings.
void collate(std::vector<CollatedArgument>& arguments, const std::vector<Witness>& witnesses);

struct SingularReading {
    int witness = 0;
    std::string argumentText;
    std::string reading;
};

struct CollationSummary {
    long long variants = 0;
    std::vector<std::vector<long long>> sameAtVariants;  // [a][b]: variant arguments where a and b read the same
    std::vector<SingularReading> singular;
    std::vector<std::string> noneAgreeing;  // arguments read and compared where no witness has d = 0
};

CollationSummary summarizeCollation(const std::vector<CollatedArgument>& arguments,
                                    const std::vector<Witness>& witnesses);

// The summary's lines after each witness's own, without line breaks.
std::vector<std::string> collationSummaryLines(const CollationSummary& summary,
                                               const std::vector<Witness>& witnesses);

// The names of the agreeing witnesses, "A B", or "-" for none.
std::string agreeingText(const CollatedArgument& argument, const std::vector<Witness>& witnesses);

// The computed value at the readings' places: one text, or the distinct ones
// joined by " / " where the readings have different places.
std::string computedText(const CollatedArgument& argument, const std::vector<Witness>& witnesses);

}  // namespace talmorix
