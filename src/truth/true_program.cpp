/*
 * Replays a list of keys as the command loop would and writes down one step for each command
 * completed. A loop in readTrueProgram takes a key and gives it to runCommand, which sends it on
 * as an extended key, the start of a number or the start of a command of one to three characters.
 * These share one Reader, which holds the position in the keys, the current mode and the program
 * being built. The mode has to be followed here, because it decides how many places a question
 * allows and is stamped on the steps. A key that ends a number may itself be a command, so it is
 * handed back and run next.
 */
#include "truth/true_program.h"

#include <string_view>

#include "notation/decimal_digits.h"
#include "notation/entry_grammar.h"
#include "notation/entry_keys.h"
#include "notation/entry_value.h"
#include "terminal/keys.h"
#include "terminal/letter_case.h"

namespace talmorix {

namespace {

// What a command's keys ask after them before it acts.
enum class Question : uint8_t { none, field, places, radius, mode, clear };

// Rows are matched on `keys` exactly, and no row's keys may begin another row's: runCommand goes
// on waiting while a longer command is possible, so the shorter one could not be run.
struct TrueCommand {
    std::string_view keys;  // upper-cased, as the command loop takes them
    TrueOperation operation;
    Question question = Question::none;
    std::string_view refused = {};  // not empty: the command has no true meaning
};

// Every command of the calculator's command table, with the keys that type it.
constexpr TrueCommand kCommands[] = {
    {"+", TrueOperation::add},
    {"-", TrueOperation::subtract},
    {"*", TrueOperation::multiply},
    {"/", TrueOperation::divide},
    {"RM", TrueOperation::remainder},
    {"CS", TrueOperation::changeSign},
    {"SQ", TrueOperation::square},
    {"SR", TrueOperation::squareRoot},
    {"RE", TrueOperation::reciprocal},
    {"\r", TrueOperation::enter},
    {"D", TrueOperation::rollDown},
    {"U", TrueOperation::rollUp},
    {"X", TrueOperation::exchange},
    {"Z", TrueOperation::clearX},
    {"P", TrueOperation::pi},
    {"L", TrueOperation::number, Question::none, "L (LAST X)"},
    {"RC", TrueOperation::recall, Question::field},
    {"ST", TrueOperation::store, Question::field},
    {"CH", TrueOperation::chord},
    {"CO", TrueOperation::cosine},
    {"SI", TrueOperation::sine},
    {"TA", TrueOperation::tangent},
    {"ACH", TrueOperation::arcChord},
    {"ACO", TrueOperation::arcCosine},
    {"ASI", TrueOperation::arcSine},
    {"ATA", TrueOperation::arcTangent},
    {"CB", TrueOperation::changeRadius, Question::radius},
    {"CD", TrueOperation::toDegrees},
    {"CR", TrueOperation::toRadians},
    {"M", TrueOperation::reduceAngle},
    {"RD", TrueOperation::switchUnit},
    {"F", TrueOperation::fraction, Question::places},
    {"RO", TrueOperation::round, Question::places},
    {"TR", TrueOperation::truncate, Question::places},
};

// Length of the longest `keys` in the table, as in ACH. It sizes the buffer in runCommand, which
// has no bounds check of its own, so a longer command needs this raised with it.
constexpr int kLongestKeys = 3;
constexpr int16_t kSmallestRadius = 1;
constexpr int16_t kLargestRadius = 9999;
constexpr int16_t kDecimalPlaces = 19;
constexpr int16_t kSexagesimalPlaces = 14;
constexpr int16_t kChinesePlaces = 11;
// Bounds the length of an answer where the range cannot: with a minimum of 0, zeros typed one
// after another stay in range for ever.
constexpr int kAnswerDigits = 15;
// Lies outside the range of every answer: fields and places start at 0, the radius at 1, and the
// letters are positive codes.
constexpr int16_t kAbandoned = -1;

const TrueCommand* commandOf(std::string_view typed) {
    for (const TrueCommand& command : kCommands)
        if (command.keys == typed) return &command;
    return nullptr;
}

// True while a strictly longer command starts with `typed`: "A" and "AC" continue, "ACH" does not.
bool continues(std::string_view typed) {
    for (const TrueCommand& command : kCommands)
        if (command.keys.size() > typed.size() && command.keys.substr(0, typed.size()) == typed) return true;
    return false;
}

// Tells whether `key` brings `typed` one character nearer to some command: after "AC" it is true
// for H and O alone.
bool accepts(std::string_view typed, char key) {
    for (const TrueCommand& command : kCommands)
        if (command.keys.size() > typed.size() && command.keys.substr(0, typed.size()) == typed &&
            command.keys[typed.size()] == key)
            return true;
    return false;
}

// Holds the keys by reference, so the vector must outlive it. `next` moves forward only, and key()
// does not check the end: call more() first.
struct Reader {
    const std::vector<Key>& keys;
    std::size_t next = 0;
    Mode mode;
    Mode lastSexagesimalMode;
    TrueProgram program;
    bool ended = false;  // the keys ran out, or Q came

