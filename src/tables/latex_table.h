// A table for an edition in LaTeX: a tabular with booktabs rules, each value
// column split at the ";" so that the places line up, the settings as the
// caption; a whole document that pdflatex compiles, its table to be taken
// into an edition as it is.
#pragma once

#include <string>
#include <vector>

namespace talmorix {

struct LatexColumn {
    std::string name;
    bool value = false;  // a value in the calculator's notation: aligned at its ";"
};

std::string writeLatexTable(const std::vector<LatexColumn>& columns, const std::vector<std::vector<std::string>>& rows,
                            const std::string& caption, const std::vector<std::string>& notes);

// A text with LaTeX's special characters escaped; a character beyond ASCII
// becomes "?" (the values are ASCII in the calculator's notation).
std::string latexText(const std::string& text);

}  // namespace talmorix
