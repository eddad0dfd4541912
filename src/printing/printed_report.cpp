/*
 * Prints the stack, the memory fields or both as plain lines, reading the calculator state without
 * changing it. printReport asks for the choice, waits for a key, and puts the sections between
 * printerBeginJob and printerEndJob. Each section checks for failure after every small group of
 * lines; the first failure shows the error and returns false up the chain, which stops the rest.
 */
#include "printing/printed_report.h"

#include <string_view>

#include "notation/format_decimal.h"
#include "notation/format_sexagesimal.h"
#include "terminal/console.h"
#include "terminal/keys.h"
#include "system/printer.h"
#include "screen/messages.h"
#include "screen/prompt_line.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

constexpr std::string_view kChoiceQuestion = "Print Stack, Memory, memory + Descriptions or All ?  ";
constexpr std::string_view kPrinterQuestion = "Turn the printer on and press any key.";
constexpr std::string_view kHeadingStart = "Contents of the ";
constexpr std::string_view kStackHeadingEnd = " STACK";
constexpr std::string_view kMemoryHeadingEnd = " MEMORY";
constexpr std::string_view kDecimalKind = "decimal";
constexpr std::string_view kSexagesimalKind = "sexagesimal";
constexpr std::string_view kRegisterLetters = "XYZT";
constexpr std::string_view kFieldDigits = "0123456789";

constexpr char kChoiceStack = 'S';
constexpr char kChoiceMemory = 'M';
constexpr char kChoiceDescriptions = 'D';
constexpr char kChoiceAll = 'A';

constexpr std::size_t kLineCut = DisplayText::kCapacity;  // 55
constexpr std::size_t kDecimalIndent = 21;
constexpr std::size_t kSexagesimalIndent = 24;
// The widest line is a sexagesimal description: 24 blanks and 55 characters, 79 in all.
constexpr std::size_t kLongestLine = kSexagesimalIndent + DisplayText::kCapacity;

// The letters and digits are picked by index, so a change in either count must change these
// strings too.
static_assert(kRegisterLetters.size() == kStackSize, "a letter per register");
static_assert(kFieldDigits.size() == kMemoryCount, "a digit per memory field");

// One printed line, built in place.
struct ReportLine {
    // Text beyond the capacity is dropped silently. view() points into this array and is valid
    // only while the line lives and is not altered.
    char chars[kLongestLine] = {};
    std::size_t length = 0;

    void append(std::string_view s) {
        for (char c : s)
            if (length < kLongestLine) chars[length++] = c;
    }
    void appendBlanks(std::size_t n) {
        for (std::size_t i = 0; i < n && length < kLongestLine; ++i) chars[length++] = ' ';
    }
    void cut(std::size_t limit) {
        if (length > limit) length = limit;
    }
    std::string_view view() const { return {chars, length}; }
};

std::string_view cutTo(std::string_view s, std::size_t limit) { return s.substr(0, limit); }

// ESC counts as an answer, so the question can be left without printing.
bool isChoice(uint8_t c) {
    return c == kChoiceStack || c == kChoiceMemory || c == kChoiceDescriptions || c == kChoiceAll ||
           c == kCharEscape;
}

// S, M, D, A or ESC; other keys are ignored without echo.
uint8_t askChoice() {
    showPrompt(kChoiceQuestion);
    const uint8_t choice = readChoice(isChoice, true);
    restorePromptLine();
    return choice;
}

// The question is gone from the screen before the printer is waited on.
void waitForPrinter() {
    showPrompt(kPrinterQuestion);
    (void)readKey();
    restorePromptLine();
    consolePresent();
}

// An empty line still sends its CR LF.
void printEmptyLine() { printerWriteLine({}); }

// After each group of lines: false, with error 3 shown, when the printer failed.
bool groupPrinted() {
    // Taking the failure also clears it, so one fault is reported once.
    if (!printerTakeFailure()) return true;
    showError(kErrorPrinterNotReady);
    return false;
}

