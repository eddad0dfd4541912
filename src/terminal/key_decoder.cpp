/*
 * Reads one key from the front of a byte buffer and tells how many bytes it took. The terminal's
 * own sequences are tried first, then escape sequences, control bytes, ASCII and higher
 * characters. An incomplete result has length 0: the same bytes have to be offered again with more
 * behind them, as nothing is remembered between calls. When no more may follow, an ambiguous
 * beginning is settled as a key or ignored. Pasted text goes through the same decoder one
 * character at a time, with settings that suit text.
 */
#include "terminal/key_decoder.h"

#include "terminal/code_page.h"
#include "terminal/keys.h"

namespace talmorix {

namespace {

constexpr char kEsc = 0x1B;
constexpr uint8_t kDelete = 0x7F;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCtrlZ = 26;
constexpr uint8_t kLastControl = 0x1F;
constexpr uint8_t kFirstHighByte = 0x80;
constexpr std::size_t kCsiStart = 2;  // bytes of "ESC ["

constexpr uint8_t kScanHome = 0x47;
constexpr uint8_t kScanPageUp = 0x49;
constexpr uint8_t kScanLeft = 0x4B;
constexpr uint8_t kScanKeypad5 = 0x4C;
constexpr uint8_t kScanRight = 0x4D;
constexpr uint8_t kScanEnd = 0x4F;
constexpr uint8_t kScanPageDown = 0x51;
constexpr uint8_t kScanInsert = 0x52;
constexpr uint8_t kScanDelete = 0x53;
constexpr uint8_t kScanTab = 0x0F;
constexpr uint8_t kScanAltDigit1 = 0x78;  // Alt-1 … Alt-9, then Alt-0
constexpr uint8_t kScanAltDigit0 = 0x81;

// The PC's codes for shifted, control and alternate function keys.
constexpr uint8_t kScanShiftF1 = 0x54;
constexpr uint8_t kScanCtrlF1 = 0x5E;
constexpr uint8_t kScanAltF1 = 0x68;
constexpr uint8_t kScanF11 = 0x85;
constexpr uint8_t kScanShiftF11 = 0x87;
constexpr uint8_t kScanCtrlF11 = 0x89;
constexpr uint8_t kScanAltF11 = 0x8B;
// F11 and F12 have codes apart from the run of F1 to F10, so the two groups are calculated
// separately.
constexpr int kFunctionKeysBelowF11 = 10;

// Which of Shift, Ctrl and Alt the PC would report with a function key.
enum class Modifier { none, shift, control, alt };

// xterm sends 1 + (1 shift, 2 alt, 4 ctrl, 8 meta) as a second parameter.
Modifier modifierOfParameter(int value) {
    constexpr int kShiftBit = 1, kAltBit = 2, kControlBit = 4, kMetaBit = 8;
    // A missing parameter reads as 0 and counts as no modifier, like 1. The value 6 gives bits 5,
    // Shift and Ctrl together.
    const int bits = value > 1 ? value - 1 : 0;
    // One modifier is reported, so the order of these tests decides combinations: Ctrl before Alt
    // before Shift.
    if (bits & kControlBit) return Modifier::control;
    if (bits & (kAltBit | kMetaBit)) return Modifier::alt;
    if (bits & kShiftBit) return Modifier::shift;
    return Modifier::none;
}

// rxvt marks a modified key by its final byte instead of a parameter.
Modifier modifierOfFinal(char final) {
    switch (final) {
        case '$': return Modifier::shift;
        case '^':
        // This is the form for Ctrl and Shift together; Ctrl wins here as it does for parameters.
        case '@': return Modifier::control;
        default: return Modifier::none;
    }
}

Key functionKeyWith(int number, Modifier modifier) {
    if (number > kFunctionKeysBelowF11) {
        const int index = number - kFunctionKeysBelowF11 - 1;
        // The enum value is the index, so the order of Modifier and of both tables must stay the
        // same. Ctrl-F12 has index 1 and gives 0x89 + 1 = 0x8A.
        const uint8_t base[] = {kScanF11, kScanShiftF11, kScanCtrlF11, kScanAltF11};
        return extendedKey(static_cast<uint8_t>(base[static_cast<int>(modifier)] + index));
    }
    if (modifier == Modifier::none) return functionKey(number);
    // The first entry is not reached, because an unmodified key has returned above; it keeps the
    // others at their enum positions. Shift-F3 gives 0x54 + 2 = 0x56.
    const uint8_t base[] = {kScanF1, kScanShiftF1, kScanCtrlF1, kScanAltF1};
    return extendedKey(static_cast<uint8_t>(base[static_cast<int>(modifier)] + number - 1));
}

Decoded found(Key key, std::size_t length) { return Decoded{DecodeStatus::key, key, length}; }
// The length still counts here: these bytes are to be dropped although they make no key.
Decoded ignored(std::size_t length) { return Decoded{DecodeStatus::ignored, Key{}, length}; }
Decoded incomplete() { return Decoded{DecodeStatus::incomplete, Key{}, 0}; }

Key escapeKey() { return keyForCharacter(kCharEscape); }

// Alt with a printable character: letters and digits as the PC reports
// them, other keys by their own scan code.
Key altWith(char c) {
    // Alt-3 gives 0x78 + 2 = 0x7A.
    if (c >= '1' && c <= '9') return extendedKey(static_cast<uint8_t>(kScanAltDigit1 + (c - '1')));
    if (c == '0') return extendedKey(kScanAltDigit0);
    return altKey(c);
}

// Cursor and editing keys named by a CSI or SS3 final letter.
bool cursorKeyOfFinal(char final, Key& key) {
    switch (final) {
        case 'A': key = extendedKey(kScanUp); return true;
        case 'B': key = extendedKey(kScanDown); return true;
        case 'C': key = extendedKey(kScanRight); return true;
        case 'D': key = extendedKey(kScanLeft); return true;
        case 'E': key = extendedKey(kScanKeypad5); return true;
        case 'H': key = extendedKey(kScanHome); return true;
        case 'F': key = extendedKey(kScanEnd); return true;
        default: return false;
    }
}

// The keys of the form ESC [ number ~ (vt220, xterm, rxvt, the Linux console).
bool tildeKey(int number, Modifier modifier, Key& key) {
    // The numbering skips 16 and 22, hence three ranges: 19 is 19 - 17 + 6, F8. The skipped
    // numbers reach the last branch and fail its bound.
    constexpr int kF1Code = 11, kF5Code = 15, kF6Code = 17, kF10Code = 21, kF11Code = 23, kF12Code = 24;
    if (number >= kF1Code && number <= kF5Code) {
        key = functionKeyWith(number - kF1Code + 1, modifier);
    } else if (number >= kF6Code && number <= kF10Code) {
        key = functionKeyWith(number - kF6Code + 6, modifier);
    } else if (number == kF11Code || number == kF12Code) {
        key = functionKeyWith(number - kF11Code + 11, modifier);
    } else {
        // The number itself is the index. Home and End appear twice because terminals differ in
        // the number they send; the modifier has no effect on these keys.
        constexpr uint8_t kEditing[] = {0, kScanHome, kScanInsert, kScanDelete, kScanEnd,
                                        kScanPageUp, kScanPageDown, kScanHome, kScanEnd};
        if (number < 1 || number >= static_cast<int>(sizeof kEditing)) return false;
        key = extendedKey(kEditing[number]);
    }
    return true;
}

// Numeric parameters separated by ';'; a missing one reads as 0.
std::vector<int> parameters(std::string_view text) {
    // Starting with one value means that the first can be read even from an empty text; ";5" gives
    // 0 and 5.
    std::vector<int> values(1, 0);
    // A digit is taken while the value is at most 9999, so it can grow to 99999 at most and never
    // overflows. Characters other than digits and semicolons are passed over.
    constexpr int kLargest = 9999;
    for (char c : text) {
        if (c == ';') {
            values.push_back(0);
        } else if (c >= '0' && c <= '9' && values.back() <= kLargest) {
            values.back() = values.back() * 10 + (c - '0');
        }
    }
    return values;
}

// ESC [ [ A … E: F1–F5 of the Linux console.
Decoded decodeLinuxFunctionKey(std::string_view bytes, const DecodeOptions& options) {
    constexpr std::size_t kLength = 4;
    // Cut short for good, this is Alt-[ with two bytes taken; the second bracket stays for the
    // next call.
    if (bytes.size() < kLength) return options.moreMayFollow ? incomplete() : found(altWith('['), kCsiStart);
    const char final = bytes[kLength - 1];
    if (final >= 'A' && final <= 'E') return found(functionKey(final - 'A' + 1), kLength);
    return ignored(kLength);
}

// Everything up to the end mark is text, whatever keys it may look like; cut
// short for good, the paste is what arrived.
Decoded decodePaste(std::string_view bytes, const DecodeOptions& options) {
    // The search starts behind the start mark, so the text begins where the mark ends.
    const std::size_t end = bytes.find(kPasteEnd, kPasteStart.size());
    Decoded paste = found(extendedKey(kScanPaste), 0);
    // The pasted text is not copied: the result gives its offset and length within the bytes
    // passed in, so the caller must take it out before dropping them.
    paste.pasteStart = kPasteStart.size();
    if (end == std::string_view::npos) {
        if (options.moreMayFollow) return incomplete();
        paste.length = bytes.size();
        paste.pasteLength = bytes.size() - kPasteStart.size();
        return paste;
    }
    // The length covers both marks and the text, the paste length the text alone; the end mark is
    // thus consumed and not decoded as a key.
    paste.length = end + kPasteEnd.size();
    paste.pasteLength = end - kPasteStart.size();
    return paste;
}

// ESC [ parameters intermediates final.
Decoded decodeCsi(std::string_view bytes, const DecodeOptions& options) {
    // This comes before the general parse, which would take the start mark for a numbered key. A
    // mark that has partly arrived does not match and comes out as incomplete below.
    if (bytes.substr(0, kPasteStart.size()) == kPasteStart) return decodePaste(bytes, options);
    if (bytes.size() == kCsiStart) return options.moreMayFollow ? incomplete() : found(altWith('['), kCsiStart);
    if (bytes[kCsiStart] == '[') return decodeLinuxFunctionKey(bytes, options);
    // ESC [ 1 ; 5 P has its parameters at offsets 2 to 4 and its final at 5: length 6, values 1
    // and 5, so Ctrl-F1.
    std::size_t at = kCsiStart;
    while (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F) ++at;
    const std::size_t parametersEnd = at;
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
    if (at == bytes.size()) return options.moreMayFollow ? incomplete() : ignored(at);
    const char final = bytes[at];
    // The byte that breaks the sequence is not counted, so it is decoded afresh next time; it may
    // be the ESC of another key.
    if (final < 0x40 || final > 0x7E) return ignored(at);
    const std::size_t length = at + 1;
    const std::vector<int> values = parameters(bytes.substr(kCsiStart, parametersEnd - kCsiStart));
    const Modifier modifier = values.size() > 1 ? modifierOfParameter(values[1]) : Modifier::none;
    Key key;
    // Cursor keys go out without their modifier: Ctrl-Up is reported as Up.
    if (cursorKeyOfFinal(final, key)) return found(key, length);
    if (final >= 'P' && final <= 'S') return found(functionKeyWith(final - 'P' + 1, modifier), length);
    // This final is the back tab, which the PC reports as an extended key with Tab's scan code.
    if (final == 'Z') return found(extendedKey(kScanTab), length);
    const bool tilde = final == '~' || modifierOfFinal(final) != Modifier::none;
    // With "^" or "@" the final replaces the tilde and carries the modifier itself: ESC [ 23 ^ is
    // Ctrl-F11.
    const Modifier tildeModifier = final == '~' ? modifier : modifierOfFinal(final);
    if (tilde && tildeKey(values[0], tildeModifier, key)) return found(key, length);
    return ignored(length);
}

// ESC O final (application cursor and keypad keys, F1–F4 of xterm), with
// modifier digits some terminals put before the final.
Decoded decodeSs3(std::string_view bytes, const DecodeOptions& options) {
    if (bytes.size() == kCsiStart) return options.moreMayFollow ? incomplete() : found(altWith('O'), kCsiStart);
    // The digits are stepped over and not used, so ESC O 5 P is plain F1.
    std::size_t at = kCsiStart;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') ++at;
    if (at == bytes.size()) return options.moreMayFollow ? incomplete() : ignored(at);
    const char final = bytes[at];
    const std::size_t length = at + 1;
    Key key;
    if (cursorKeyOfFinal(final, key)) return found(key, length);
    if (final >= 'P' && final <= 'S') return found(functionKey(final - 'P' + 1), length);
    if (final == 'M') return found(keyForCharacter(kCharEnter), length);
    // The keypad in application mode: ESC O j … y are * + , - . / 0 … 9.
    constexpr std::string_view kKeypad = "*+,-./0123456789";
    // The string follows the letters from "j" on: "p" is 6 further and gives "0".
    if (final >= 'j' && final <= 'y') return found(keyForCharacter(static_cast<uint8_t>(kKeypad[final - 'j'])), length);
    if (final == 'X') return found(keyForCharacter('='), length);
    return ignored(length);
}

Decoded decodeEscape(std::string_view bytes, const DecodeOptions& options) {
    // A lone ESC may be the key or the start of a sequence; the caller's word on whether more may
    // follow decides it.
    if (bytes.size() == 1) return options.moreMayFollow ? incomplete() : found(escapeKey(), 1);
    const char second = bytes[1];
    if (second == '[') return decodeCsi(bytes, options);
    if (second == 'O') return decodeSs3(bytes, options);
    // Alt sends ESC before the key; anything else after ESC is a key of its own.
    if (second > ' ' && second < static_cast<char>(kDelete)) return found(altWith(second), 2);
    // One byte is taken and the second stays: ESC ESC [ A gives Escape and then Up.
    return found(escapeKey(), 1);
}

Decoded decodeControl(uint8_t byte) {
    // These cases come before the letter rule because backspace, tab, line feed and carriage
    // return lie within 1 to 26, where they would otherwise count as Ctrl-H, I, J and M.
    switch (byte) {
        case 0: return found(extendedKey(kScanNul), 1);
        case kCharBackspace:
        case kDelete: return found(keyForCharacter(kCharBackspace), 1);
        case kCharEnter:
        case kLineFeed: return found(keyForCharacter(kCharEnter), 1);
        case '\t': return found(keyForCharacter('\t'), 1);
        default: break;
    }
    // Ctrl with a letter: the letter's key.
    if (byte >= 1 && byte <= kCtrlZ) return found(Key{byte, keyForCharacter(static_cast<uint8_t>('a' + byte - 1)).scanCode}, 1);
    // What is left, 28 to 31, has no scan code.
    return found(Key{byte, 0}, 1);
}

// The length of a UTF-8 sequence from its first byte; 0 when it cannot begin one.
std::size_t utf8Length(uint8_t lead) {
    // 0xC0, 0xC1 and bytes from 0xF5 up begin no valid sequence, and 0x80 to 0xBF can only
    // continue one.
    constexpr uint8_t kTwo = 0xC2, kThree = 0xE0, kFour = 0xF0, kEnd = 0xF5;
    if (lead >= kTwo && lead < kThree) return 2;
    if (lead >= kThree && lead < kFour) return 3;
    if (lead >= kFour && lead < kEnd) return 4;
    return 0;
}

bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// A character above ASCII: an 8-bit-meta Alt-letter, a code page character, or nothing.
Decoded decodeCharacter(char32_t code, std::size_t length, const DecodeOptions& options) {
    constexpr char32_t kMetaMask = 0x80;
    // These are the codes of A to Z and a to z with the top bit set: 0xE1 less 0x80 is "a". The
    // same code is á, so it means Alt-A unless a text is being entered.
    const bool metaUpper = code >= 0xC1 && code <= 0xDA;
    const bool metaLower = code >= 0xE1 && code <= 0xFA;
    if (!options.textEntry && (metaUpper || metaLower)) return found(altKey(static_cast<char>(code - kMetaMask)), length);
    const int byte = unicodeToCp437(code);
    // This also catches the -1 for a character that the code page lacks.
    if (byte < kFirstHighByte) return ignored(length);
    return found(Key{static_cast<uint8_t>(byte), 0}, length);
}

Decoded decodeUtf8(std::string_view bytes, const DecodeOptions& options) {
    const auto lead = static_cast<uint8_t>(bytes[0]);
    const std::size_t length = utf8Length(lead);
    // Dropping one byte lets decoding find its place again at the next character.
    if (length == 0) return ignored(1);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return options.moreMayFollow ? incomplete() : ignored(i);
        // The byte at fault is kept back: 0xE2 followed by "a" drops one byte, and "a" is then
        // read as itself.
        if (!isContinuation(static_cast<uint8_t>(bytes[i]))) return ignored(i);
    }
    constexpr uint8_t kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    // The mask, chosen by length, strips the length bits from the first byte. 0xC3 0xA9 leaves 3
    // and 0x29, together 0xE9, é.
    char32_t code = lead & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<uint8_t>(bytes[i]) & 0x3F);
    return decodeCharacter(code, length, options);
}

