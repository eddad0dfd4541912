// Key scripts: text to keys, and mistakes with their position.
#include <gtest/gtest.h>

#include <vector>

#include "system/key_script.h"
#include "terminal/keys.h"

namespace talmorix {
namespace {

// Writes a key list as decimal pairs, so a failed comparison prints something readable: Enter,
// {13, 0x1C}, becomes "(13,28)". Both sides go through it, so any difference in order, count or
// either half of a key shows.
std::string describe(const std::vector<Key>& keys) {
    std::string out;
    for (const Key& key : keys) out += "(" + std::to_string(key.character) + "," + std::to_string(key.scanCode) + ")";
    return out;
}

// A key is its character and its scan code. Cursor and function keys have character 0 and differ
// by scan code alone; é, ° and π have a code page character and scan code 0.
struct ScriptCase {
    const char* script;
    std::vector<Key> keys;
};

TEST(KeyScript, CharactersLineBreaksAndNamesBecomeKeys) {
    const Key enter{13, 0x1C};
    // "\r\n" gives one Enter, but "\r\r" gives two. "<<" stands for a plain <, so "<<Esc>" is five
    // character keys and not Esc, while > outside a name needs no doubling.
    const ScriptCase cases[] = {
        {"", {}},
        {"1;30+", {{'1', 0x02}, {';', 0x27}, {'3', 0x04}, {'0', 0x0B}, {'+', 0x0D}}},
        {"a\nB", {{'a', 0x1E}, enter, {'B', 0x30}}},
        {"x\r\ny\n", {{'x', 0x2D}, enter, {'y', 0x15}, enter}},
        {"x\ry\r\r", {{'x', 0x2D}, enter, {'y', 0x15}, enter, enter}},
        {"\xEF\xBB\xBFx\n", {{'x', 0x2D}, enter}},
        {"<Enter><Esc><BS><Up><Down><NUL>", {enter, {27, 0x01}, {8, 0x0E}, {0, 0x48}, {0, 0x50}, {0, 0x03}}},
        {"<enter><ESC><bs><f10>", {enter, {27, 0x01}, {8, 0x0E}, {0, 0x44}}},
        {"<F1><F5><F9><F10>", {{0, 0x3B}, {0, 0x3F}, {0, 0x43}, {0, 0x44}}},
        {"<Alt-M><alt-v><ALT-Z><Alt-P>", {{0, 0x32}, {0, 0x2F}, {0, 0x2C}, {0, 0x19}}},
        {"<<", {{'<', 0x33}}},
        {"<<Esc>", {{'<', 0x33}, {'E', 0x12}, {'s', 0x1F}, {'c', 0x2E}, {'>', 0x34}}},
        {"a>b", {{'a', 0x1E}, {'>', 0x34}, {'b', 0x30}}},
        {"é°π ", {{0x82, 0}, {0xF8, 0}, {0xE3, 0}, {' ', 0x39}}},
        {"\t", {{'\t', 0x0F}}},
    };
    for (const ScriptCase& c : cases) {
        const KeyScript script = parseKeyScript(c.script);
        EXPECT_TRUE(script.ok) << c.script << ": " << script.error;
        EXPECT_EQ(describe(script.keys), describe(c.keys)) << c.script;
    }
}

// A paste is one key; its text, any characters but < > and a line break,
// is kept in order.
TEST(KeyScript, APasteIsOneKeyWithItsText) {
    const Key paste = extendedKey(kScanPaste);
    const KeyScript script = parseKeyScript("<Paste:1;30 +Q>x<paste:><PASTE:23°26′>");
    ASSERT_TRUE(script.ok) << script.error;
    EXPECT_EQ(describe(script.keys), describe({paste, {'x', 0x2D}, paste, paste}));
    // The key itself holds no text, so the texts are matched to the paste keys by order. The empty
    // paste must keep its "" entry, or the third paste key would be paired with the wrong text.
    EXPECT_EQ(script.pastes, (std::vector<std::string>{"1;30 +Q", "", "23°26′"}));
}

struct MistakeCase {
    const char* script;
    int line, column;
    const char* saying;  // part of the message
};

TEST(KeyScript, MistakesNameTheirLineAndColumnAndGiveNoKeys) {
    // Positions count from 1 and point at the < that opens the faulty name. In "éπ<Up><Bad>" the
    // two letters take columns 1 and 2 and <Up> takes 3 to 6, which puts <Bad> at 7.
    const MistakeCase cases[] = {
        {"<Foo>", 1, 1, "unknown key name <Foo>"},
        {"12\nab<F11>", 2, 3, "unknown key name <F11>"},
        {"<F0>", 1, 1, "<F0>"},
        {"<F01>", 1, 1, "<F01>"},
        {"<Alt-1>", 1, 1, "<Alt-1>"},
        {"<Alt-MM>", 1, 1, "<Alt-MM>"},
        {"<>", 1, 1, "<>"},
        {"< Enter>", 1, 1, "< Enter>"},
        {"x<Enter", 1, 2, "not closed"},
        {"x<Enter\n>", 1, 2, "not closed"},
        {"<Esc<Enter>", 1, 1, "not closed"},
        {"éπ<Up><Bad>", 1, 7, "<Bad>"},
        {"\n\n  €", 3, 3, "code page"},
        {"ab\xFF", 1, 3, "UTF-8"},
        {"a\xC3", 1, 2, "UTF-8"},
        // Columns after a paste count its characters, not its bytes.
        {"<Paste:23°26′>é<Bad>", 1, 16, "<Bad>"},
        {"<Paste:1;30\n>", 1, 1, "not closed"},
        // Every kind of line end counts a line; a byte-order mark is no column.
        {"1\r2\r\n3\n<Bad>", 4, 1, "<Bad>"},
        {"\xEF\xBB\xBF<Bad>", 1, 1, "<Bad>"},
        {"<Paste:1;30\r>", 1, 1, "not closed"},
    };
    for (const MistakeCase& c : cases) {
        const KeyScript script = parseKeyScript(c.script);
        EXPECT_FALSE(script.ok) << c.script;
        EXPECT_EQ(script.line, c.line) << c.script;
        EXPECT_EQ(script.column, c.column) << c.script;
        EXPECT_NE(script.error.find(c.saying), std::string::npos) << c.script << ": " << script.error;
        // Keys read before the mistake are dropped too: "12\nab<F11>" gives none, although its
        // first five keys are good.
        EXPECT_TRUE(script.keys.empty()) << c.script;
    }
}

}  // namespace
}  // namespace talmorix
