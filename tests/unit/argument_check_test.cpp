// The argument column checked: miscopied and repeated arguments are found
// with the argument their place suggests; lost lines are not taken for them.
#include "tables/argument_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talmorix {
namespace {

std::string found(const std::vector<WideInteger>& arguments) {
    std::string text;
    for (const ArgumentOutOfStep& out : argumentsOutOfStep(arguments)) {
        text += (text.empty() ? "" : " ") + std::to_string(static_cast<long>(arguments[out.index]));
        if (out.repeated) text += " repeated";
        if (out.suggested) text += " for " + std::to_string(static_cast<long>(out.suggestion));
    }
    return text;
}

TEST(ArgumentCheck, ListsTheArgumentsOutOfStepWithWhatTheirPlaceSuggests) {
    const struct {
        std::vector<WideInteger> arguments;
        const char* expected;
    } cases[] = {
        {{15, 16, 17, 18, 19}, ""},
        {{15, 16, 71, 18, 19}, "71 for 17"},                  // digits transposed
        {{90, 89, 98, 87, 86}, "98 for 88"},                  // a falling table
        {{15, 16, 16, 18, 19}, "16 repeated for 17"},         // repeated, in place of the next
        {{15, 16, 16, 17, 18}, "16 repeated"},                // a line written twice
        {{15, 16, 18, 19, 20}, ""},                           // a lost line
        {{15, 16, 17, 17, 19, 21, 22}, "17 repeated for 18"},  // a repeat before a lost line
        {{0, 6, 12, 81, 24, 30}, "81 for 18"},
        {{1, 5, 20}, ""},  // no step seen twice
    };
    for (const auto& c : cases) {
        std::string arguments;
        for (WideInteger a : c.arguments) arguments += std::to_string(static_cast<long>(a)) + " ";
        EXPECT_EQ(found(c.arguments), c.expected) << arguments;
    }
}

}  // namespace
}  // namespace talmorix