    bool more() const { return next < keys.size(); }
    Key key() { return keys[next++]; }
    Key upperKey() {
        Key k = key();
        k.character = upperAscii(k.character);
        return k;
    }
    // The first refusal is the one kept. Reading goes on after it and steps are still added, so
    // `ok` has to be looked at before the steps are used.
    void refuse(std::string_view what) {
        if (!program.ok) return;
        program.ok = false;
        program.refused = std::string(what);
    }
    // Stamps the mode in force now, so a command that changes the mode must call switchMode before
    // this.
    void add(TrueOperation operation, int16_t answer = 0) {
        TrueStep step;
        step.operation = operation;
        step.mode = mode;
        step.answer = answer;
        program.steps.push_back(step);
    }
};

// A digit 0-9 for a memory field; other keys are passed over.
int16_t readField(Reader& r) {
    while (r.more()) {
        const Key k = r.key();
        if (k.character == kCharEscape) return kAbandoned;
        if (isDigit(k.character)) return static_cast<int16_t>(k.character - '0');
    }
    r.ended = true;
    return kAbandoned;
}

// A number answered on the prompt line, digits refused as they would leave
// the range; in the Chinese mode the letters D and F answer a place too.
int16_t readNumber(Reader& r, int16_t minimum, int16_t maximum, bool chineseLetters) {
    std::string digits;
    while (r.more()) {
        const uint8_t c = r.upperKey().character;
        if (c == 0) continue;
        if (c == kCharBackspace) {
            if (!digits.empty()) digits.pop_back();
        } else if (c == kCharEnter) {
            // Enter on an empty line is passed over and the question stays open.
            if (!digits.empty()) return static_cast<int16_t>(digitsValue(digits));
        } else if ((c == 'D' || c == 'F') && chineseLetters && digits.empty()) {
            // Returned as the character code, 68 or 70, which is above the 11 places a number can
            // give here, so the two kinds of answer stay apart.
            return c;
        } else if (c == kCharEscape) {
            return kAbandoned;
        } else if (isDigit(c) && static_cast<int>(digits.size()) < kAnswerDigits) {
            // The range is tested digit by digit. With a maximum of 14, typing 1, 9, 4 gives 14:
            // 19 is refused and the 1 stays. This works because the minimum is 0 or 1; with a
            // minimum of 10 or more no first digit could be accepted.
            const int64_t candidate = digitsValue(digits) * 10 + (c - '0');
            if (candidate >= minimum && candidate <= maximum) digits += static_cast<char>(c);
        }
    }
    r.ended = true;
    return kAbandoned;
}

// Running out of keys is reported as Esc, so callers have one case of "no answer" to handle.
uint8_t readLetter(Reader& r, std::string_view letters) {
    while (r.more()) {
        const uint8_t c = r.upperKey().character;
        if (c == kCharEscape || (c != 0 && letters.find(static_cast<char>(c)) != std::string_view::npos)) return c;
    }
    r.ended = true;
    return kCharEscape;
}

// Remembers the sexagesimal mode being left for a decimal one, so that Alt-V can return to it:
// from Chinese, Alt-V twice ends in Chinese again.
void switchMode(Reader& r, Mode to) {
    if (isDecimalMode(to) && !isDecimalMode(r.mode)) r.lastSexagesimalMode = r.mode;
    r.mode = to;
}

// A number typed from its first digit to the key that ends it, which is
// handed back (Enter when nothing is left to run).
Key readNumberEntry(Reader& r, char first) {
    EntryState entry = startEntry(first);
    while (r.more()) {
        const Key k = r.key();
        // Esc drops the entry without a step. Enter is returned because runCommand does not hand
        // it on.
        if (k.character == kCharEscape) return Key{kCharEnter, kScanEnter};
        if (isEntryEndingKey(k)) {
            if (!entryCanEnd(entry)) continue;
            // The entry is finished in the mode it was typed in, before its form may switch that
            // mode. No changeMode step is added for such a switch; the number's own step carries
            // the new mode.
            const EntryNumber number = finishEntry(entry, r.mode);
            if (number.isDecimal) {
                if (!isDecimalMode(r.mode)) switchMode(r, Mode::decimal);
            } else if (isDecimalMode(r.mode)) {
                switchMode(r, number.notation);
            }
            TrueStep step;
            step.operation = TrueOperation::number;
            step.mode = r.mode;
            step.decimal = number.isDecimal;
            step.sexagesimal = number.sexagesimal;
            step.negative = entry.entryNegative;
            if (number.isDecimal) step.decimalText = std::string(entry.entryText.view());
            r.program.steps.push_back(step);
            // Put in upper case here, since the main loop does that for keys it reads itself but
            // not for one handed on.
            Key ending = k;
            ending.character = upperAscii(ending.character);
            return ending;
        }
        if (k.character != 0) typeEntryCharacter(entry, k.character, r.mode);
    }
    r.ended = true;  // the entry waits for more: the entry fails in the calculator too
    return Key{kCharEnter, kScanEnter};
}

void runCharacterCommand(Reader& r, const TrueCommand& command) {
    if (!command.refused.empty()) {
        r.refuse(command.refused);
        return;
    }
    int16_t answer = 0;
    switch (command.question) {
        case Question::none:
            break;
        case Question::field:
            answer = readField(r);
            break;
        case Question::radius:
            answer = readNumber(r, kSmallestRadius, kLargestRadius, false);
            break;
        case Question::places:
            if (isDecimalMode(r.mode))
                answer = readNumber(r, 0, kDecimalPlaces, false);
            else if (r.mode == Mode::chinese)
                answer = readNumber(r, 0, kChinesePlaces, true);
            else
                answer = readNumber(r, 0, kSexagesimalPlaces, false);
            break;
        case Question::mode:
        case Question::clear:
            break;
    }
    // Covers both Esc and keys that ran out during the question: the command leaves no step.
    if (answer == kAbandoned) return;
    r.add(command.operation, answer);
}

void runExtendedKey(Reader& r, uint8_t scanCode) {
    switch (scanCode) {
        case kScanUp: r.add(TrueOperation::rollUp); return;
        case kScanDown: r.add(TrueOperation::rollDown); return;
        case kScanAltM: {
            const uint8_t letter = readLetter(r, "DGCSZ");
            // Esc is tested first because modeOfLetter's result is dereferenced unchecked; each
            // letter offered above must therefore name a mode. Choosing the mode already in force
            // adds no step.
            if (letter == kCharEscape || *modeOfLetter(static_cast<char>(letter)) == r.mode) return;
            switchMode(r, *modeOfLetter(static_cast<char>(letter)));
            r.add(TrueOperation::changeMode);
            return;
        }
        case kScanAltV:
            switchMode(r, isDecimalMode(r.mode) ? r.lastSexagesimalMode : Mode::decimal);
            r.add(TrueOperation::convert);
            return;
        case kScanAltZ: {
            const uint8_t letter = readLetter(r, "SMA");
            if (letter != kCharEscape) r.add(TrueOperation::clearRegisters, letter);
            return;
        }
        case kScanAltU: r.refuse("Alt-U (undo)"); return;
        case kScanAltR: r.refuse("Alt-R (redo)"); return;
        case kScanAltX: r.refuse("Alt-X (all places)"); return;
        case kScanAltW: r.refuse("Alt-W (copy)"); return;
        case kScanPaste: r.refuse("a paste"); return;
        case kScanAltD: r.refuse("Alt-D (description)"); return;
        case kScanAltC: r.refuse("Alt-C (cancel a description)"); return;
        default: return;  // views, menus and printing leave the values alone
    }
}

// One command from its first key, as the command loop runs it; returns the
// key handed on to run next, if any.
bool runCommand(Reader& r, Key first, Key& handedOn) {
    if (first.character == 0) {
        runExtendedKey(r, first.scanCode);
        return false;
    }
    if (isDigit(first.character)) {
        const Key ending = readNumberEntry(r, static_cast<char>(first.character));
        // An Enter that ends a number is used up by it; handed on, it would run as the enter
        // command as well.
        if (ending.character == kCharEnter) return false;
        handedOn = ending;
        return true;
    }
    char typed[kLongestKeys + 1];
    std::size_t length = 0;
    typed[length++] = static_cast<char>(first.character);
    while (continues(std::string_view(typed, length))) {
        if (!r.more()) {
            r.ended = true;
            return false;
        }
        const Key next = r.upperKey();
        if (next.character == kCharEscape) return false;
        const char c = static_cast<char>(next.character);
        // A key that leads to no command is dropped and the wait goes on: R, X, M still gives RM.
        if (next.character != 0 && accepts(std::string_view(typed, length), c)) typed[length++] = c;
    }
    if (const TrueCommand* command = commandOf(std::string_view(typed, length))) runCharacterCommand(r, *command);
    return false;
}

}  // namespace

// For example, 1, Enter, 2, + gives three steps: number 1, number 2, add. A start in a decimal
// mode has no earlier sexagesimal mode to return to, so Greek stands in for it.
TrueProgram readTrueProgram(const std::vector<Key>& keys, Mode startMode) {
    Reader r{keys, 0, startMode, isDecimalMode(startMode) ? Mode::greek : startMode, {}, false};
    Key pending{};
    bool handedOn = false;
    // A handed-on key counts even when no keys are left; without that the + ending "2+" would be
    // lost at the end of the list.
    while (!r.ended && (handedOn || r.more())) {
        Key key = handedOn ? pending : r.upperKey();
        handedOn = false;
        // Stops at Q as the first key of a command or as the key that ended a number, whose step
        // is already stored. Inside a question or a half-typed command, Q does not reach this
        // test.
        if (key.character == 'Q') break;
        if (key.character == kCharEscape) continue;
        handedOn = runCommand(r, key, pending);
    }
    return r.program;
}

}  // namespace talmorix
