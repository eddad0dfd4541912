// A table for an edition in LaTeX: a longtable with booktabs rules, each value
// column split at the ";" so that the places line up, the settings as the
// caption; a whole document that pdflatex compiles, its table to be taken
// into an edition as it is.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tables/witness_apparatus.h"

namespace talmorix {

struct LatexColumn {
    std::string name;
    bool value = false;  // a value in the calculator's notation: aligned at its ";"
};

// A table that may run over pages and be wider than one: each block a
// longtable whose head comes again on each page, the groups of columns in
// blocks as wide as a page takes, the lead columns again in each block.
struct LatexLongTable {
    std::vector<LatexColumn> lead;
    std::vector<std::vector<LatexColumn>> groups;  // a group stays within one block
    std::vector<std::vector<std::string>> rows;    // the lead's cells, then each group's in order
};

// The width of a line of the page in halves of a digit (345pt of 5pt digits).
constexpr int kLatexLineWidth = 138;

// The blocks of groups, each as the first group and one past its last, as
// many groups to a block as `lineWidth` takes (in halves of a digit, the
// separators and blanks counted as half a digit, a column's space as two and
// a half); a block holds one group at least, however wide.
std::vector<std::pair<size_t, size_t>> latexBlocks(const LatexLongTable& table, int lineWidth);

// A document of `table` in its blocks under `caption` (the later blocks
// "continued"), then `apparatus` (LaTeX already) and each note as a paragraph.
std::string writeLatexLongTable(const LatexLongTable& table, const std::string& caption, const std::string& apparatus,
                                const std::vector<std::string>& notes);

// The apparatus in small type, a line per entry:
// "3\quad 3;8,28 a\,] 3;8,29 b, c (d 1 *); om.\ e"; the sigla in italics.
std::string latexApparatus(const std::vector<ApparatusEntry>& entries);

// Lines in small typewriter type with every blank kept, so that text set in
// columns stays aligned (the summary of several witnesses).
std::string latexTypewriterLines(const std::vector<std::string>& lines);

// A text with LaTeX's special characters escaped; a character beyond ASCII
// becomes "?" (the values are ASCII in the calculator's notation).
std::string latexText(const std::string& text);

}  // namespace talmorix
