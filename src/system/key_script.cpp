/*
 * Turns a UTF-8 script into the key presses it stands for. parseKeyScript calls readNext until the
 * text ends; the next character decides whether a line break, a name in angle brackets or a plain
 * character is read, and each of these appends one key and moves the position on. All share one
 * Reader. The first failure stops the parse, leaving a message with its line and column and no
 * keys.
 */
#include "system/key_script.h"

#include <cstdint>

#include "terminal/code_page.h"
#include "terminal/keys.h"
#include "terminal/letter_case.h"

namespace talmorix {

namespace {

// Lies above 0x1FFFFF, the most a four-byte sequence can decode to, so it cannot be mistaken for a
// character.
constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
constexpr char32_t kFirstNonAscii = 0x80;
constexpr int kFunctionKeys = 10;
constexpr char kNameOpen = '<';
constexpr char kNameClose = '>';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct NamedKey {
    std::string_view name;
    Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", Key{kCharEnter, kScanEnter}},
    {"esc", Key{kCharEscape, kScanEscape}},
    {"bs", Key{kCharBackspace, kScanBackspace}},
    {"up", Key{0, kScanUp}},
    {"down", Key{0, kScanDown}},
    {"nul", Key{0, kScanNul}},
};


bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool functionKeyNamed(std::string_view name, Key& key) {
    if (name.size() < 2 || lowerAscii(name[0]) != 'f') return false;
    int number = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    // "f10" reads as 1, then 1 · 10 + 0 = 10, the highest accepted; "f0", "f01" and "f11" are
    // refused.
    if (name[1] == '0' || number < 1 || number > kFunctionKeys) return false;
    key = functionKey(number);
    return true;
}

bool altKeyNamed(std::string_view name, Key& key) {
    constexpr std::string_view kAlt = "alt-";
    if (name.size() != kAlt.size() + 1 || !sameName(name.substr(0, kAlt.size()), kAlt)) return false;
    const char letter = lowerAscii(name.back());
    if (letter < 'a' || letter > 'z') return false;
    key = altKey(letter);
    return true;
}

bool keyNamed(std::string_view name, Key& key) {
    for (const NamedKey& named : kNamedKeys)
        if (sameName(named.name, name)) {
            key = named.key;
            return true;
        }
    return functionKeyNamed(name, key) || altKeyNamed(name, key);
}

// Decodes the character at `at` and moves past it; kNotUtf8 for a byte
// sequence that is not UTF-8.
char32_t nextCodePoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at++);
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        value = lead & 0x07;
    } else {
        return kNotUtf8;
    }
    // Each further byte adds six bits: for E2 88 9A the value goes 0x2, 0x88, 0x221A (√). The
    // length is tested first, so a character cut off by the end of the text is not read past it.
    for (int i = 0; i < more; ++i) {
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return kNotUtf8;
        value = (value << 6) | (byte(at++) & 0x3F);
    }
    return value;
}

struct Reader {
    std::string_view text;
    size_t at = 0;
    int line = 1;
    int column = 1;
    KeyScript script;

    // Takes the column separately because the reader has usually moved on, while the error should
    // point at the start. Returns false so that callers can return it directly.
    bool fail(int column_, std::string message) {
        script.ok = false;
        script.line = line;
        script.column = column_;
        script.error = std::move(message);
        script.keys.clear();
        return false;
    }
};

bool readName(Reader& r) {
    const int startColumn = r.column;
    ++r.at;
    ++r.column;
    // A doubled < types the character itself.
    if (r.at < r.text.size() && r.text[r.at] == kNameOpen) {
        ++r.at;
        ++r.column;
        r.script.keys.push_back(keyForCharacter(kNameOpen));
        return true;
    }
    // Stopping at another < or a line break keeps an unclosed name from swallowing what follows,
    // so the error points at its own bracket.
    const size_t close = r.text.find_first_of("<>\r\n", r.at);
    if (close == std::string_view::npos || r.text[close] != kNameClose)
        return r.fail(startColumn, "a key name is not closed with >");
    const std::string_view name = r.text.substr(r.at, close - r.at);
    constexpr std::string_view kPaste = "paste:";
    Key key;
    // Only the prefix ignores case; the text after it is kept as written and may be empty. It goes
    // to `pastes` in the order of the paste keys, which is how the two are matched.
    if (name.size() >= kPaste.size() && sameName(name.substr(0, kPaste.size()), kPaste)) {
        key = extendedKey(kScanPaste);
        r.script.pastes.emplace_back(name.substr(kPaste.size()));
    } else if (!keyNamed(name, key)) {
        return r.fail(startColumn, "unknown key name <" + std::string(name) + ">");
    }
    r.script.keys.push_back(key);
    // Steps by characters, not bytes, to keep the column right: <up> at column 1 leaves it at 5.
    // The closing > is never a continuation byte, so the loop ends just past it even when the name
    // holds malformed UTF-8.
    while (r.at <= close) {
        nextCodePoint(r.text, r.at);
        ++r.column;
    }
    return true;
}

bool readCharacter(Reader& r) {
    const int startColumn = r.column;
    const char32_t u = nextCodePoint(r.text, r.at);
    ++r.column;
    if (u == kNotUtf8) return r.fail(startColumn, "the script is not UTF-8 text");
    // ASCII keeps its own value; other characters need a place in the code page, and a negative
    // result means there is none.
    const int byte = u < kFirstNonAscii ? static_cast<int>(u) : unicodeToCp437(u);
    if (byte < 0) return r.fail(startColumn, "no key of the PC code page types this character");
    r.script.keys.push_back(keyForCharacter(static_cast<uint8_t>(byte)));
    return true;
}

// LF, CR LF and a lone CR are each one line break, as files from any system end their lines.
bool readLineBreak(Reader& r) {
    // compare looks at no more than what is left, so a lone CR at the very end is handled too.
    r.at += r.text.compare(r.at, 2, "\r\n") == 0 ? 2 : 1;
    ++r.line;
    r.column = 1;
    r.script.keys.push_back(Key{kCharEnter, kScanEnter});
    return true;
}

bool readNext(Reader& r) {
    const char c = r.text[r.at];
    if (c == '\n' || c == '\r') return readLineBreak(r);
    if (c == kNameOpen) return readName(r);
    return readCharacter(r);
}

}  // namespace

// A byte-order mark is skipped without moving the column, so the first character after it is still
// at column 1.
KeyScript parseKeyScript(std::string_view text) {
    Reader reader;
    reader.text = text;
    // An editor's byte-order mark is no key.
    if (text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) reader.at = kByteOrderMark.size();
    while (reader.at < text.size())
        if (!readNext(reader)) break;
    return reader.script;
}

}  // namespace talmorix