std::string_view kindWord() { return isDecimalMode(state.mode) ? kDecimalKind : kSexagesimalKind; }

// Builds, for example, "Contents of the decimal STACK" between two empty lines; the three lines
// are checked as one group.
bool printHeading(std::string_view headingEnd) {
    ReportLine heading;
    heading.append(kHeadingStart);
    heading.append(kindWord());
    heading.append(headingEnd);
    printEmptyLine();
    printerWriteLine(heading.view());
    printEmptyLine();
    return groupPrinted();
}

bool printStackSection() {
    if (!printHeading(kStackHeadingEnd)) return false;
    for (int k = 0; k < kStackSize; ++k) {
        ReportLine line;
        line.append(kRegisterLetters.substr(k, 1));
        line.append(state.stackText[k].view());
        // The register letter counts towards the 55, which leaves 54 characters for the value.
        line.cut(kLineCut);
        printerWriteLine(line.view());
        // The closing empty line comes before the check, so a failure on it is caught with the
        // last register.
        if (k == kStackSize - 1) printEmptyLine();
        if (!groupPrinted()) return false;
    }
    return true;
}

// With the choice M a zero field prints as its digit alone.
DisplayText memoryValueText(int n, bool zeroAsEmpty) {
    // Only the number set of the current mode is read; the other set's memory is not printed.
    if (isDecimalMode(state.mode)) {
        const DecimalValue v = state.decimalMemory[n];
        return (zeroAsEmpty && v == 0.0L) ? DisplayText{} : formatDecimal(v);
    }
    const SexagesimalNumber& x = state.sexagesimalMemory[n];
    return (zeroAsEmpty && sexIsZero(x)) ? DisplayText{} : formatSexagesimal(x, state.mode);
}

// A field without a description still gets an empty line, so that each field takes two lines.
void printDescriptionLine(int n) {
    const bool decimal = isDecimalMode(state.mode);
    const DisplayText& description = decimal ? state.decimalDescription[n] : state.sexagesimalDescription[n];
    if (description.length == 0) {
        printEmptyLine();
        return;
    }
    ReportLine line;
    line.appendBlanks(decimal ? kDecimalIndent : kSexagesimalIndent);
    line.append(description.view());
    printerWriteLine(line.view());
}

bool printMemorySection(uint8_t choice) {
    if (!printHeading(kMemoryHeadingEnd)) return false;
    for (int n = 0; n < kMemoryCount; ++n) {
        ReportLine line;
        line.append(kFieldDigits.substr(n, 1));
        // The text lives in a temporary that ends with this statement, so append must copy it
        // here; keeping the view for later would leave it dangling. Here the cut applies to the
        // value alone, and the digit comes on top of it.
        line.append(cutTo(memoryValueText(n, choice == kChoiceMemory).view(), kLineCut));
        printerWriteLine(line.view());
        // D and A both print descriptions; M is the one choice that leaves them out.
        if (choice != kChoiceMemory) printDescriptionLine(n);
        if (n == kMemoryCount - 1) printEmptyLine();
        if (!groupPrinted()) return false;
    }
    return true;
}

}  // namespace

// Runs the whole dialogue and the job. S prints the stack, M and D the memory, and A the stack and
// then the memory.
void printReport() {
    const uint8_t choice = askChoice();
    // Leaving here, before the job begins, means that no print command is started.
    if (choice == kCharEscape) return;
    waitForPrinter();
    printerBeginJob();
    bool printed = true;
    if (choice == kChoiceStack || choice == kChoiceAll) printed = printStackSection();
    // A failed stack section keeps the memory section from starting.
    if (printed && choice != kChoiceStack) printed = printMemorySection(choice);
    // Must run after a failure as well: for a command it closes the pipe and waits for the
    // process, which would otherwise linger. When a section has already shown the error, the check
    // that follows is skipped, so the message does not appear twice.
    printerEndJob();
    // A command learns of its own failure only at the end of the job.
    if (printed && printerTakeFailure()) showError(kErrorPrinterNotReady);
}

}  // namespace talmorix
