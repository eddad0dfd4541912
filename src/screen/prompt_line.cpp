#include "screen/prompt_line.h"

#include "notation/decimal_digits.h"
#include "terminal/keys.h"
#include "terminal/letter_case.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

constexpr Rectangle kPromptWindow{1, 1, kPromptRight, kPromptRow};
constexpr char kEraseLast[] = {static_cast<char>(kCharBackspace), ' ', static_cast<char>(kCharBackspace)};
constexpr int kDecimalBase = 10;
constexpr char kEscapeText[] = {static_cast<char>(kCharEscape)};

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

bool lastIsShown(const Answer& answer) { return answer.echoColumn + answer.text.length - 1 <= kPromptRight; }

void appendToAnswer(Answer& answer, char c) {
    answer.text.append(c);
    if (lastIsShown(answer)) consoleWrite(std::string_view(&c, 1));
}

void eraseLastOfAnswer(Answer& answer) {
    if (answer.text.length == 0) return;
    if (lastIsShown(answer)) consoleWrite(std::string_view(kEraseLast, sizeof kEraseLast));
    answer.text.removeLast();
}

}  // namespace

Key readKey() { return consoleReadKey(); }

Key readKeyUpper() {
    Key key = readKey();
    key.character = upperAscii(key.character);
    return key;
}

void showPrompt(std::string_view question) {
    setPromptColours();
    startPromptLine();
    consoleWrite(question.substr(0, kQuestionLength));
    setNormalColours();
}

void restorePromptLine() {
    startPromptLine();
    consoleWrite(kIdlePrompt);
    consoleResetWindow();
}

int16_t askNumber(int16_t minimum, int16_t maximum) {
    const bool chinesePlaces = state.mode == Mode::chinese && maximum == kSexagesimalPlacesMaximum;
    if (chinesePlaces) maximum = kChinesePlacesMaximum;
    setPromptColours();
    Answer answer = startAnswer();
    for (;;) {
        const Key key = readKeyUpper();
        const uint8_t c = key.character;
        if (c == 0) continue;
        if (c == kCharBackspace) {
            eraseLastOfAnswer(answer);
        } else if (c == kCharEnter) {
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
            const int64_t candidate = digitsValue(answer.text.view()) * kDecimalBase + (c - '0');
            if (candidate >= minimum && candidate <= maximum) appendToAnswer(answer, static_cast<char>(c));
        }
    }
    setNormalColours();
    noteAnswer(answer.text.view());
    return static_cast<int16_t>(digitsValue(answer.text.view()));
}

bool askYesNo() {
    setPromptColours();
    for (;;) {
        const uint8_t c = readKeyUpper().character;
        if (c == 'Y' || c == 'N') {
            const char letter = static_cast<char>(c);
            consoleWrite(std::string_view(&letter, 1));
            setNormalColours();
            noteAnswer(std::string_view(&letter, 1));
            return c == 'Y';
        }
    }
}

namespace {

// The answer loop of askText; the console decodes keys for text meanwhile.
DisplayText readTextAnswer(int maximumLength) {
    Answer answer = startAnswer();
    for (;;) {
        const uint8_t c = readKey().character;
        if (c == 0) continue;
        if (c == kCharBackspace) {
            eraseLastOfAnswer(answer);
        } else if (c == kCharEnter) {
            if (answer.text.length > 0) return answer.text;
        } else if (c == kCharEscape) {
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
    consoleSetTextEntry(true);
    const DisplayText answer = readTextAnswer(maximumLength);
    consoleSetTextEntry(false);
    setNormalColours();
    if (!isEscapeText(answer)) noteAnswer(answer.view());
    return answer;
}

bool isEscapeText(const DisplayText& answer) {
    return answer.length == 1 && static_cast<uint8_t>(answer.chars[0]) == kCharEscape;
}

void clearAnswers() { answers.clear(); }

void noteAnswer(std::string_view answer) {
    if (!answers.empty()) answers.append(' ');
    answers.append(answer);
}

std::string_view answersNoted() { return answers.view(); }

}  // namespace talmorix