bool terminalKeyMatches(std::string_view bytes, const KeySequence& sequence, const DecodeOptions& options,
                        Decoded& result) {
    const std::string& wanted = sequence.bytes;
    // An empty sequence would match any input and take no bytes, so decoding would not advance.
    if (wanted.empty()) return false;
    if (bytes.substr(0, wanted.size()) == wanted) {
        result = found(sequence.key, wanted.size());
        return true;
    }
    // A strict beginning of a longer sequence waits for its rest.
    if (options.moreMayFollow && bytes.size() < wanted.size() && wanted.compare(0, bytes.size(), bytes) == 0) {
        result = incomplete();
        return true;
    }
    return false;
}

}  // namespace

Decoded decodeKey(std::string_view bytes, const DecodeOptions& options) {
    if (bytes.empty()) return incomplete();
    if (options.terminalKeys) {
        Decoded result;
        // The first entry that matches or may still match decides, so the list's order matters: a
        // longer sequence placed earlier makes a shorter one wait. These entries also override the
        // built-in rules below.
        for (const KeySequence& sequence : *options.terminalKeys)
            if (terminalKeyMatches(bytes, sequence, options, result)) return result;
    }
    const auto first = static_cast<uint8_t>(bytes[0]);
    if (first == kEsc) return decodeEscape(bytes, options);
    if (first <= kLastControl || first == kDelete) return decodeControl(first);
    if (first < kFirstHighByte) return found(keyForCharacter(first), 1);
    if (options.utf8) return decodeUtf8(bytes, options);
    // Without UTF-8 the byte itself serves as the code point, as in Latin-1.
    return decodeCharacter(first, 1, options);
}

bool pastedCharacters(std::string_view text, std::string& characters, std::size_t& refusedAt) {
    DecodeOptions options;
    // Without this, á in the text would decode as Alt-A, which has no character, and be refused.
    options.textEntry = true;
    // A character cut off at the end of the text is then refused instead of waiting for its rest.
    options.moreMayFollow = false;
    characters.clear();
    for (std::size_t at = 0; at < text.size();) {
        const auto first = static_cast<uint8_t>(text[at]);
        // Control bytes bypass the decoder and are refused, line breaks and tabs included;
        // decoded, a line feed would pass as Enter.
        const Decoded decoded = first <= kLastControl || first == kDelete ? Decoded{} : decodeKey(text.substr(at), options);
        if (decoded.status != DecodeStatus::key || decoded.key.character == 0) {
            // The offset is that of the refused character's first byte; the characters before it
            // stay in the output. On success it is left untouched.
            refusedAt = at;
            return false;
        }
        characters += static_cast<char>(decoded.key.character);
        at += decoded.length;
    }
    return true;
}

}  // namespace talmorix
