// The sine keeps its last result; what it gives must not depend on what was
// asked before. Each call below differs from another in one thing only: a
// place, the sign, the radius or the unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "science/sexagesimal_trigonometry.h"
#include "sexagesimal_text.h"

namespace talmorix {
namespace {

using testing::sex;
using testing::sexText;

struct SineCall {
    const char* x;
    int16_t radius;
    AngleUnit unit;
};

std::string sineText(const SineCall& call) {
    const SexagesimalTrigResult r = sexCircleSine(sex(call.x), BaseCircle{call.radius, call.unit});
    return sexText(r.value) + " error " + std::to_string(r.errorCode);
}

TEST(LastSine, ResultsDoNotDependOnTheCallBefore) {
    const std::vector<SineCall> calls = {
        {"23;51,20", 60, AngleUnit::degrees}, {"23;51,21", 60, AngleUnit::degrees},
        {"-23;51,20", 60, AngleUnit::degrees}, {"23;51,20", 1, AngleUnit::degrees},
        {"23;51,20", 60, AngleUnit::radians}, {"0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", 60, AngleUnit::degrees},
        {"0", 60, AngleUnit::degrees},
    };
    // Each alone, after a call that keeps nothing alike.
    std::vector<std::string> alone;
    for (const SineCall& call : calls) {
        sineText({"1;2,3", 7, AngleUnit::radians});
        alone.push_back(sineText(call));
    }
    for (size_t a = 0; a < calls.size(); ++a)
        for (size_t b = 0; b < calls.size(); ++b) {
            sineText(calls[a]);
            EXPECT_EQ(sineText(calls[b]), alone[b]) << calls[b].x << " after " << calls[a].x;
        }
    EXPECT_NE(alone[0], alone[1]);
    EXPECT_NE(alone[0], alone[2]);
    EXPECT_NE(alone[0], alone[3]);
    EXPECT_NE(alone[0], alone[4]);
}

}  // namespace
}  // namespace talmorix
