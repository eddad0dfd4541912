// The OSC 52 sequence: base64 of the text in every padding case, UTF-8 and
// any other byte kept as it is, and the bytes around it.
#include "terminal/clipboard_sequence.h"

#include <gtest/gtest.h>

#include <string>

namespace talmorix {
namespace {

TEST(ClipboardSequence, Base64OfEveryLengthModuloThree) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"1;30", "MTszMA=="},
        {"-777599999D2,46,39F59", "LTc3NzU5OTk5OUQyLDQ2LDM5RjU5"},
        {"23\u00B026\u2032", "MjPCsDI24oCy"},
        {"\xff\xfe\x00"s, "//4A"},
    };
    for (const auto& c : cases) EXPECT_EQ(base64(c.text), c.encoded) << c.text;
}

TEST(ClipboardSequence, Osc52PutsTheTextOnTheClipboardSelection) {
    EXPECT_EQ(clipboardSequence("1;30"), "\x1b]52;c;MTszMA==\a");
}

}  // namespace
}  // namespace talmorix
