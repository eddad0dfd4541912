/*
 * Runs the questions on the prompt line: showPrompt opens one, a reader collects the answer, and
 * restorePromptLine closes it and lifts the window. The readers take their keys through readKey,
 * which first hands over a key left by a refused paste. Typed and pasted characters join an answer
 * through appendToAnswer, which keeps text and echo in step. The question, the waiting key and the
 * noted answers are shared state, so one question can be open at a time.
 */
#include "screen/prompt_line.h"

#include <string>

#include "notation/decimal_digits.h"
#include "terminal/key_decoder.h"
#include "terminal/keys.h"
#include "terminal/letter_case.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

constexpr Rectangle kPromptWindow{1, 1, kPromptRight, kPromptRow};
constexpr char kEraseLast[] = {static_cast<char>(kCharBackspace), ' ', static_cast<char>(kCharBackspace)};
constexpr int kDecimalBase = 10;
constexpr char kEscapeText[] = {static_cast<char>(kCharEscape)};
constexpr uint8_t kDelete = 0x7F;
constexpr std::string_view kNotPasted = "Not pasted: ";
constexpr std::string_view kAroundPaste = " \t\r\n";
constexpr std::string_view kLineBreaks = "\r\n";

// The question on the prompt line, to put back after a refused paste, and
// the key that ended the refusal, for the answer reader to take next.
FixedText<kQuestionLength> shownQuestion;
bool keyWaiting = false;
Key waitingKey;

FixedText<kScreenColumns> answers;

void setPromptColours() {
    consoleSetForeground(kBlue);
    consoleSetBackground(kGreen);
}

void setNormalColours() {
    consoleSetForeground(kYellow);
    consoleSetBackground(kBlue);
}

void startPromptLine() {
    consoleSetWindow(kPromptWindow);
    consoleSetCursor(1, kPromptRow);
    consoleClearToEndOfLine();
}

// The answer as typed, and where its echo starts. A character that would
// land past column 59 is kept but not shown, so that erasing it later does
// not eat into what is shown.
struct Answer {
    DisplayText text;
    int echoColumn = 1;
};

Answer startAnswer() {
    Answer answer;
    answer.echoColumn = consoleCursorColumn();
    return answer;
}

// Tells whether the last character landed inside the prompt: with the echo starting at column 50,
// the 10th character is at 59 and shown, the 11th would be at 60 and is not.
bool lastIsShown(const Answer& answer) { return answer.echoColumn + answer.text.length - 1 <= kPromptRight; }

void appendToAnswer(Answer& answer, char c) {
    answer.text.append(c);
    if (lastIsShown(answer)) consoleWrite(std::string_view(&c, 1));
}

void eraseLastOfAnswer(Answer& answer) {
    if (answer.text.length == 0) return;
    // Tested before the removal, while the length still counts the character to erase.
    if (lastIsShown(answer)) consoleWrite(std::string_view(kEraseLast, sizeof kEraseLast));
    answer.text.removeLast();
}

bool isPaste(const Key& key) { return key.character == 0 && key.scanCode == kScanPaste; }

std::string_view withoutEnds(std::string_view text, std::string_view ends) {
    const std::size_t first = text.find_first_not_of(ends);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(ends) - first + 1);
}

// A copied line often ends in a line break, which is dropped; a break inside the text stays for
// pastedCharacters to judge. Blanks at the ends are kept, as they may belong to the answer.
std::string_view withoutFinalLineBreaks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(kLineBreaks);
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// A paste is refused as outside a question: the bell, and the reason on the
// prompt line until the next key. Then the question and the answer so far
// are back, in their colours, and that key is the answer reader's next.
void refusePaste(std::string_view reason, const Answer* answer) {
    beep();
    const uint8_t foreground = consoleScreen().foreground;
    const uint8_t background = consoleScreen().background;
    setPromptColours();
    startPromptLine();
    consoleWrite(kNotPasted);
    consoleWrite(reason);
    // Read straight from the console and stored as it came; readKey delivers it later, so the
    // reader then applies its own upper-casing.
    waitingKey = consoleReadKey();
    keyWaiting = true;
    startPromptLine();
    consoleWrite(shownQuestion.view());
    if (answer) {
        // The echo follows the question again from its old column, cut at column 59: from column
        // 50, at most 10 characters.
        const int shown = kPromptRight - answer->echoColumn + 1;
        if (shown > 0) consoleWrite(answer->text.view().substr(0, static_cast<std::size_t>(shown)));
    }
    consoleSetForeground(foreground);
    consoleSetBackground(background);
}

