/*
 * Builds a complete LaTeX document from a table of text cells, and the parts that can go with it:
 * an apparatus of readings and lines in typewriter type. latexBlocks estimates column widths in
 * half digits and divides the column groups into blocks; writeLatexLongTable then writes one
 * longtable per block, with the lead columns repeated. Cell texts, names and notes pass through
 * latexText on the way out, while the apparatus argument goes in as it stands. A value column
 * takes two LaTeX columns, so layoutOf, headOf and rowCells must agree on which columns are
 * values.
 */
#include "tables/latex_table.h"

#include <algorithm>
#include <string_view>

namespace talmorix {

namespace {

// A text that may start with a minus sign: the sign set as one.
std::string signedText(const std::string& text) {
    // The size test leaves a lone "-" as a plain hyphen, since there is no number after it; "-3"
    // becomes "$-$3".
    if (text.size() > 1 && text[0] == '-') return "$-$" + latexText(text.substr(1));
    return latexText(text);
}

// A value's two halves: the integer part, right-aligned, and ";" with the
// places after it, left-aligned. A minus sign is set as one.
std::string valueCells(const std::string& text) {
    // Without a ";" the whole text is the integer part and the places are empty, but the " & " is
    // still written, so the row keeps its number of cells. "-3;8,28" gives "$-$3 & ;8,28".
    const size_t mark = text.find(';');
    std::string whole = text.substr(0, mark);
    const std::string places = mark == std::string::npos ? "" : text.substr(mark);
    if (!whole.empty() && whole[0] == '-') whole = "$-$" + latexText(whole.substr(1));
    else whole = latexText(whole);
    return whole + " & " + latexText(places);
}

std::string layoutOf(const std::vector<LatexColumn>& columns) {
    std::string layout;
    // The @{} removes the space between the two halves, so that the ";" follows the integer part
    // directly.
    for (const LatexColumn& c : columns) layout += c.value ? "r@{}l" : "l";
    return layout;
}

std::string headOf(const std::vector<LatexColumn>& columns) {
    std::string head;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c) head += " & ";
        // The name of a value column spans both halves; without the \multicolumn the head would
        // have fewer cells than the rows below it.
        head += columns[c].value ? "\\multicolumn{2}{c}{" + latexText(columns[c].name) + "}" : latexText(columns[c].name);
    }
    return head + " \\tabularnewline\n";
}

// The cells of `columns` from `row`, starting at its cell `first`.
std::string rowCells(const std::vector<LatexColumn>& columns, const std::vector<std::string>& row, size_t first) {
    std::string out;
    for (size_t c = 0; c < columns.size(); ++c) {
        // A row shorter than the columns yields empty cells instead of a read past its end. The
        // conditional makes a temporary string, which the reference keeps alive to the end of the
        // loop body.
        const std::string& cell = first + c < row.size() ? row[first + c] : std::string();
        if (c) out += " & ";
        out += columns[c].value ? valueCells(cell) : signedText(cell);
    }
    return out;
}

// booktabs supplies the \toprule, \midrule and \bottomrule that writeLatexLongTable uses; the
// longtable package is added there.
const char* const kDocumentStart = "\\documentclass{article}\n\\usepackage{booktabs}\n";

std::string notesText(const std::vector<std::string>& notes) {
    std::string out;
    // The blank line after a note ends its paragraph; without it LaTeX would run the notes
    // together.
    for (const std::string& note : notes) out += latexText(note) + "\n\n";
    return out;
}

// A text's width in halves of a digit: the separators, blanks and marks
// take about half a digit's width in the default font.
int halfDigits(const std::string& text) {
    int width = 0;
    // "3;8,28" has four digits and two separators, so 4 * 2 + 2 = 10. The loop goes by bytes, so a
    // character beyond ASCII counts two for each of its bytes.
    for (const char c : text) width += std::string_view(";,.:* []").find(c) == std::string_view::npos ? 2 : 1;
    return width;
}

// About the width of a column in halves of a digit: a value's widest integer
// part and widest places, as r@{}l sets them, and the space between columns.
int columnWidth(const LatexLongTable& table, const LatexColumn& column, size_t at) {
    // The two maxima are kept apart because they may come from different rows: "123" (6) and
    // "3;8,28" (2 and 8) need 6 + 8 = 14 halves once aligned, more than either needs alone. `at`
    // is the column's cell in a whole row, lead included.
    int whole = 0, places = 0;
    for (const std::vector<std::string>& row : table.rows) {
        if (at >= row.size()) continue;
        const std::string& cell = row[at];
        const size_t mark = column.value ? cell.find(';') : std::string::npos;
        whole = std::max(whole, halfDigits(cell.substr(0, mark)));
        if (mark != std::string::npos) places = std::max(places, halfDigits(cell.substr(mark)));
    }
    // A name wider than the cells decides the width. The 5 is the space between columns, two and a
    // half digits.
    return std::max(halfDigits(column.name), whole + places) + 5;
}

