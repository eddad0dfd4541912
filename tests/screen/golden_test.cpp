// Whole screens kept as files: golden/NAME.keys is a key script and
// golden/NAME.txt the screen it must leave, exactly as
// `talmorix --play NAME.keys /n` prints it (add --colours when the file holds
// the colour maps too).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "terminal/console.h"
#include "terminal/screen_text.h"
#include "screen_harness.h"

namespace talmorix::screen_test {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GoldenScreens, EachScriptLeavesItsScreen) {
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TALMORIX_GOLDEN_DIR)) {
        if (entry.path().extension() != ".keys") continue;
        std::filesystem::path expectedPath = entry.path();
        expectedPath.replace_extension(".txt");
        const std::string expected = readFile(expectedPath);
        ASSERT_FALSE(expected.empty()) << expectedPath;
        resetAll();
        runLoop(readFile(entry.path()));
        std::string shown = screenText(consoleScreen());
        if (expected.find("\nforeground:\n") != std::string::npos) shown += screenColourMap(consoleScreen());
        EXPECT_EQ(shown, expected) << entry.path().filename();
        ++compared;
    }
    EXPECT_GT(compared, 0) << "no golden screens in " << TALMORIX_GOLDEN_DIR;
}

}  // namespace
}  // namespace talmorix::screen_test
