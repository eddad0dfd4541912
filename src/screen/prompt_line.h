// The prompt line (row 25, columns 1-59): the key readers, opening and
// closing a question, and the answer readers. A paste into an open question
// is typed into the answer where the answer takes that text; otherwise it
// is refused with the bell, and the reason shows on the prompt line until
// the next key, which the answer reader then takes as usual.
#pragma once

#include <cstdint>
#include <string_view>

#include "notation/display_text.h"
#include "terminal/console.h"

namespace talmorix {

constexpr int kPromptRow = 25;
constexpr int kPromptRight = 59;  // the hints from column 61 on stay untouched
constexpr int kQuestionLength = 55;
constexpr int kNumberAnswerLength = 15;
constexpr std::string_view kIdlePrompt = "Type Q to Quit";

constexpr int16_t kNumberEscape = -1;
constexpr int16_t kNumberLetterD = 'D';  // 68, Chinese places: the ten-thousandths
constexpr int16_t kNumberLetterF = 'F';  // 70
constexpr int16_t kSexagesimalPlacesMaximum = 14;
constexpr int16_t kChinesePlacesMaximum = 11;

// Waits for the next key.
Key readKey();
// As readKey, with a-z turned into A-Z.
Key readKeyUpper();

// Opens a question: the prompt line turns green, shows the question (cut to
// 55 characters) and output stays confined to columns 1-59 until
// restorePromptLine. The normal colours are set again on return.
void showPrompt(std::string_view question);
// Closes a question: the prompt line shows "Type Q to Quit" again and the
// whole screen is available.
void restorePromptLine();

// A whole number in minimum ... maximum, typed after the question: -1 for
// ESC; in Chinese mode with maximum 14, also 68 or 70 for a first D or F.
int16_t askNumber(int16_t minimum, int16_t maximum);
// True for Y, false for N; nothing else is taken, ESC included.
bool askYesNo();
// Reads keys for a one-key answer: the first key `accepts` takes (its
// character upper-cased first when `upper`); other keys are ignored without
// a sound. A paste of one such character is that key; any other paste is
// refused with the bell and its reason until the next key.
uint8_t readChoice(bool (*accepts)(uint8_t c), bool upper);
// A non-empty text of at most `maximumLength` characters (55 at most), or
// the one-character text holding ESC when the question was abandoned.
DisplayText askText(int maximumLength);
bool isEscapeText(const DisplayText& answer);

// What was typed for the command now running, kept for the notice of its
// undo ("Undone: S T 4"): the answers its questions got and the number of a
// number entry, blank between two. The readers above note their answers;
// a command that reads its answer itself notes it.
void clearAnswers();
void noteAnswer(std::string_view answer);
std::string_view answersNoted();

}  // namespace talmorix
