// Input echoed in a message: readable, short, and harmless to a terminal.
#include <gtest/gtest.h>

#include <string>

#include "notation/echoed_text.h"

namespace talmorix {
namespace {

struct EchoCase {
    std::string text;
    std::string echoed;
};

TEST(EchoedText, EscapesWhatATerminalCannotShowAndCutsLongTexts) {
    const std::string forty(40, '7');
    const std::string degrees = [] {
        std::string t;
        for (int i = 0; i < 40; ++i) t += "°";
        return t;
    }();
    const EchoCase cases[] = {
        {"1;24,51,10", "1;24,51,10"},
        {"23°26′21″", "23°26′21″"},
        {forty, forty},
        {forty + "8", forty + "…"},
        {degrees, degrees},  // characters are counted, not bytes
        {degrees + "x", degrees + "…"},
        {std::string("1\0" "2", 3), "1\\x002"},  // a NUL no longer cuts the message
        {"\x1b[2J1", "\\x1B[2J1"},
        {"1\x7f", "1\\x7F"},
        {"\xC2\x9B" "1", "\\xC2\\x9B1"},  // C1 control, CSI
        {"1\xFF" "2", "1\\xFF2"},
        {"1\xC3", "1\\xC3"},             // cut short
        {"\xC0\xAF", "\\xC0\\xAF"},      // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
        {std::string(38, '1') + "\xFF\xFF\xFF", std::string(38, '1') + "\\xFF\\xFF…"},
    };
    for (const EchoCase& c : cases) EXPECT_EQ(echoedText(c.text), c.echoed) << c.text;
    // A text the file holds as content, a comment, is escaped alike but kept whole.
    EXPECT_EQ(escapedText("\x1b[2J" + forty + "8\t9"), "\\x1B[2J" + forty + "8\\x099");
}

}  // namespace
}  // namespace talmorix
