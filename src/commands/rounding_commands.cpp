#include "commands/rounding_commands.h"

#include <cstdint>
#include <string_view>

#include "decimal/decimal_value.h"
#include "registers/stack_operations.h"
#include "screen/messages.h"
#include "screen/prompt_line.h"
#include "sexagesimal/add_subtract.h"
#include "sexagesimal/constants.h"
#include "sexagesimal/divide.h"
#include "sexagesimal/multiply.h"
#include "sexagesimal/sexagesimal_number.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

enum class Cut { Fraction, Round, Truncate };

struct CutPrompts {
    std::string_view decimal;
    std::string_view chinese;
    std::string_view sexagesimal;  // Greek, Sexagesimal and Zodiacal
};

// Indexed by Cut.
constexpr CutPrompts kPrompts[] = {
    {"Fractional part after which decimal ?  (0-19)  ",
     "Fractional part after which sexagesimal ?  (d,f,0-11)  ",
     "Fractional part after which sexagesimal ?  (0-14)  "},
    {"Round after which decimal ?  (0-19)  ", "Round after which sexagesimal ?  (d,f,0-11)  ",
     "Round after which sexagesimal ?  (0-14)  "},
    {"Truncate after which decimal ?  (0-19)  ", "Truncate after which sexagesimal ?  (d,f,0-11)  ",
     "Truncate after which sexagesimal ?  (0-14)  "},
};

constexpr int16_t kFewestPlaces = 0;
constexpr int16_t kDecimalPlacesMaximum = 19;

std::string_view promptFor(Cut cut) {
    const CutPrompts& prompts = kPrompts[static_cast<int>(cut)];
    if (isDecimalMode(state.mode)) return prompts.decimal;
    return state.mode == Mode::chinese ? prompts.chinese : prompts.sexagesimal;
}

DecimalValue decimalCut(Cut cut, DecimalValue x, int n) {
    switch (cut) {
        case Cut::Fraction:
            return decFractionAfterPlace(x, n);
        case Cut::Round:
            return decRoundToPlace(x, n);
        case Cut::Truncate:
            break;
    }
    return decTruncateToPlace(x, n);
}

SexagesimalNumber sexagesimalCut(Cut cut, const SexagesimalNumber& x, int k) {
    switch (cut) {
        case Cut::Fraction:
            return sexFractionAfterPlace(x, k);
        case Cut::Round:
            return sexRoundToPlace(x, k);
        case Cut::Truncate:
            break;
    }
    return sexTruncateToPlace(x, k);
}

// The Chinese answers: D cuts the whole number; F and 0-11 cut the count of
// ten-thousandths after that many places of its base-60 fraction. Times and
// divided by 10000 are exact here: 10000 is 2,46,40 and 1/10000 is
// 0;0,0,0,1296, four places lower, so eleven places come back as fifteen.
SexagesimalNumber chineseCut(Cut cut, const SexagesimalNumber& x, int16_t answer) {
    if (answer == kNumberLetterD) return sexagesimalCut(cut, x, 0);
    const int k = answer == kNumberLetterF ? 0 : answer;
    const SexagesimalNumber tenThousandths = sexMultiply(sexFractionAfterPlace(x, 0), sex10000);
    const SexagesimalNumber t = sexDivide(sexagesimalCut(cut, tenThousandths, k), sex10000);
    if (cut == Cut::Fraction) return t;  // a fractional part drops the whole number
    return sexAdd(sexTruncateToPlace(x, 0), t);
}

// Rounding can carry out of place -4; a fraction and a truncation cannot.
void storeSexagesimal(const SexagesimalNumber& r) {
    if (sexIsOverflow(r))
        showOverflow(kSexagesimalOverflow);
    else
        setXSexagesimal(r);
}

void cutCommand(Cut cut) {
    const bool decimal = isDecimalMode(state.mode);
    showPrompt(promptFor(cut));
    const int16_t answer = askNumber(kFewestPlaces, decimal ? kDecimalPlacesMaximum : kSexagesimalPlacesMaximum);
    restorePromptLine();
    if (answer == kNumberEscape) return;
    const SexagesimalNumber& x = state.sexagesimalStack[0];
    if (decimal)
        setXDecimal(decimalCut(cut, state.decimalStack[0], answer));
    else if (state.mode == Mode::chinese)
        storeSexagesimal(chineseCut(cut, x, answer));
    else
        storeSexagesimal(sexagesimalCut(cut, x, answer));
}

}  // namespace

void fractionalPartCommand() { cutCommand(Cut::Fraction); }
void roundCommand() { cutCommand(Cut::Round); }
void truncateCommand() { cutCommand(Cut::Truncate); }

}  // namespace talmorix