// Why a text cannot be typed into a free text, from the byte that types nothing.
std::string whyNotTyped(std::string_view text, std::size_t at) {
    const auto first = static_cast<uint8_t>(text[at]);
    if (first == '\n' || first == '\r') return "more than one line";
    if (first < ' ' || first == kDelete) return "a control character";
    char32_t code = first;
    std::size_t length = 1;
    // A UTF-8 lead byte tells the length, and the mask keeps its payload bits: 0xE2 means 3 bytes
    // and leaves 2, and with 0x82 0xAC the code becomes 0x20AC. The size test stops at a sequence
    // cut short by the end of the text.
    if (first >= 0xC0) {
        length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
        code = first & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
            code = (code << 6) | (static_cast<uint8_t>(text[at + i]) & 0x3F);
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (char32_t rest = code; rest > 0 || hex.size() < 4; rest >>= 4) hex.insert(hex.begin(), kHex[rest & 0xF]);
    return "U+" + hex + " is not in the PC code page";
}

}  // namespace

Key readKey() {
    if (keyWaiting) {
        keyWaiting = false;
        return waitingKey;
    }
    return consoleReadKey();
}

Key readKeyUpper() {
    Key key = readKey();
    key.character = upperAscii(key.character);
    return key;
}

void showPrompt(std::string_view question) {
    // Kept as cut, since refusePaste redraws the question from here.
    shownQuestion.clear();
    shownQuestion.append(question.substr(0, kQuestionLength));
    setPromptColours();
    startPromptLine();
    consoleWrite(shownQuestion.view());
    setNormalColours();
}

void restorePromptLine() {
    // The line is cleared and rewritten while the window still ends at column 59, which spares the
    // hint beside it; the reset comes last.
    startPromptLine();
    consoleWrite(kIdlePrompt);
    consoleResetWindow();
}

namespace {

// The digits of a paste join the answer when the whole would be typed so,
// every digit taken: within the range, no leading zero below a minimum of 1.
bool pasteDigits(Answer& answer, std::string_view digits, int16_t minimum, int16_t maximum) {
    if (digits.empty() || answer.text.length + digits.size() > static_cast<std::size_t>(kNumberAnswerLength)) return false;
    for (char c : digits)
        if (!isDigit(static_cast<uint8_t>(c))) return false;
    // Typed, such a 0 would be dropped and the rest taken; a paste may lose no digit, so it is
    // refused whole.
    if (minimum > 0 && answer.text.length == 0 && digits[0] == '0') return false;
    // Continues from the digits already in the answer: with 1 there and a maximum of 14, pasting 4
    // gives 14 and is taken, 5 gives 15 and is refused. Nothing is appended until every test has
    // passed, so a refusal leaves the answer as it was.
    int64_t value = digitsValue(answer.text.view());
    for (char c : digits) {
        value = value * kDecimalBase + (c - '0');
        if (value > maximum) return false;
    }
    if (value < minimum) return false;
    for (char c : digits) appendToAnswer(answer, c);
    return true;
}

std::string rangeText(int16_t minimum, int16_t maximum, bool chinesePlaces) {
    return "the answer is a number from " + std::to_string(minimum) + " to " + std::to_string(maximum) +
           (chinesePlaces ? ", or D or F" : "");
}

}  // namespace

int16_t askNumber(int16_t minimum, int16_t maximum) {
    // D and F depend on the caller's maximum of 14, so this is settled before the maximum drops to
    // 11. Their codes 68 and 70 lie above 11 and cannot be mistaken for a typed number.
    const bool chinesePlaces = state.mode == Mode::chinese && maximum == kSexagesimalPlacesMaximum;
    if (chinesePlaces) maximum = kChinesePlacesMaximum;
    setPromptColours();
    Answer answer = startAnswer();
    for (;;) {
        Key key = readKeyUpper();
        if (isPaste(key)) {
            const std::string_view pasted = withoutEnds(consolePastedText(), kAroundPaste);
            const char letter = pasted.size() == 1 ? upperAscii(pasted[0]) : '\0';
            if ((letter == kNumberLetterD || letter == kNumberLetterF) && chinesePlaces && answer.text.length == 0) {
                key.character = static_cast<uint8_t>(letter);
            } else {
                if (!pasteDigits(answer, pasted, minimum, maximum))
                    refusePaste(rangeText(minimum, maximum, chinesePlaces), &answer);
                continue;
            }
        }
        const uint8_t c = key.character;
        if (c == 0) continue;
        if (c == kCharBackspace) {
            eraseLastOfAnswer(answer);
        } else if (c == kCharEnter) {
            // Enter on an empty answer is ignored; the range was applied as the digits went in.
            if (answer.text.length > 0) break;
        } else if ((c == kNumberLetterD || c == kNumberLetterF) && chinesePlaces && answer.text.length == 0) {
            setNormalColours();
            const char letter = static_cast<char>(c);
            noteAnswer(std::string_view(&letter, 1));
            return c;
        } else if (c == kCharEscape) {
            setNormalColours();
            return kNumberEscape;
        } else if (isDigit(c) && answer.text.length < kNumberAnswerLength) {
            // A digit that would leave the range is dropped without a sound: for 1 to 14, a first
            // 0 is not taken, and after 1 a 4 is taken but a 5 is not.
            const int64_t candidate = digitsValue(answer.text.view()) * kDecimalBase + (c - '0');
            if (candidate >= minimum && candidate <= maximum) appendToAnswer(answer, static_cast<char>(c));
        }
    }
    setNormalColours();
    noteAnswer(answer.text.view());
    return static_cast<int16_t>(digitsValue(answer.text.view()));
}