std::string sigla(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + ("\\textit{" + latexText(name) + "}");
    return out;
}

// A Greek letter (U+0391 to U+03C9) as the default fonts set it: a capital
// that looks Latin as that letter, the others in math; "" for any other.
// Sigla are often Greek, and two of them must not both read "?".
std::string greekLetter(unsigned code) {
    // Indexed by code - 0x391, so the order must follow Unicode. The empty string at index 17
    // holds the place of U+03A2, which is unassigned; without it the capitals from sigma on would
    // shift by one.
    static const char* const kCapitals[25] = {"A", "B", "$\\Gamma$", "$\\Delta$", "E", "Z", "H", "$\\Theta$", "I",
                                              "K", "$\\Lambda$", "M", "N", "$\\Xi$", "O", "$\\Pi$", "P", "", "$\\Sigma$",
                                              "T", "$\\Upsilon$", "$\\Phi$", "X", "$\\Psi$", "$\\Omega$"};
    // Indexed by code - 0x3B1. Omicron is a plain "o", as LaTeX has no command for it, and the
    // final sigma has its own entry before the usual one.
    static const char* const kSmall[25] = {"$\\alpha$", "$\\beta$", "$\\gamma$", "$\\delta$", "$\\epsilon$",
                                           "$\\zeta$", "$\\eta$", "$\\theta$", "$\\iota$", "$\\kappa$", "$\\lambda$",
                                           "$\\mu$", "$\\nu$", "$\\xi$", "o", "$\\pi$", "$\\rho$", "$\\varsigma$",
                                           "$\\sigma$", "$\\tau$", "$\\upsilon$", "$\\phi$", "$\\chi$", "$\\psi$",
                                           "$\\omega$"};
    // Both ranges span 25 codes, the length of the arrays, so neither index can run past the end.
    if (code >= 0x391 && code <= 0x3A9) return kCapitals[code - 0x391];
    if (code >= 0x3B1 && code <= 0x3C9) return kSmall[code - 0x3B1];
    return "";
}

}  // namespace

