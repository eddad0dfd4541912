/*
 * Turns the words of a command line into a TableOptions and writes the help from the same table of
 * rules. Each word starting with "--" is looked up in kRules, and the rule's function checks its
 * value and stores it. The first mistake ends the reading and is left in the options' mistake
 * text. Once all words are read, a second pass checks that the options go together, which single
 * rules can't do because options come in any order. The small text parsers at the top serve the
 * rules, and the functions at the end answer questions about finished options.
 */
#include "tables/table_options.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "notation/decimal_digits.h"
#include "notation/echoed_text.h"
#include "notation/letter_numerals.h"
#include "terminal/letter_case.h"

namespace talmorix {

namespace {

// These limits are inclusive and are passed to wholeNumber as its largest value, so each must stay
// within nine digits: wholeNumber refuses longer text before it compares anything.
constexpr int kLargestRadius = 9999;
constexpr int kMostJobs = 1024;
constexpr int kMostIntegerGroups = 5;
constexpr int kMostSexagesimalPlaces = 14;  // as R O and T R take them
constexpr int kMostChinesePlaces = 11;       // of the fraction of a ten-thousandth, as R O takes them in mode C
// The widest place limit of all the modes. The rules for --places, --round-each and
// --truncate-each test against it because --mode may still follow them; checkCombination then
// applies the limit of the mode finally chosen.
constexpr int kMostDecimalPlaces = 19;
constexpr int kMostTrueRanges = 60;

// Reads a number made of digits alone and within smallest to largest, both included. The value may
// already be overwritten when the answer is false, as for 12000 with a largest of 9999, so callers
// read into a local and copy it only on success.
bool wholeNumber(const std::string& text, long smallest, long largest, long& value) {
    // from_chars would take a leading minus sign, so a digit must come first.
    if (text.empty() || text.size() > 9 || !isDigit(text[0])) return false;
    // Nine digits at most keep the number at or below 999999999, which fits a long of 32 bits. The
    // comparison of stop with end refuses trailing text: "12x" parses as 12 but stops one
    // character early.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return stop == end && error == std::errc{} && value >= smallest && value <= largest;
}

// "N=TEXT" with N a memory field 0-9.
bool memoryText(const std::string& text, MemoryText& out) {
    // Three characters are the least, so "3=" without a value is refused, and so is "12=5", whose
    // second character is not the equals sign. "3=1;30" gives field 3 and the text "1;30". The
    // value stays text here: neither a number nor a LOW..HIGH/STEP range is checked at this point.
    if (text.size() < 3 || !isDigit(text[0]) || text[1] != '=') return false;
    out.field = text[0] - '0';
    out.value = text.substr(2);
    return true;
}

// A file's name without its directory and extension: a witness's default name.
std::string fileStem(const std::string& path) {
    // Only the last extension goes: "data/sun.v2.tsv" becomes "sun.v2". A dot in first place is
    // kept, so ".tables" stays whole instead of becoming empty. A path ending in a slash leaves no
    // name, and then the whole path is returned, so the result is empty only for an empty path.
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name.empty() ? path : name;
}

// Shared by the column of a witness and by both columns of --columns.
constexpr long kMostColumns = 999;

// The one way a file to compare enters the options, used by --compare, --compare-grid and
// --witness. It keeps compareFile equal to the path of the first witness, and checkCombination
// relies on that when it takes an empty compareFile to mean that nothing is compared.
void addWitness(TableOptions& o, WitnessSource witness) {
    // The path is copied before the witness is moved into the list; in the other order it would be
    // read from a moved-from object.
    if (o.compareFile.empty()) o.compareFile = witness.path;
    o.witnesses.push_back(std::move(witness));
}

// "NAME=FILE" or "NAME=FILE:COLUMN", COLUMN counted from 1.
bool witnessText(const std::string& text, WitnessSource& out) {
    // The first equals sign ends the name, so a path may hold further ones. An empty name or an
    // empty path is refused.
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) return false;
    out.name = text.substr(0, equals);
    out.path = text.substr(equals + 1);
    // The last colon counts as a column separator only if a number from 1 to 999 follows it and a
    // path stands before it. "A=old/sun.tsv:3" gives the path old/sun.tsv and column 3, while in
    // "A=sun:b" or "A=sun:0" the colon and what follows remain part of the path and the column is
    // left untouched.
    const size_t colon = out.path.rfind(':');
    long column = 0;
    if (colon != std::string::npos && colon > 0 && wholeNumber(out.path.substr(colon + 1), 1, kMostColumns, column)) {
        out.column = static_cast<int>(column);
        out.path.erase(colon);
    }
    return true;
}

// "ARG,VALUE", both counted from 1.
bool columnsText(const std::string& text, ColumnChoice& out) {
    // The text is split at the first comma, and wholeNumber refuses a second one: in "1,2,3" the
    // rest "2,3" is not a number. The same column for both, as in "2,2", is refused too. Nothing
    // is written to out until both numbers hold, so a refused text leaves the choice as it was.
    const size_t comma = text.find(',');
    long argument = 0, value = 0;
    if (comma == std::string::npos || !wholeNumber(text.substr(0, comma), 1, kMostColumns, argument) ||
        !wholeNumber(text.substr(comma + 1), 1, kMostColumns, value) || argument == value)
        return false;
    out.argument = static_cast<int>(argument);
    out.value = static_cast<int>(value);
    return true;
}

using Apply = bool (*)(TableOptions& o, const std::string& value);

// One option: its rule, and its lines in --help beside it. A row without a
// name is text of the help between the options (a heading, a paragraph).
struct OptionRule {
    // Written without the leading dashes and matched exactly by ruleNamed. It has to be tested for
    // nullptr before it is compared with anything, since the text rows carry none.
    const char* name;
    // Tells readTableOptions whether to take the following word as the value. A rule with false
    // here gets an empty string in apply and ignores it.
    bool takesValue;
    Apply apply;  // false: the value is wrong (the mistake names the option), unless the rule set a mistake of its own
    // For a listed option this must be a string, "" if nothing follows the name, because
    // optionHelp reads its first character without testing for nullptr.
    const char* shown;  // what follows the name in the help ("KEYS")
    // In an option's row the text carries no newline at its end, since optionHelp adds one and
    // would indent an empty line after it. A text row is printed as it stands and so must bring
    // its own newlines.
    const char* help;   // its lines in the help; nullptr: not listed, or listed with another option
};

// The order of the rows is the order of the help, and an option whose help is nullptr, such as
// "to", is shown in the line of a neighbour. Many rules return the value of their assignment: a
// flag yields true, and a text option yields false when the text is empty. Empty text must be
// refused there because checkCombination reads an empty member as an option not given.
const OptionRule kRules[] = {
    {"help", false, [](TableOptions& o, const std::string&) { return o.showHelp = true; }, "", nullptr},
    {nullptr, false, nullptr, nullptr, "The function:\n"},
    {"keys", true,
     [](TableOptions& o, const std::string& v) {
         // The default name counts the formulas already held, so the third --keys is "formula 3"
         // even if the first two were named. With no valid NAME= in front, the whole value is
         // taken as keys.
         NamedKeys formula{"formula " + std::to_string(o.formulas.size() + 1), v};
         const size_t equals = v.find('=');
         // An equals sign separates a name only if the text starts with a letter and everything
         // before the sign is a letter, digit, underscore or hyphen. The search for the first
         // other character must therefore land on the sign itself: "sun=ch" is named sun, but in
         // "si rc1=2" the blank comes first and the whole text stays keys.
         if (equals != std::string::npos && equals > 0 && ((v[0] >= 'A' && v[0] <= 'Z') || (v[0] >= 'a' && v[0] <= 'z')) &&
             v.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") == equals) {
             formula.name = v.substr(0, equals);
             formula.keys = v.substr(equals + 1);
         }
         // settings.keys holds the first formula only; the later ones are found in formulas alone.
         // With a single --keys the two therefore agree.
         if (o.formulas.empty()) o.settings.keys = formula.keys;
         o.formulas.push_back(formula);
         o.keysGiven = true;
         // Tested after the name is split off, so "sun=" is refused as well as an empty value.
         return !formula.keys.empty();
     },
     "KEYS",
     "the keys that compute an entry, written as in a --play key\n"
     "script (\"ch\"; \"si rc1 si * 60/ asi\"). Each entry starts\n"
     "from a fresh calculator with the argument in X and Y, Z, T\n"
     "zero, runs the keys and takes X; a message (overflow,\n"
     "illegal argument) makes that entry an error. Given\n"
     "several times, with --compare, each formula (named with\n"
     "NAME=KEYS, else numbered) is compared and the formulas\n"
     "are ranked by --criterion: their scores, then the best\n"
     "one's compared table. With --fit, each formula is fitted\n"
     "over the same grids and ranked by its best candidate, its\n"
     "best values and the values that reach its best score\n"
     "shown (\"-\" for a formula that reads no fitted field: it\n"
     "is ranked on its one comparison); the best formula's fit\n"
     "report and compared table follow"},
    {"mode", true,
     [](TableOptions& o, const std::string& v) {
         // Exactly one character is accepted, in either case, so "g" and "G" choose the same mode
         // while "greek" is refused. The mode is stored only when the letter is known.
         const std::optional<Mode> mode = v.size() == 1 ? modeOfLetter(upperAscii(v[0])) : std::nullopt;
         if (mode) o.settings.mode = *mode;
         return mode.has_value();
     },
     "S|G|Z|C|D", "the notation of every value read and written (default G)"},
    {"radius", true,
     [](TableOptions& o, const std::string& v) {
         long r = 0;
         if (!wholeNumber(v, 1, kLargestRadius, r)) return false;
         o.settings.radius = static_cast<int>(r);
         return true;
     },
     "R", "radius of the base circle, 1-9999 (default 1)"},
    {"radians", false,
     [](TableOptions& o, const std::string&) {
         o.settings.unit = AngleUnit::radians;
         return true;
     },
     "", "angles in radians (default degrees)"},
    {"set", true,
     [](TableOptions& o, const std::string& v) {
         MemoryText m;
         if (!memoryText(v, m)) return false;
         // Fields are collected rather than checked against each other here. Whether one is also
         // fitted or serves as the second argument can be told only at the end, in
         // checkCombination.
         o.memory.push_back(m);
         return true;
     },
     "N=VALUE",
     "memory field N (0-9) holds VALUE before each entry; may\n"
     "be repeated"},
    {nullptr, false, nullptr, nullptr, "Arguments (one of):\n"},
    {"from", true, [](TableOptions& o, const std::string& v) { return !(o.from = v).empty(); }, "A --to B --step H",
     "A, A+H, ... up to B included, stepped exactly"},
    {"to", true, [](TableOptions& o, const std::string& v) { return !(o.to = v).empty(); }, "B", nullptr},
    {"step", true, [](TableOptions& o, const std::string& v) { return !(o.step = v).empty(); }, "H", nullptr},
    {"args", true, [](TableOptions& o, const std::string& v) { return !(o.argumentsFile = v).empty(); }, "FILE",
     "the first column of FILE (- for standard input)"},
    {"compare", true,
     [](TableOptions& o, const std::string& v) {
         if (v.empty()) return false;
         // The witness is named by its file's stem and has column 0, which stands for no column of
         // its own: columnsOf then falls back to --columns or to the default choice.
         addWitness(o, WitnessSource{fileStem(v), v, 0});
         return true;
     },
     "FILE",
     "the first column of the table to compare with (below);\n"
     "given again, a further witness of the same table"},
    {"compare-grid", true,
     [](TableOptions& o, const std::string& v) {
         if (v.empty()) return false;
         // A grid is also entered as a witness, so the checks on compareFile cover it, and a
         // second file beside it shows up as more than one witness. The gridGiven flag is what
         // sets it apart from a file of --compare.
         addWitness(o, WitnessSource{fileStem(v), v, 0});
         return o.gridGiven = true;
     },
     "FILE",
     "a table of two arguments to compare with (below);\n"
     "--compare reads one too when the first line of its one\n"
     "file has more than two columns"},
    {nullptr, false, nullptr, nullptr, "Two arguments:\n"},
    {"from2", true, [](TableOptions& o, const std::string& v) { return !(o.from2 = v).empty(); },
     "A --to2 B --step2 H",
     "second arguments A, A+H, ... up to B:\n"
     "a grid of every first argument with each"},
    {"to2", true, [](TableOptions& o, const std::string& v) { return !(o.to2 = v).empty(); }, "B", nullptr},
    {"step2", true, [](TableOptions& o, const std::string& v) { return !(o.step2 = v).empty(); }, "H", nullptr},
    {"arg2", true,
     [](TableOptions& o, const std::string& v) {
         // Field 0 is a valid choice, so the absence of --arg2 can't be shown by zero;
         // checkCombination takes a value of 0 or more as given.
         long n = 0;
         if (!wholeNumber(v, 0, 9, n)) return false;
         o.settings.secondField = static_cast<int>(n);
         return true;
     },
     "N",
     "the second argument in memory field N (0-9) in place\n"
     "of Y"},
    {nullptr, false, nullptr, nullptr, "Places:\n"},
    {"places", true,
     [](TableOptions& o, const std::string& v) {
         // Accepts up to 19 whatever the mode. With "--places 17 --mode D" the value stands, while
         // in mode G it passes here and is refused at the end, where the limit is 14.
         long p = 0;
         if (!wholeNumber(v, 0, kMostDecimalPlaces, p)) return false;
         o.settings.places = static_cast<int>(p);
         return true;
     },
     "N",
     "round each result after place N as R O does (0-14;\n"
     "0-11 in mode C, of the fraction of a ten-thousandth;\n"
     "decimals 0-19 in mode D); without it all places are kept"},
    {"round-each", true,
     [](TableOptions& o, const std::string& v) {
         long p = 0;
         if (!wholeNumber(v, 0, kMostDecimalPlaces, p)) return false;
         // Shares both members with --truncate-each, so place and cut must be set together. When
         // both options are given the later one replaces the earlier entirely: "--round-each 3
         // --truncate-each 2" truncates after place 2.
         o.settings.eachPlaces = static_cast<int>(p);
         o.settings.eachCut = PlaceCut::round;
         return true;
     },
     "N",
     "round the result of every arithmetic and trigonometric\n"
     "command of the keys after place N before the next one,\n"
     "as R O does (a scribe working to N places); with\n"
     "compare, fit and nodes alike"},
    {"truncate-each", true,
     [](TableOptions& o, const std::string& v) {
         long p = 0;
         if (!wholeNumber(v, 0, kMostDecimalPlaces, p)) return false;
         o.settings.eachPlaces = static_cast<int>(p);
         o.settings.eachCut = PlaceCut::truncate;
         return true;
     },
     "N", "the same, truncated as T R does"},
    {"truncate", false,
     [](TableOptions& o, const std::string&) {
         // Sets the cut for the results and for comparing. The cut after each command is a
         // separate member, eachCut, which this option leaves alone.
         o.settings.cut = PlaceCut::truncate;
         return true;
     },
     "", "truncate as T R does, at --places and when comparing"},
    {nullptr, false, nullptr, nullptr, "Output:\n"},
    {"format", true,
     [](TableOptions& o, const std::string& v) {
         // The names dishas and latex also choose json as the format, and a flag tells them apart
         // from plain json. Code that tests for json alone therefore sees all three, and must look
         // at dishasOut and latexOut first if the difference matters.
         if (v == "text")
             o.format = TableFormat::text;
         else if (v == "tsv")
             o.format = TableFormat::tsv;
         else if (v == "csv")
             o.format = TableFormat::csv;
         else if (v == "json")
             o.format = TableFormat::json;
         else if (v == "dishas" || v == "latex")
             o.format = TableFormat::json;
         else
             return false;
         // Both flags are written on every accepted value, not only set when true. In "--format
         // latex --format json" the second option thus clears latexOut, and the last format given
         // holds alone.
         o.dishasOut = v == "dishas";
         o.latexOut = v == "latex";
         return true;
     },
     "FORMAT",
     "text (default: aligned columns under a # line naming the\n"
     "settings), tsv, csv (quoted where a value holds a comma),\n"
     "json, latex or dishas (below). Values are written without\n"
     "padding"
     " in the mode's own form, which --args and --compare\n"
     "read back; tsv and csv carry no header (the settings go to\n"
     "standard error). Latex writes a document with the table\n"
     "for an edition: a longtable with booktabs rules, values\n"
     "aligned at their ;, the settings as its caption, with a\n"
     "compare file computed, table, d and mark, the summary\n"
     "after it. A grid is set as a longtable with a column per\n"
     "second argument, with a file each cell's computed value\n"
     "and its d with the mark; several witnesses as below; a\n"
     "table too wide for a page goes in blocks of columns"},
    {"differences", false, [](TableOptions& o, const std::string&) { return o.differences = true; }, "",
     "add the first and second differences of the table column\n"
     "(of the computed one without --compare)"},
    {nullptr, false, nullptr, nullptr,
     "\n"
     "Comparing, --compare FILE: one entry per line, argument and value, separated\n"
     "by a tab or by two or more blanks; blank lines and lines starting with # are\n"
     "skipped; a value - or ? is missing. Values as the calculator writes them in\n"
     "the mode, or as editions print them: 1;24,51,10  1,24,51,10  1:24:51:10\n"
     "1 24 51 10  23°26′21″ (or ' and \")  23;26,21.448 (decimals on the last place);\n"
     "in mode S, groups separated by , alone are integer places, as it writes them.\n"},
    {"int-groups", true,
     [](TableOptions& o, const std::string& v) {
         long k = 0;
         if (!wholeNumber(v, 1, kMostIntegerGroups, k)) return false;
         o.settings.integerGroups = static_cast<int>(k);
         return true;
     },
     "K", "integer groups of a value written without ; (default 1;\n"
     "in mode S not those separated by , alone)"},
    {nullptr, false, nullptr, nullptr,
     "Letter numerals are read in any sexagesimal mode: one numeral a place, the\n"
     "places separated by blanks, the integer place first (0-359), each fraction\n"
     "place 0-59, the letters largest first (abjad too, in logical order): Greek\n"
     "λα κε (with or without keraiai and overlines), abjad لا كه; zero ō or ٠;\n"
     "a half ∠′ or 𐅵 ends the last place (30 of the next).\n"},
    {"numerals", true,
     [](TableOptions& o, const std::string& v) {
         // Any mode passes here, because --mode may come later; checkCombination refuses letters
         // outside mode G.
         if (v == "digits")
             o.settings.numerals = Numerals::digits;
         else if (v == "greek")
             o.settings.numerals = Numerals::greek;
         else if (v == "abjad")
             o.settings.numerals = Numerals::abjad;
         else
             return false;
         return true;
     },
     "greek|abjad",
     "write the values and arguments in those numerals, in\n"
     "text, tsv, csv and json, of a table of one argument (mode G;\n"
     "an integer part above 359 and a decimal fraction stay in\n"
     "digits; default digits)"},
    {"abjad", true,
     [](TableOptions& o, const std::string& v) {
         if (v == "eastern")
             o.settings.letters.abjad = AbjadOrder::eastern;
         else if (v == "maghribi")
             o.settings.letters.abjad = AbjadOrder::maghribi;
         else
             return false;
         return true;
     },
     "eastern|maghribi",
     "the abjad order read and written (default eastern;\n"
     "maghribi: ص 60, ض 90, س 300, ظ 800, غ 900, ش 1000)"},
    {"abjad-undotted", true,
     [](TableOptions& o, const std::string& v) {
         // The only rule that explains a refused value in its own words. It fills mistake before
         // returning false, and readTableOptions then keeps that text instead of writing its
         // general "cannot use" message.
         std::string why;
         if (readUndottedReadings(v, o.settings.letters, why)) return true;
         o.mistake = "--abjad-undotted " + v + ": " + why;
         return false;
     },
     "LETTERS",
     "read the undotted ٮ as the one of ب ت ث named, and ٯ ڡ as\n"
     "ف or ق (\"ث ق\"); without it they are refused as ambiguous"},
    {nullptr, false, nullptr, nullptr,
     "Each entry shows the argument, the computed value at the table value's own\n"
     "places (rounded, or truncated with --truncate; a value written with f counts\n"
     "the places of its ten-thousandths, as R O does in mode C), the table value,\n"
     "d = table - computed in units of its last place, exactly, a mark: blank for\n"
     "d = 0, * for |d| = 1, ** for more, **[P] where the emendation changes place P\n"
     "alone (1 is the first fractional place, 0 the units; a decimal value's\n"
     "decimals likewise), and last the emendation: for |d| >= 2 the nearest\n"
     "reading that explains d as a copying error, leaving the value within 1 of\n"
     "the computed one. It is one digit (\"minutes 47 for 41\": the digit read,\n"
     "then the one written), a digit and the last place one more or less, two\n"
     "neighbouring places transposed, a shifted line (the value computed for the\n"
     "line above or below, 2 or more from the entry's own), or the opposite sign.\n"
     "The places are named degrees (units in radians), minutes, seconds, thirds ...,\n"
     "and above the units sixties, sixties^2 ... in mode S; decimals on the last\n"
     "place as \"tenths of seconds\" ...; a decimal value's units, tens ..., tenths,\n"
     "hundredths ...; mode Z reads only the fraction's places, mode C only those\n"
     "after f (\"place 2 after F\"). The last place alone explains any difference, so\n"
     "it is read only where the entry stands out from the table's scatter: |d| >= 5\n"
     "and |d| at least 3 times the median |d| of the entries with d != 0. Of several\n"
     "readings the one whose value is nearest the computed one is shown; a tie goes\n"
     "to a digit (the lower place first), then the sign, a transposition, the line\n"
     "above, below, a digit with the last place; the last place alone comes after\n"
     "every other.\n"

     "A summary follows (on standard error for tsv, csv and json): entries compared,\n"
     "missing, d = 0, |d| = 1, |d| >= 2 with their arguments, and the largest |d|;\n"
     "then the arguments out of step with their neighbours (the step most frequent\n"
     "between them) or repeated, each with the argument its place suggests.\n"
     "\n"
     "Pictures of a compared table: in text the summary is followed by a map of d,\n"
     "one character per entry, 60 to a line, each line led by its first argument:\n"
     ". for d = 0, + and - for d = 1 and -1, # for |d| >= 2, ? for a missing or\n"
     "unreadable value; green, yellow and red on a terminal with colours, unless\n"
     "NO_COLOR is set.\n"},
    {nullptr, false, nullptr, nullptr,
     "\n"
     "Tables of two arguments: a grid file's first line that is not a comment is\n"
     "its head, a first cell that is ignored (write x\\y) and the second argument's\n"
     "values; each further line holds a first argument and its row of cells,\n"
     "columns as above, - or ? for a missing cell. Each cell is computed with the\n"
     "first argument in X and the second in Y (or in the field of --arg2). Text\n"
     "writes the grid itself (which --compare reads back), with a file each cell\n"
     "as computed, d and mark; tsv and csv are long, one line per cell: argument\n"
     "1, argument 2, then value, or computed, table, d, mark; json nests the cells\n"
     "in each row. The summary (arguments written A | B; the first and the second\n"
     "arguments out of step or repeated, as for one argument) is followed by one line\n"
     "per row and per column, and the map has one line per row, one character per\n"
     "cell. --plot draws the grid of cells coloured by d, each with its values on\n"
     "hover. --differences adds in text the first and second differences along\n"
     "each row and down each column (of the table's values with a file). --fit\n"
     "scores each candidate on every cell, the ranking as above, then shows the\n"
     "best candidate's grid, its summary and map; with one field the outliers are\n"
     "cells, and each cell's own values go to json (and to standard error in tsv\n"
     "and csv). --true and --criterion true-squares take tables of one argument.\n"},
    {nullptr, false, nullptr, nullptr,
     "\n"
     "DISHAS table contents: --compare reads a table content of the DISHAS\n"
     "platform (a JSON file, recognised by its content) as a compare file, or a\n"
     "grid when it has two arguments: each value from its places, as many of them\n"
     "fractional as its column's significant fractional place says; sexagesimal\n"
     "and floating sexagesimal, integer and sexagesimal, decimal, historical\n"
     "(degrees below 30, signs of 30 degrees below 12, then decimal digits; read\n"
     "in degrees) and temporal numbers (days, hours, then sixtieths; read in days\n"
     "with sixtieths); a value without places, or a place \"-\", \"?\" or of stars,\n"
     "is missing. Each symmetry it declares fills the entries it names, of either\n"
     "argument: a mirror (the source reversed, ending at each target, or turned\n"
     "on the source's last argument) or a periodic relation (the source repeated\n"
     "from each target, or one unit after it), the source two bounds or the whole\n"
     "argument, each value filled the sign times its source's plus the offset; a\n"
     "symmetry that cannot be applied is told with why. FILE:N of a line it\n"
     "cannot read is its Nth entry (a grid's Nth line, the head first). A cell's\n"
     "mark after d's is {a} for a critical apparatus, {c} a comment, {s}\n"
     "suggested, {f} filled by a symmetry (letters together: {acs}); in json each\n"
     "entry and cell has a member \"cell\" with its comment, suggested,\n"
     "critical_apparatus and filled; each comment, suggestion and apparatus, and\n"
     "the entries filled, are also listed after the table. --format dishas\n"
     "writes a table content, in modes G and S: the computed table or grid, a\n"
     "compared table's or grid's values, or a table content compared as it was\n"
     "read (its types of number, cells, apparatus and symmetries, less the\n"
     "entries they fill); the summary goes to standard error.\n"},
    {"map-only", false, [](TableOptions& o, const std::string&) { return o.mapOnly = true; }, "",
     "the map alone, without the table and its summary"},
    {"plot", true, [](TableOptions& o, const std::string& v) { return !(o.plotFile = v).empty() && v != "-"; },
     "FILE.svg",
     "also write a plot of d against the argument, an SVG file\n"
     "whose markers show their entry's values on hover; with\n"
     "--differences the table's second differences below"},
    {nullptr, false, nullptr, nullptr,
     "\n"
     "Collating witnesses: --compare given several times, or --witness, compares\n"
     "several transcriptions of one table (a witness is named by its file's name\n"
     "without directory and extension); an argument one of them lacks is missing\n"
     "there. Each argument shows the computed value at the readings' places, each\n"
     "witness's reading and its d (with the mark), and the witnesses agreeing with\n"
     "the computation (d = 0), - for none. Two readings are the same when they\n"
     "are the same value at the same places; an argument is a variant when two\n"
     "witnesses read there give different readings. The summary gives each\n"
     "witness's own, then the variant arguments, for each pair of witnesses at\n"
     "how many of them they give the same reading, the singular readings (one\n"
     "witness alone against at least two others that agree among themselves), and\n"
     "the arguments where no witness agrees with the computation. The map has a\n"
     "line per witness under a ruler of the arguments. Tsv and csv are long, one\n"
     "line per argument and witness: argument, witness, reading, computed, d,\n"
     "mark; json nests the readings in each argument. The plot shows each\n"
     "witness's markers in its own colour and shape. --differences takes one.\n"},
    {"witness", true,
     [](TableOptions& o, const std::string& v) {
         // The text is parsed into a local, so a refused value adds no half-filled witness. Name
         // clashes are left to checkCombination, which sees the whole list.
         WitnessSource witness;
         if (!witnessText(v, witness)) return false;
         addWitness(o, std::move(witness));
         return true;
     },
     "NAME=FILE[:COLUMN]",
     "witness NAME, read from FILE; its value in\n"
     "column COLUMN when given (a file holding several\n"
     "witnesses side by side); may be repeated"},
    {"columns", true, [](TableOptions& o, const std::string& v) { return columnsText(v, o.columns); }, "ARG,VALUE",
     "read the argument and the value from these columns\n"
     "(counted from 1) of every file compared; others are\n"
     "left alone"},
    {"variants", false, [](TableOptions& o, const std::string&) { return o.variants = true; }, "",
     "only the arguments where the witnesses differ"},
    {nullptr, false, nullptr, nullptr,
     "In LaTeX each argument shows the computed value and each witness's reading,\n"
     "and an apparatus follows with the computed value as lemma: at each argument\n"
     "where a reading differs from it or a witness leaves its value blank, the\n"
     "lemma and the witnesses that agree with it, then each other reading with\n"
     "the witnesses that give it, its d and mark, and om. with those that have no\n"
     "reading there; the sigla and summaries follow in typewriter type.\n"},
    {nullptr, false, nullptr, nullptr,
     "\n"
     "The error against the true value:\n"},
    {"true", false, [](TableOptions& o, const std::string&) { return o.trueValues = true; }, "",
     "run the keys a second time in real arithmetic (MPFR,\n"
     "200 bits: pi, the base circle and degrees exact; R O, T R\n"
     "and F cut exactly at their place) and add each entry's\n"
     "true value, at the table value's places, and e = table\n"
     "value - true value in units of its last place; without\n"
     "--compare e is the computed value's own error, in units\n"
     "of its last place (place 15 with all places). A summary\n"
     "of e follows: mean, standard deviation, smallest and\n"
     "largest, the share inside -1/2...+1/2 (correctly\n"
     "rounded), the same by ranges of the argument, and a\n"
     "histogram of e in tenths; --plot adds a panel of e.\n"
     "Keys without a real meaning (L, Alt-U, Alt-R, Alt-X,\n"
     "Alt-W, a paste, Alt-D, Alt-C) are refused"},
    {"ranges", true,
     [](TableOptions& o, const std::string& v) {
         long k = 0;
         if (!wholeNumber(v, 1, kMostTrueRanges, k)) return false;
         o.ranges = static_cast<int>(k);
         // The flag records that the option was typed, since a count equal to the default would
         // look the same as no option. checkCombination needs this to refuse --ranges where no e
         // is computed.
         return o.rangesGiven = true;
     },
     "K", "the summary of e by K equal parts of the arguments' span,\n"
     "1-60 (default 6)"},
    {nullptr, false, nullptr, nullptr,
     "\n"
     "Finding the parameter, with --compare:\n"},
    {"fit", true,
     [](TableOptions& o, const std::string& v) {
         MemoryText m;
         if (!memoryText(v, m)) return false;
         // A repeated field or one field too many is reported through mistake although the
         // function goes on to store the value and returns true. This works because
         // readTableOptions looks at mistake before it looks at the returned value, and stops
         // there.
         for (const MemoryText& f : o.fits)
             if (f.field == m.field) o.mistake = "--fit " + std::to_string(m.field) + " is given twice";
         // Tested before the new field is added, so a list already holding the full number is
         // refused while the one that fills it is accepted.
         if (o.fits.size() == kMostFitParameters)
             o.mistake = "--fit is given for at most " + std::to_string(kMostFitParameters) + " memory fields";
         o.fits.push_back(m);
         return true;
     },
     "N=LOW..HIGH/STEP",
     "recompute the table for every value of memory\n"
     "field N from LOW to HIGH by STEP and rank the values;\n"
     "given for up to four fields, they are searched jointly:\n"
     "the whole grid when it has at most 1,000,000 candidates,\n"
     "else coarse to fine (a coarse grid over the whole box,\n"
     "then finer grids around the best, down to the steps).\n"
     "Shows the best five with their three scores and, for\n"
     "each field, the values that reach the best score while\n"
     "the others stay at their best; then the best candidate's\n"
     "table and summary. With one field each entry's own\n"
     "values with d = 0 (fits for), and the entries that fit\n"
     "none of the best values (outliers). --format tsv, csv or\n"
     "json: every candidate computed, ranked, one line each:\n"
     "its values, entries with d != 0, sum of d squared,\n"
     "largest |d|; the rest goes to standard error (json\n"
     "holds it in its object as well)"},
    {"criterion", true,
     [](TableOptions& o, const std::string& v) {
         // The choice of true-squares does not switch on the true values here. readTableOptions
         // does that after the last word, so a later --criterion can still replace this one
         // without leaving trueValues behind.
         if (v == "errors")
             o.criterion = FitCriterion::errors;
         else if (v == "squares")
             o.criterion = FitCriterion::squares;
         else if (v == "minimax")
             o.criterion = FitCriterion::minimax;
         else if (v == "true-squares")
             o.criterion = FitCriterion::trueSquares;
         else
             return false;
         return true;
     },
     "WHICH",
     "how a fit ranks: errors (default) by the entries with\n"
     "d != 0, then by the sum of d squared; squares by the sum\n"
     "of d squared, then by the entries with d != 0; minimax by\n"
     "the largest |d|, then by the sum of d squared;\n"
     "true-squares (implies --true) by the sum of e squared,\n"
     "which moves with the value where whole units stay tied,\n"
     "then by the entries with d != 0. Ties keep\n"
     "the lower values first; an entry that cannot be computed\n"
     "counts as d != 0, and as worse than any d for squares and\n"
     "minimax"},
    {"fit-witness", true, [](TableOptions& o, const std::string& v) { return !(o.fitWitness = v).empty(); },
     "NAME",
     "with several witnesses, fit to witness NAME (default\n"
     "the first; the fit's line names it); the collation\n"
     "follows with the best value"},
    {nullptr, false, nullptr, nullptr,
     "\n"
     "The scribe's method, with --compare:\n"},
    {"nodes", true, [](TableOptions& o, const std::string& v) { return !(o.nodes = v).empty(); }, "H[+OFFSET]",
     "compute only the entries at OFFSET + k*H (OFFSET 0 by\n"
     "default; nodes outside the table too), each cut to the\n"
     "places of the entry it serves, and fill the entries\n"
     "between by --interpolate; H a whole number of the\n"
     "table's steps"},
    {"interpolate", true,
     [](TableOptions& o, const std::string& v) {
         // Marks the option as typed even when the scheme is the default, so that --interpolate
         // linear without --nodes is still refused. If the name is unknown, the false result ends
         // the reading.
         o.interpolationGiven = true;
         return interpolationOfName(v, o.interpolation);
     },
     "SCHEME",
     "linear (default): straight between two nodes, then cut;\n"
     "distributed-first, distributed-last: the nodes'\n"
     "difference in whole units of the last place spread over\n"
     "the steps, each the same whole units, the units left\n"
     "over one to a step on the first steps or on the last\n"
     "(distributed is distributed-first); quadratic: through\n"
     "the two nodes around and the next one, then cut"},
    {"scan-nodes", true, [](TableOptions& o, const std::string& v) { return !(o.scanNodes = v).empty(); },
     "H1,H2,...",
     "try every spacing with every scheme (linear,\n"
     "distributed-first, distributed-last, quadratic); a\n"
     "spacing without +OFFSET at every offset of the table's\n"
     "steps. Ranked by --criterion: the best five with their\n"
     "scores (every hypothesis for tsv, csv and json), then\n"
     "the best one's compared table"},
    {"symmetry", false, [](TableOptions& o, const std::string&) { return o.symmetry = true; }, "",
     "after the summary, the relations f(c - x) = +-f(x) + k\n"
     "and f(x + p) = +-f(x) + k that the table values satisfy\n"
     "for three quarters of the pairs of entries, at least\n"
     "three (c and p a quarter, half or whole turn in degrees,\n"
     "or the table's range), each with its k and the pairs\n"
     "that break it"},
    {"jobs", true,
     [](TableOptions& o, const std::string& v) {
         long n = 0;
         if (!wholeNumber(v, 1, kMostJobs, n)) return false;
         // The limit of 1024 bounds what may be asked for, not what the machine has: the number is
         // stored as given, without regard to the count of cores.
         o.jobs = static_cast<int>(n);
         return true;
     },
     "N",
     "work in N processes at once, for a fit and for a table\n"
     "of 4096 entries or more (default: one on each core)"},
    {nullptr, false, nullptr, nullptr,
     "A progress bar is shown on standard error when it is a terminal and the run\n"
     "takes longer than a second.\n"
     "\n"
     "At most 1,000,000 entries, 1,000,000 values of a field in a fit, and\n"
     "1,000,000 candidates searched whole.\n"
     "Exit status: 0 when every line was read, 1 when a line of a file could not\n"
     "be read (each reported as FILE:LINE: why), 2 for wrong options, a bad key\n"
     "name or a file that cannot be read at all, 3 when standard output cannot\n"
     "be written.\n"},
};

// Only the opening of the help; usageText appends the rows of kRules to it, so a new option needs
// no change here.
constexpr const char* kUsageStart =
    "Usage: talmorix table --keys KEYS ARGUMENTS [options]\n"
    "\n"
    "Computes a whole table with the calculator's own keys and arithmetic, and\n"
    "compares it with a transcribed table or finds the parameter it was made with.\n"
    "No terminal, no save file, no printing: data on standard output, messages on\n"
    "standard error.\n"
    "\n";

// The help's column of explanations; a longer name and value stand three
// blanks before it.
constexpr std::size_t kHelpColumn = 21;
// The least distance between an option's name and its explanation, used when the name is too long
// for the column.
constexpr std::size_t kLeastGap = 3;

// "  --keys KEYS        the keys ...", the further lines under the first.
std::string optionHelp(const OptionRule& rule) {
    // Builds one option's entry for the help. It expects a rule with a name and a help text, which
    // usageText tests before calling. A blank follows the name only if there is something to show
    // after it.
    std::string line = std::string("  --") + rule.name + (*rule.shown ? " " : "") + rule.shown;
    // Pads to column 21 where at least three blanks fit. "  --keys KEYS" has 13 characters, so 8
    // blanks follow; 18 characters are the longest that still align. "  --from A --to B --step H"
    // has 26, so it gets 3 blanks and its text starts further right. The subtraction runs only in
    // the first case, which keeps the unsigned result from wrapping around.
    line.append(line.size() + kLeastGap <= kHelpColumn ? kHelpColumn - line.size() : kLeastGap, ' ');
    // Each newline inside the text is followed by 21 blanks, so further lines align with the
    // column even when a long name pushed the first line beyond it.
    for (const char* at = rule.help; *at; ++at) {
        line += *at;
        if (*at == '\n') line.append(kHelpColumn, ' ');
    }
    return line + "\n";
}

// Rows without a name go in as they are and must have a help text. Named rows without one are left
// out, though the options themselves still work.
std::string usageText() {
    std::string text = kUsageStart;
    for (const OptionRule& rule : kRules)
        if (!rule.name)
            text += rule.help;
        else if (rule.help)
            text += optionHelp(rule);
    return text;
}

// The name must match in full; abbreviations are not tried. The test of rule.name comes first
// because comparing a std::string with a null pointer is undefined. The result points into the
// constant table, so it stays valid for the whole run, and nullptr means no such option.
const OptionRule* ruleNamed(const std::string& name) {
    for (const OptionRule& rule : kRules)
        if (rule.name && name == rule.name) return &rule;
    return nullptr;
}

// Returns the first conflict as a message, or an empty string when the options go together. The
// order of the tests decides which of several conflicts is told. It needs the options complete,
// with trueValues already set for the true-squares criterion, so readTableOptions calls it last.
std::string checkCombination(const TableOptions& o) {
    // One of the three is enough to count as a range, so that an incomplete one is told as such
    // further down rather than as missing arguments.
    const bool range = !o.from.empty() || !o.to.empty() || !o.step.empty();
    const bool range2 = !o.from2.empty() || !o.to2.empty() || !o.step2.empty();
    if (range2 && (o.from2.empty() || o.to2.empty() || o.step2.empty())) return "--from2, --to2 and --step2 go together";
    if (range2 && !o.compareFile.empty()) return "--from2, --to2 and --step2 compute a grid: a compared one has its own head";
    if (o.gridGiven && o.witnesses.size() > 1) return "--compare-grid takes one file and no further witness";
    if (o.gridGiven && o.columns.given()) return "--columns takes tables of one argument";
    // A file in --compare is accepted as a reason for --arg2 because it may turn out to be a grid,
    // which the options alone can't tell.
    if (o.settings.secondField >= 0 && !range2 && !o.gridGiven && o.compareFile.empty())
        return "--arg2 goes with two arguments: --from2/--to2/--step2, --compare-grid or a grid in --compare";
    // The field of the second argument changes from cell to cell, so a fixed value for the same
    // field would contradict it. A negative secondField matches nothing here, since memory fields
    // are 0 to 9.
    for (const MemoryText& m : o.memory)
        if (m.field == o.settings.secondField)
            return "memory " + std::to_string(m.field) + " is both --set and --arg2: a field is fixed or the argument";
    for (const MemoryText& f : o.fits)
        if (f.field == o.settings.secondField)
            return "memory " + std::to_string(f.field) + " is both --fit and --arg2: a field is fitted or the argument";
    // Covers the grids known from the options. It comes after the test that the second range is
    // complete, because gridAsked looks at from2 alone.
    if (gridAsked(o) && !gridMistake(o).empty()) return gridMistake(o);
    // A table content's places and the LaTeX's fonts are digits.
    const bool letters = o.settings.numerals != Numerals::digits;
    if (o.dishasOut && (o.formulas.size() > 1 || !o.nodes.empty() || !o.scanNodes.empty() || o.symmetry || o.witnesses.size() > 1 || !o.fits.empty() || o.differences || o.mapOnly ||
                        o.trueValues || !o.plotFile.empty() || letters))
        return "--format dishas writes one table of one or two arguments, without --fit, --differences, --map-only, "
               "--true, --plot, --nodes, --symmetry or --numerals";
    // Differs from the test for dishas in allowing several witnesses, which LaTeX can set side by
    // side with an apparatus. Both need trueValues up to date, so that a true-squares criterion is
    // refused as well.
    if (o.latexOut && (o.formulas.size() > 1 || !o.nodes.empty() || !o.scanNodes.empty() || o.symmetry || !o.fits.empty() || o.differences || o.mapOnly ||
                       o.trueValues || !o.plotFile.empty() || letters))
        return "--format latex writes one table, of one argument or two or of several witnesses, without several --keys, "
               "--fit, --differences, --map-only, --true, --plot, --nodes, --symmetry or --numerals";
    if (o.dishasOut && o.settings.mode != Mode::sexagesimal && o.settings.mode != Mode::greek)
        return "--format dishas writes sexagesimal values: modes G and S";
    // Counts the sources of first arguments, of which exactly one must remain. All witnesses
    // together count once through compareFile, so --from with --compare gives 2 and is refused,
    // while three --compare files give 1.
    const int sources = (range ? 1 : 0) + (o.argumentsFile.empty() ? 0 : 1) + (o.compareFile.empty() ? 0 : 1);
    if (!o.keysGiven) return "--keys is needed: the key program that computes an entry";
    if (range && (o.from.empty() || o.to.empty() || o.step.empty())) return "--from, --to and --step go together";
    if (sources == 0) return "the arguments are needed: --from, --to and --step, --args FILE or --compare FILE";
    if (sources > 1) return "choose one source of arguments: --from/--to/--step, --args or --compare";
    if (!o.fits.empty() && o.compareFile.empty()) return "--fit needs --compare FILE, the table to fit";
    // A fitted field takes a new value for every candidate, so a --set value for the same field
    // could not hold.
    for (const MemoryText& f : o.fits)
        for (const MemoryText& m : o.memory)
            if (f.field == m.field)
                return "memory " + std::to_string(f.field) + " is both --set and --fit: a field is fixed or fitted";
    if (o.rangesGiven && !o.trueValues && o.criterion != FitCriterion::trueSquares)
        return "--ranges needs --true: it divides the summary of e";
    if (o.mapOnly && o.compareFile.empty()) return "--map-only needs --compare FILE, the table to map";
    if (o.mapOnly && o.format != TableFormat::text) return "--map-only is text: it goes with --format text only";
    if (!o.plotFile.empty() && o.compareFile.empty()) return "--plot needs --compare FILE, the table to plot";
    // Each pair is compared once. Default names clash easily: "a/sun.tsv" and "b/sun.csv" are both
    // named sun, and the message points to --witness as the way to name them apart. Names have to
    // differ because --fit-witness finds its witness by name.
    for (size_t i = 0; i < o.witnesses.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (o.witnesses[i].name == o.witnesses[j].name)
                return "two witnesses are named " + o.witnesses[i].name + ": name them with --witness NAME=FILE";
    if (o.witnesses.size() > 1 && o.differences) return "--differences takes one table: give one witness";
    if (o.witnesses.size() > 1 && o.trueValues) return "--true takes one table: give one witness";
    if (o.variants && o.witnesses.size() < 2) return "--variants needs two witnesses or more";
    if (!o.fitWitness.empty() && o.fits.empty()) return "--fit-witness goes with --fit";
    // The name is checked only after all options are read, so --fit-witness may stand before the
    // --compare or --witness that introduces it. Default names taken from the file's stem count
    // too.
    if (!o.fitWitness.empty()) {
        bool named = false;
        for (const WitnessSource& w : o.witnesses) named = named || w.name == o.fitWitness;
        if (!named) return "--fit-witness " + o.fitWitness + ": no witness of that name";
    }
    const bool nodes = !o.nodes.empty() || !o.scanNodes.empty();
    // Scanning nodes and ranking formulas both use the criterion, but not this one. The test also
    // stops several formulas with --fit, since it looks at their number and not at the kind of
    // ranking.
    if (o.criterion == FitCriterion::trueSquares && (!o.scanNodes.empty() || o.formulas.size() > 1))
        return "--criterion true-squares ranks a fit's candidates: scanned nodes and formulas are ranked by errors, squares or minimax";
    if (o.symmetry && o.compareFile.empty()) return "--symmetry needs --compare FILE, the table to look at";
    if (o.symmetry && o.witnesses.size() > 1) return "--symmetry takes one table: give one witness";
    if (o.formulas.size() > 1) {
        if (o.compareFile.empty()) return "several --keys need --compare FILE: the formulas are ranked on it";
        if (nodes || o.witnesses.size() > 1 || o.trueValues)
            return "several --keys go with one --compare alone, or with --fit";
        // Only names typed by the user can clash. The default "formula 2" holds a blank, which the
        // --keys rule does not accept in a name, and the default numbers rise with each formula.
        for (size_t i = 0; i < o.formulas.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (o.formulas[i].name == o.formulas[j].name) return "two formulas are named " + o.formulas[i].name;
    }
    if (!o.nodes.empty() && !o.scanNodes.empty()) return "choose --nodes or --scan-nodes";
    if (nodes && o.compareFile.empty()) return "--nodes and --scan-nodes need --compare FILE, the table to test";
    if (nodes && !o.fits.empty()) return "--nodes and --scan-nodes go with --compare, not with --fit";
    // With --scan-nodes alone the option is refused too, because a scan tries every scheme and a
    // chosen one would have no effect.
    if (o.interpolationGiven && o.nodes.empty()) return "--interpolate goes with --nodes";
    if (nodes && o.witnesses.size() > 1) return "--nodes and --scan-nodes take one table: give one witness";
    // The place limit of the mode, now that the mode is final: 19 in a decimal mode, 11 in mode C
    // and 14 in the others. "--places 12" therefore passes in mode G and is refused in mode C.
    const int most = isDecimalMode(o.settings.mode)       ? kMostDecimalPlaces
                     : o.settings.mode == Mode::chinese ? kMostChinesePlaces
                                                        : kMostSexagesimalPlaces;
    if (o.settings.numerals != Numerals::digits && o.settings.mode != Mode::greek)
        return "--numerals writes the places of mode G: it goes with --mode G";
    if (o.settings.places > most) return "--places takes 0 to " + std::to_string(most) + " in this mode";
    // Two options share eachPlaces, so the cut stored beside it tells which name the message must
    // use.
    if (o.settings.eachPlaces > most)
        return std::string(o.settings.eachCut == PlaceCut::round ? "--round-each" : "--truncate-each") + " takes 0 to " +
               std::to_string(most) + " in this mode";
    return "";
}

}  // namespace

// Looks at from2 alone for the second range. That is enough once checkCombination has refused a
// range with only some of its three parts.
bool gridAsked(const TableOptions& o) { return o.gridGiven || !o.from2.empty(); }

// True when the first line of the compared file may decide that it is a grid. A single file is
// needed, and no column choice, whether from --columns or from the witness itself: such a choice
// already means a table with an argument column and a value column.
bool gridMayBeRecognised(const TableOptions& o) {
    return !o.gridGiven && o.witnesses.size() == 1 && !o.columns.given() && o.witnesses.front().column == 0;
}

// Tells which option can't be used with a grid, or returns an empty string. It depends on the
// options alone and does not ask whether there is a grid, so the caller must know that first, from
// gridAsked or from the file.
std::string gridMistake(const TableOptions& o) {
    if (o.differences && o.format != TableFormat::text) return "--differences of a grid is written in text alone";
    // Has to come before the test of trueValues. The true-squares criterion switches trueValues
    // on, and in the other order the message would name --true, which the user may not have typed.
    if (o.criterion == FitCriterion::trueSquares) return "--criterion true-squares takes tables of one argument";
    if (o.trueValues) return "--true takes tables of one argument";
    if (o.formulas.size() > 1) return "several --keys take tables of one argument";
    if (!o.nodes.empty() || !o.scanNodes.empty()) return "--nodes and --scan-nodes take tables of one argument";
    if (o.symmetry) return "--symmetry takes tables of one argument";
    if (o.settings.numerals != Numerals::digits) return "--numerals takes tables of one argument";
    return "";
}

// Reads the words from index first up to count. The result has to be tested for a mistake before
// use, since after one the rest of the words is unread and the options are only partly filled.
// When an option is repeated, its rule decides whether the later value replaces the earlier or
// joins it.
TableOptions readTableOptions(int count, const char* const* words, int first) {
    TableOptions o;
    for (int i = first; i < count; ++i) {
        const std::string word = words[i];
        // Only this short form exists. Reading goes on after it, so an unknown option later on the
        // line is still reported as a mistake.
        if (word == "-h") {
            o.showHelp = true;
            continue;
        }
        // At least one character must follow the two dashes, so a bare "--" is an unexpected word
        // and does not end the options.
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            o.mistake = "unexpected word " + echoedText(word);
            return o;
        }
        // The first equals sign ends the option's name, and further ones belong to the value. In
        // "--set=3=1;30" it stands at index 5, so the name is the 3 characters "set" and the value
        // is "3=1;30". It can't lie before index 2, because the word starts with two dashes.
        const size_t equals = word.find('=');
        const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRule* rule = ruleNamed(name);
        if (!rule) {
            o.mistake = "unknown option --" + echoedText(name);
            return o;
        }
        std::string value;
        if (equals != std::string::npos) {
            // An equals sign after a flag is refused even with nothing behind it, so "--radians="
            // is a mistake too.
            if (!rule->takesValue) {
                o.mistake = "--" + name + " takes no value";
                return o;
            }
            value = word.substr(equals + 1);
        } else if (rule->takesValue) {
            // The next word is taken whatever it looks like, which lets "--from -5" and "--args -"
            // work. It also means that an option missing its value takes the following option as
            // one. Advancing i here keeps the loop from reading the value again as a word.
            if (i + 1 == count) {
                o.mistake = "--" + name + " needs a value";
                return o;
            }
            value = words[++i];
        }
        const bool applied = rule->apply(o, value);
        // The order of these two tests matters. A mistake set by the rule itself comes first, both
        // to keep its more exact words and because --fit may set one while returning true; the
        // general message is written only when the rule left none.
        if (!o.mistake.empty()) return o;
        if (!applied) {
            o.mistake = "--" + name + ": cannot use " + (value.empty() ? "an empty value" : "\"" + echoedText(value) + "\"");
            return o;
        }
    }
    // Done after the last word, so that only the final criterion counts, and before
    // checkCombination, which reads trueValues when it looks for conflicts.
    if (o.criterion == FitCriterion::trueSquares) o.trueValues = true;
    // With help asked for, the combination is not checked; otherwise --help alone would end in the
    // message that --keys is needed.
    if (!o.showHelp) o.mistake = checkCombination(o);
    return o;
}

// Settles which columns to read for one witness. The witness's own column wins over the value
// column of --columns, while the argument column comes from --columns or is 1. With "--columns
// 2,4" a witness with :7 is read from 2 and 7, and one without from 2 and 4; without --columns a
// witness with :3 is read from 1 and 3. If neither is given, the default choice is returned.
ColumnChoice columnsOf(const TableOptions& o, const WitnessSource& witness) {
    if (!o.columns.given() && witness.column == 0) return ColumnChoice{};
    ColumnChoice choice;
    choice.argument = o.columns.given() ? o.columns.argument : 1;
    choice.value = witness.column > 0 ? witness.column : o.columns.given() ? o.columns.value : 2;
    return choice;
}

const char* tableUsageText() {
    // Built at the first call and kept for the rest of the run, so the pointer returned stays
    // valid and callers must not free it.
    static const std::string text = usageText();
    return text.c_str();
}

}  // namespace talmorix