namespace {

bool isYesOrNo(uint8_t c) { return c == 'Y' || c == 'N'; }

// The characters of a paste join a text answer when every one of them can
// be typed there and they fit.
void pasteIntoText(Answer& answer, int maximumLength) {
    const std::string_view pasted = withoutFinalLineBreaks(consolePastedText());
    std::string characters;
    std::size_t refusedAt = 0;
    // The whole text is converted before any of it is appended, so a paste joins complete or not
    // at all. The length test counts converted characters, since one character may take several
    // bytes in the paste.
    if (!pastedCharacters(pasted, characters, refusedAt)) {
        refusePaste(whyNotTyped(pasted, refusedAt), &answer);
        return;
    }
    if (characters.empty() || answer.text.length + characters.size() > static_cast<std::size_t>(maximumLength)) {
        refusePaste("the answer takes at most " + std::to_string(maximumLength) + " characters", &answer);
        return;
    }
    for (char c : characters) appendToAnswer(answer, c);
}

}  // namespace

uint8_t readChoice(bool (*accepts)(uint8_t c), bool upper) {
    for (;;) {
        Key key = upper ? readKeyUpper() : readKey();
        if (isPaste(key)) {
            const std::string_view pasted = withoutEnds(consolePastedText(), kAroundPaste);
            // A paste that is not one byte long becomes 0, which the range test below turns away
            // before accepts is asked.
            const auto one = pasted.size() == 1 ? static_cast<uint8_t>(pasted[0]) : uint8_t{0};
            const uint8_t c = upper ? upperAscii(one) : one;
            if (c >= ' ' && c < kDelete && accepts(c)) return c;
            if (c >= ' ' && c < kDelete)
                refusePaste("\"" + std::string(pasted) + "\" is not an answer here", nullptr);
            else
                refusePaste("the answer is one key", nullptr);
            continue;
        }
        // Keys without a character reach accepts as 0, so a predicate must reject 0 unless it
        // wants them.
        if (accepts(key.character)) return key.character;
    }
}

bool askYesNo() {
    setPromptColours();
    const uint8_t c = readChoice(isYesOrNo, true);
    const char letter = static_cast<char>(c);
    consoleWrite(std::string_view(&letter, 1));
    setNormalColours();
    noteAnswer(std::string_view(&letter, 1));
    return c == 'Y';
}

namespace {

// The answer loop of askText; the console decodes keys for text meanwhile.
DisplayText readTextAnswer(int maximumLength) {
    Answer answer = startAnswer();
    for (;;) {
        const Key key = readKey();
        if (isPaste(key)) {
            pasteIntoText(answer, maximumLength);
            continue;
        }
        const uint8_t c = key.character;
        if (c == 0) continue;
        if (c == kCharBackspace) {
            eraseLastOfAnswer(answer);
        } else if (c == kCharEnter) {
            if (answer.text.length > 0) return answer.text;
        } else if (c == kCharEscape) {
            // Escape discards the answer so far and returns a text that isEscapeText recognises.
            return makeDisplayText(std::string_view(kEscapeText, sizeof kEscapeText));
        } else if (answer.text.length < maximumLength) {
            appendToAnswer(answer, static_cast<char>(c));
        }
    }
}

}  // namespace

DisplayText askText(int maximumLength) {
    if (maximumLength > DisplayText::kCapacity) maximumLength = DisplayText::kCapacity;
    setPromptColours();
    // Switched around the whole loop, so that each of its returns passes the switch back.
    consoleSetTextEntry(true);
    const DisplayText answer = readTextAnswer(maximumLength);
    consoleSetTextEntry(false);
    setNormalColours();
    // An abandoned question adds nothing to the noted answers, as in askNumber.
    if (!isEscapeText(answer)) noteAnswer(answer.view());
    return answer;
}

bool isEscapeText(const DisplayText& answer) {
    return answer.length == 1 && static_cast<uint8_t>(answer.chars[0]) == kCharEscape;
}

void clearAnswers() { answers.clear(); }

void noteAnswer(std::string_view answer) {
    // S, T and 4 noted in turn read "S T 4", with no blank in front.
    if (!answers.empty()) answers.append(' ');
    answers.append(answer);
}

std::string_view answersNoted() { return answers.view(); }

}  // namespace talmorix