// Goes through the bytes once and writes each result straight to `out`, so the backslashes and
// braces it adds are not escaped in their turn.
std::string latexText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if ((c & 0xC0) == 0x80) continue;  // one for each character, not each byte
            const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            // A lead byte of two and its continuation are joined into a code: CE B1 gives (0x0E <<
            // 6) | 0x31 = 0x3B1, which becomes "$\alpha$". Longer sequences and broken ones leave
            // `greek` empty and come out as "?".
            const std::string greek =
                (c & 0xE0) == 0xC0 && (next & 0xC0) == 0x80 ? greekLetter(((c & 0x1Fu) << 6) | (next & 0x3Fu)) : "";
            out += greek.empty() ? "?" : greek;
            continue;
        }
        switch (c) {
            // The {} ends the command's name; without it a following letter would join the name
            // and a following blank would be swallowed.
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

std::vector<std::pair<size_t, size_t>> latexBlocks(const LatexLongTable& table, int lineWidth) {
    int leadWidth = 0;
    size_t at = 0;
    // `at` counts cells in the order of a row, the lead first and then the groups, so it has to
    // advance for every column, here and in the loop below.
    for (const LatexColumn& c : table.lead) leadWidth += columnWidth(table, c, at++);
    std::vector<std::pair<size_t, size_t>> blocks;
    int width = leadWidth;
    for (size_t g = 0; g < table.groups.size(); ++g) {
        int groupWidth = 0;
        for (const LatexColumn& c : table.groups[g]) groupWidth += columnWidth(table, c, at++);
        // Fills greedily: with a lead of 30, three groups of 50 and a line of 138, the first two
        // groups make 130 and the third would make 180, so the blocks are (0, 2) and (2, 3). A new
        // block starts from the lead's width because the lead is set again in it.
        if (blocks.empty() || width + groupWidth > lineWidth) {
            blocks.emplace_back(g, g + 1);
            width = leadWidth + groupWidth;
        } else {
            blocks.back().second = g + 1;
            width += groupWidth;
        }
    }
    // The empty range still makes writeLatexLongTable write one table.
    if (blocks.empty()) blocks.emplace_back(0, 0);  // the lead alone
    return blocks;
}

std::string writeLatexLongTable(const LatexLongTable& table, const std::string& caption, const std::string& apparatus,
                                const std::vector<std::string>& notes) {
    std::vector<size_t> firstCell;  // each group's first cell in a row
    size_t cell = table.lead.size();
    for (const std::vector<LatexColumn>& group : table.groups) {
        // A lead of one column and groups of two and three columns start at cells 0, 1 and 3.
        firstCell.push_back(cell);
        cell += group.size();
    }
    std::string out = std::string(kDocumentStart) +
                      "\\usepackage{longtable}\n"
                      "\\begin{document}\n"
                      "% The tables below may be taken into an edition as they are. Run pdflatex\n"
                      "% again while it asks: a longtable sets its columns' widths from the run before.\n";
    const std::vector<std::pair<size_t, size_t>> blocks = latexBlocks(table, kLatexLineWidth);
    for (size_t b = 0; b < blocks.size(); ++b) {
        std::vector<LatexColumn> columns = table.lead;
        for (size_t g = blocks[b].first; g < blocks[b].second; ++g)
            columns.insert(columns.end(), table.groups[g].begin(), table.groups[g].end());
        const std::string head = "\\toprule\n" + headOf(columns) + "\\midrule\n";
        // longtable takes one head for the first page and another for the pages after it. The
        // caption stands before \endfirsthead alone, so a page break within a block does not
        // repeat it.
        out += "\\begin{longtable}{" + layoutOf(columns) + "}\n" +
               (b == 0 ? "\\caption{" + latexText(caption) + "}\\\\\n" : "\\caption*{Table \\thetable{} continued}\\\\\n") +
               head + "\\endfirsthead\n" + head + "\\endhead\n\\bottomrule\n\\endfoot\n\\bottomrule\n\\endlastfoot\n";
        for (const std::vector<std::string>& row : table.rows) {
            std::string line = rowCells(table.lead, row, 0);
            // With no lead columns the line is still empty here, and a separator would add a cell
            // too many.
            for (size_t g = blocks[b].first; g < blocks[b].second; ++g)
                line += (line.empty() ? "" : " & ") + rowCells(table.groups[g], row, firstCell[g]);
            out += line + " \\tabularnewline\n";
        }
        out += "\\end{longtable}\n";
    }
    return out + apparatus + notesText(notes) + "\\end{document}\n";
}

std::string latexTypewriterLines(const std::vector<std::string>& lines) {
    std::string out = "\\begin{flushleft}\n\\ttfamily\\small\n";
    for (size_t i = 0; i < lines.size(); ++i) {
        // The empty box keeps a line's leading blanks, which a break would drop.
        std::string line = "\\mbox{}";
        for (const char c : latexText(lines[i])) line += c == ' ' ? std::string("\\ ") : std::string(1, c);
        // The last line takes no "\\", which would add an empty line before the end of the
        // environment.
        out += line + (i + 1 < lines.size() ? "\\\\\n" : "\n");
    }
    return out + "\\end{flushleft}\n";
}

std::string latexApparatus(const std::vector<ApparatusEntry>& entries) {
    if (entries.empty()) return "No witness reads otherwise than the computed value.\n\n";
    std::string out = "\\begin{flushleft}\n\\small\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const ApparatusEntry& e = entries[i];
        std::string line = "\\textbf{" + signedText(e.argument) + "}\\quad " + signedText(e.lemma);
        if (!e.lemmaSigla.empty()) line += " " + sigla(e.lemmaSigla);
        line += "\\,]";
        // Kept apart from `line` so that its emptiness tells whether the next item is the first: a
        // blank goes before that one, "; " before later ones, the omissions included.
        std::string readings;
        for (const ApparatusReading& r : e.readings) {
            readings += (readings.empty() ? " " : "; ") + signedText(r.reading) + " " + sigla(r.sigla);
            // The mark stands inside the brackets of d, so a reading without d shows no mark
            // either.
            if (!r.d.empty()) readings += " (d " + signedText(r.d) + (r.mark.empty() ? "" : " " + latexText(r.mark)) + ")";
        }
        if (!e.omitted.empty()) readings += (readings.empty() ? " " : "; ") + ("om.\\ " + sigla(e.omitted));
        out += line + readings + (i + 1 < entries.size() ? "\\\\\n" : "\n");
    }
    return out + "\\end{flushleft}\n";
}

}  // namespace talmorix
