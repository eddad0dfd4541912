#include "tables/latex_table.h"

namespace talmorix {

namespace {

// A value's two halves: the integer part, right-aligned, and ";" with the
// places after it, left-aligned. A minus sign is set as one.
std::string valueCells(const std::string& text) {
    const size_t mark = text.find(';');
    std::string whole = text.substr(0, mark);
    const std::string places = mark == std::string::npos ? "" : text.substr(mark);
    if (!whole.empty() && whole[0] == '-') whole = "$-$" + latexText(whole.substr(1));
    else whole = latexText(whole);
    return whole + " & " + latexText(places);
}

}  // namespace

std::string latexText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if ((c & 0xC0) != 0x80) out += '?';  // one for each character, not each byte
            continue;
        }
        switch (c) {
            case '\\': out += "\\textbackslash{}"; break;
            case '{': case '}': case '$': case '&': case '#': case '%': case '_':
                out += '\\';
                out += static_cast<char>(c);
                break;
            case '~': out += "\\textasciitilde{}"; break;
            case '^': out += "\\textasciicircum{}"; break;
            // The default fonts have no such glyphs of their own in text.
            case '"': out += "\\texttt{\"}"; break;
            case '<': out += "$<$"; break;
            case '>': out += "$>$"; break;
            case '|': out += "$|$"; break;
            default: out += static_cast<char>(c);
        }
    }
    return out;
}

std::string writeLatexTable(const std::vector<LatexColumn>& columns, const std::vector<std::vector<std::string>>& rows,
                            const std::string& caption, const std::vector<std::string>& notes) {
    std::string layout, head;
    for (size_t c = 0; c < columns.size(); ++c) {
        layout += columns[c].value ? "r@{}l" : "l";
        if (c) head += " & ";
        head += columns[c].value ? "\\multicolumn{2}{c}{" + latexText(columns[c].name) + "}" : latexText(columns[c].name);
    }
    std::string out =
        "\\documentclass{article}\n"
        "\\usepackage{booktabs}\n"
        "\\begin{document}\n"
        "% The table below may be taken into an edition as it is.\n"
        "\\begin{table}\n"
        "\\centering\n"
        "\\caption{" + latexText(caption) + "}\n"
        "\\begin{tabular}{" + layout + "}\n"
        "\\toprule\n" + head + " \\tabularnewline\n\\midrule\n";
    for (const std::vector<std::string>& row : rows) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const std::string& cell = c < row.size() ? row[c] : std::string();
            if (c) out += " & ";
            if (columns[c].value)
                out += valueCells(cell);
            else if (!cell.empty() && cell[0] == '-' && cell.size() > 1)
                out += "$-$" + latexText(cell.substr(1));
            else
                out += latexText(cell);
        }
        out += " \\tabularnewline\n";
    }
    out += "\\bottomrule\n\\end{tabular}\n\\end{table}\n";
    for (const std::string& note : notes) out += latexText(note) + "\n\n";
    return out + "\\end{document}\n";
}

}  // namespace talmorix
