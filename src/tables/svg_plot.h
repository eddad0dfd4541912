// The plot of a compared table as a self-contained SVG text: d in units of
// the last place against the argument, and optionally the table's second
// differences in a panel below on the same argument axis, and e against the
// true value in one more.
#pragma once

#include <string>
#include <vector>

#include "notation/modes.h"
#include "tables/picture_entry.h"

namespace talmorix {

enum class DifferencesPanel { hidden, shown };
// The panel of e against the true value, below the others.
enum class TrueErrorPanel { hidden, shown };

// The whole document: no scripts, no fonts or files from outside. One marker
// per compared entry, filled for |d| ≥ 2, each with a <title> naming the
// argument, both values and d. Argument ticks in the notation of `mode`.
std::string writeSvgPlot(const std::vector<PictureEntry>& entries, const PictureLegend& legend, Mode mode,
                         DifferencesPanel differences, TrueErrorPanel trueErrors = TrueErrorPanel::hidden);

// Several witnesses of one table on one d panel: each witness's markers in
// its own colour and shape (hollow for |d| <= 1, filled beyond), set a little
// apart so that readings shared at an argument stay visible side by side;
// the legend names each witness with its marker, and each marker's <title>
// its witness.
struct PlotWitness {
    std::string name;
    std::vector<PictureEntry> entries;
};
std::string writeWitnessPlot(const std::vector<PlotWitness>& witnesses, const PictureLegend& legend, Mode mode);

// Text made safe for XML character data and attribute values: the markup
// characters as entities, control characters and broken UTF-8 replaced.
std::string xmlText(std::string_view text);

}  // namespace talmorix
