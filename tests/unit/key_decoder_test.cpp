/*
 * Feeds decodeKey the bytes a terminal sends and compares the character and scan code of the keys
 * that come out. decodeKeys runs it over a whole input as if nothing more would come, while tests
 * of cut sequences and pastes call decodeKey directly to see its status, length and paste offsets.
 * The options choose between command and text entry, UTF-8 and single-byte input, and can add a
 * list of sequences that is tried before the others.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "terminal/keys.h"

namespace talmorix {
namespace {

struct SequenceCase {
    const char* what;
    std::string bytes;
    std::vector<Key> keys;
};

// Characters that arrive as code page bytes, such as 0xF8 for the degree sign, are expected with
// scan code 0.
Key ordinary(uint8_t character, uint8_t scanCode) { return Key{character, scanCode}; }

// Every key in `bytes`, the end of the bytes ending any unfinished sequence.
std::vector<Key> decodeKeys(std::string_view bytes, DecodeOptions options) {
    // Overrides the caller's setting, so even options that would wait give a final answer here.
    options.moreMayFollow = false;
    std::vector<Key> keys;
    while (!bytes.empty()) {
        const Decoded decoded = decodeKey(bytes, options);
        // A length of 0 means nothing was consumed; without the break the loop would never end.
        if (decoded.length == 0) break;
        // Input that is dropped, such as an unknown sequence, has a length but no key: its bytes
        // are removed below and nothing is added.
        if (decoded.status == DecodeStatus::key) keys.push_back(decoded.key);
        bytes.remove_prefix(decoded.length);
    }
    return keys;
}

bool sameKeys(const std::vector<Key>& a, const std::vector<Key>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].character != b[i].character || a[i].scanCode != b[i].scanCode) return false;
    return true;
}

// Writes both numbers in decimal for failure messages: ESC followed by Enter shows as
// (27,1)(13,28).
std::string shown(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& k : keys) text += "(" + std::to_string(k.character) + "," + std::to_string(k.scanCode) + ")";
    return text;
}

// Some literals are split because a hex escape takes in all hex digits that follow: "\x1bd" would
// be one escape and not ESC and d. The NUL row builds its string by length, since a literal would
// end at the NUL. In the 8-bit meta rows the character is the letter plus 0x80: 'm' is 0x6D, so
// U+00ED is Alt-M. In the F-key rows the number after the semicolon is the modifier, 2 for Shift
// and 5 for Ctrl.
const std::vector<SequenceCase> kCommandSequences = {
    {"letters keep their case and carry their key's code", "aQ", {ordinary('a', 0x1E), ordinary('Q', 0x10)}},
    {"digits and operators", "7+", {ordinary('7', 0x08), ordinary('+', 0x0D)}},
    {"CR is Enter", "\r", {ordinary(13, 0x1C)}},
    {"LF is Enter as well", "\n", {ordinary(13, 0x1C)}},
    {"DEL is Backspace", "\x7f", {ordinary(8, 0x0E)}},
    {"BS is Backspace", "\b", {ordinary(8, 0x0E)}},
    {"NUL is Ctrl-@ with scan code 3", std::string(1, '\0'), {extendedKey(0x03)}},
    {"ESC alone at the end", "\x1b", {ordinary(27, 0x01)}},
    {"two ESCs are two presses", "\x1b\x1b", {ordinary(27, 0x01), ordinary(27, 0x01)}},
    {"ESC before Enter is ESC then Enter", "\x1b\r", {ordinary(27, 0x01), ordinary(13, 0x1C)}},
    {"Alt-M as ESC m", "\x1bm", {extendedKey(0x32)}},
    {"Alt-Shift-M as ESC M", "\x1bM", {extendedKey(0x32)}},
    {"Alt-V, Alt-Z, Alt-D, Alt-C", "\x1bv\x1bz\x1b" "d\x1b" "c",
     {extendedKey(0x2F), extendedKey(0x2C), extendedKey(0x20), extendedKey(0x2E)}},
    {"Alt-S, Alt-T, Alt-P", "\x1bs\x1bt\x1bp", {extendedKey(0x1F), extendedKey(0x14), extendedKey(0x19)}},
    {"Alt-digit as the PC reports it", "\x1b" "1\x1b" "0", {extendedKey(0x78), extendedKey(0x81)}},
    {"8-bit meta Alt-M (U+00ED)", "\xc3\xad", {extendedKey(0x32)}},
    {"8-bit meta Alt-A and Alt-Z (U+00E1, U+00FA)", "\xc3\xa1\xc3\xba", {extendedKey(0x1E), extendedKey(0x2C)}},
    {"8-bit meta Alt-Shift-V (U+00D6)", "\xc3\x96", {extendedKey(0x2F)}},
    {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS",
     {extendedKey(0x3B), extendedKey(0x3C), extendedKey(0x3D), extendedKey(0x3E)}},
    {"vt220 F1-F5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
     {extendedKey(0x3B), extendedKey(0x3C), extendedKey(0x3D), extendedKey(0x3E), extendedKey(0x3F)}},
    {"F6-F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {extendedKey(0x40), extendedKey(0x41), extendedKey(0x42), extendedKey(0x43), extendedKey(0x44)}},
    {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
     {extendedKey(0x3B), extendedKey(0x3C), extendedKey(0x3D), extendedKey(0x3E), extendedKey(0x3F)}},
    {"shifted and control F-keys are other PC keys", "\x1b[1;2P\x1b[15;5~\x1b[11^",
     {extendedKey(0x54), extendedKey(0x62), extendedKey(0x5E)}},
    {"cursor keys, normal and application mode", "\x1b[A\x1b[B\x1bOA\x1bOB",
     {extendedKey(0x48), extendedKey(0x50), extendedKey(0x48), extendedKey(0x50)}},
    {"a modified cursor key is still the cursor key", "\x1b[1;5A", {extendedKey(0x48)}},
    {"editing keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[H\x1b[4~",
     {extendedKey(0x52), extendedKey(0x53), extendedKey(0x49), extendedKey(0x51), extendedKey(0x47),
      extendedKey(0x4F)}},
    {"keypad in application mode", "\x1bOk\x1bOq\x1bOM", {ordinary('+', 0x0D), ordinary('1', 0x02), ordinary(13, 0x1C)}},
    {"unknown sequences are dropped whole", "\x1b[?1;2c\x1b[300~x", {ordinary('x', 0x2D)}},
    {"a stray end of a paste is dropped", "\x1b[201~x", {ordinary('x', 0x2D)}},
    {"a code page letter arrives as its byte", "\xc3\xbc", {ordinary(0x81, 0)}},
    {"degree and pi", "\xc2\xb0\xcf\x80", {ordinary(0xF8, 0), ordinary(0xE3, 0)}},
    {"a character the code page lacks is ignored", "\xe2\x82\xac" "5", {ordinary('5', 0x06)}},
    {"broken UTF-8 is skipped", "\xc3" "a\xff", {ordinary('a', 0x1E)}},
    {"Ctrl-letters carry the letter's key", "\x01", {ordinary(1, 0x1E)}},
};

TEST(KeyDecoder, SequencesFromRealTerminals) {
    for (const SequenceCase& c : kCommandSequences) {
        // Default options mean command entry in UTF-8, where an accented letter that matches a
        // meta code is taken as an Alt key.
        const std::vector<Key> keys = decodeKeys(c.bytes, DecodeOptions{});
        EXPECT_TRUE(sameKeys(keys, c.keys)) << c.what << ": got " << shown(keys) << ", want " << shown(c.keys);
    }
}

TEST(KeyDecoder, AccentedLettersAreTextWhileATextIsTyped) {
    DecodeOptions text;
    // Text entry settles a clash of codes: é is U+00E9, which is also 'i' plus 0x80, so outside a
    // text it would count as a meta key and not as a letter.
    text.textEntry = true;
    // é (U+00E9), á (U+00E1), ú (U+00FA), Ö (U+00D6): code page bytes 0x82, 0xA0, 0xA3, 0x99.
    const std::vector<Key> keys = decodeKeys("\xc3\xa9\xc3\xa1\xc3\xba\xc3\x96", text);
    const std::vector<Key> want = {ordinary(0x82, 0), ordinary(0xA0, 0), ordinary(0xA3, 0), ordinary(0x99, 0)};
    EXPECT_TRUE(sameKeys(keys, want)) << shown(keys);
    // ã is both the 8-bit meta Alt-C and a letter the code page lacks.
    EXPECT_TRUE(decodeKeys("\xc3\xa3", text).empty());
    // Outside a text the same two bytes are Alt-C, since 0xE3 is 'c' plus 0x80.
    EXPECT_TRUE(sameKeys(decodeKeys("\xc3\xa3", DecodeOptions{}), {extendedKey(0x2E)}));
    // An ESC-prefixed Alt key stays an Alt key in a text.
    EXPECT_TRUE(sameKeys(decodeKeys("\x1bm", text), {extendedKey(0x32)}));
}

TEST(KeyDecoder, LegacyEightBitInputIsLatin1) {
    DecodeOptions latin1;
    // Each byte is now a character of its own. In UTF-8, 0xED would open a three-byte character
    // and could not stand alone as Alt-M.
    latin1.utf8 = false;
    EXPECT_TRUE(sameKeys(decodeKeys("\xed", latin1), {extendedKey(0x32)}));
    latin1.textEntry = true;
    // Two bytes give two keys, é and the degree sign, both mapped to their code page bytes just as
    // when they arrive in UTF-8.
    EXPECT_TRUE(sameKeys(decodeKeys("\xe9\xb0", latin1), {ordinary(0x82, 0), ordinary(0xF8, 0)}));
}

TEST(KeyDecoder, CutSequencesWaitForTheirRestWhileMoreMayFollow) {
    // Plain defaults count as more input being possible; the incomplete results below depend on
    // that.
    const DecodeOptions waiting;
    // Each start is a proper prefix of something longer: an escape sequence cut after its
    // introducer or within its numbers, or a UTF-8 character that lacks its last byte.
    for (const char* start : {"\x1b", "\x1b[", "\x1bO", "\x1b[1", "\x1b[15", "\x1b[1;5", "\x1b[[", "\xc3", "\xe2\x82"}) {
        const Decoded d = decodeKey(start, waiting);
        EXPECT_EQ(d.status, DecodeStatus::incomplete) << shown(decodeKeys(start, waiting));
    }
    // The whole sequence, with the next key behind it, is taken at once.
    const Decoded f5 = decodeKey("\x1b[15~q", waiting);
    EXPECT_EQ(f5.status, DecodeStatus::key);
    // ESC, '[', '1', '5' and '~' are the five bytes; the q behind them is left for the next call.
    EXPECT_EQ(f5.length, 5u);
    EXPECT_EQ(f5.key.scanCode, kScanF5);
    // When nothing more comes, what stands is taken: ESC, Alt-O, Alt-[.
    EXPECT_TRUE(sameKeys(decodeKeys("\x1bO", waiting), {extendedKey(0x18)}));
    // The same bytes were incomplete above. decodeKeys declares the input ended, so ESC and '['
    // now count as an Alt key.
    EXPECT_TRUE(sameKeys(decodeKeys("\x1b[", waiting), {extendedKey(0x1A)}));
}

// pasteStart and pasteLength are offsets into the bytes given to decodeKey, so d has to be read
// together with that same input.
std::string pasteText(std::string_view bytes, const Decoded& d) {
    return std::string(bytes.substr(d.pasteStart, d.pasteLength));
}

TEST(KeyDecoder, ABracketedPasteIsOneKeyWithItsTextWhateverKeysItHolds) {
    const DecodeOptions waiting;
    // The pasted text holds a cursor sequence, ESC m and a CR, which would each be a key outside a
    // paste. Here they must stay text, up to the end marker.
    const std::string bytes = "\x1b[200~1;30 q\x1b[A\x1bm\r\x1b[201~7";
    const Decoded d = decodeKey(bytes, waiting);
    ASSERT_EQ(d.status, DecodeStatus::key);
    EXPECT_EQ(d.key.character, 0);
    EXPECT_EQ(d.key.scanCode, kScanPaste);
    EXPECT_EQ(pasteText(bytes, d), "1;30 q\x1b[A\x1bm\r");
    // length covers both markers as well as the text, so only the 7 typed after the paste remains.
    EXPECT_EQ(bytes.substr(d.length), "7");
    const std::string empty = "\x1b[200~\x1b[201~";
    EXPECT_EQ(decodeKey(empty, waiting).pasteLength, 0u);
    // Without its end the paste waits; cut short for good it is what came.
    for (const char* start : {"\x1b[200~", "\x1b[200~12", "\x1b[200~12\x1b[201"})
        EXPECT_EQ(decodeKey(start, waiting).status, DecodeStatus::incomplete) << start + 1;
    DecodeOptions ended;
    ended.moreMayFollow = false;
    const std::string cut = "\x1b[200~12+";
    const Decoded c = decodeKey(cut, ended);
    ASSERT_EQ(c.status, DecodeStatus::key);
    EXPECT_EQ(pasteText(cut, c), "12+");
    // All of the input is consumed, so no part of the cut paste is decoded again as typed keys.
    EXPECT_EQ(c.length, cut.size());
}

TEST(KeyDecoder, TerminalDescriptionSequencesComeFirst) {
    // The second sequence begins with ESC X, which by the usual rule would be Alt-X followed by
    // two letters; the described sequence has to win over that.
    const std::vector<KeySequence> described = {{"\x1b[M", functionKey(1)}, {"\x1bXyz", functionKey(10)}};
    DecodeOptions options;
    // Only the address is stored, so the list must live as long as the options are in use.
    options.terminalKeys = &described;
    EXPECT_TRUE(sameKeys(decodeKeys("\x1b[M\x1bXyz", options), {functionKey(1), functionKey(10)}));
    // A prefix of a described sequence waits for its rest as a built-in one does, and is not taken
    // early as an Alt key.
    EXPECT_EQ(decodeKey("\x1bXy", options).status, DecodeStatus::incomplete);
}

}  // namespace
}  // namespace talmorix
