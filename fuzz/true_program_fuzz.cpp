// Reads random key programs for the true evaluator and runs those it takes
// on a random argument; aborts when a result it gives is no value its
// registers may hold: a digit beyond 59, a sexagesimal value of 60^5 or more,
// a decimal one beyond 10^18, a value that is not finite, or a mode that is
// not the one the steps left.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "terminal/keys.h"
#include "truth/true_evaluator.h"
#include "truth/true_program.h"

namespace talmorix {
namespace {

constexpr Mode kStartModes[] = {Mode::greek, Mode::chinese, Mode::sexagesimal, Mode::zodiacal, Mode::decimal};
constexpr uint8_t kDigitBytes = 80;
constexpr uint64_t kSexagesimalLimit = 777600000;

// Every command's keys and the answers of their questions.
const Key kKeys[] = {
    keyForCharacter('+'), keyForCharacter('-'), keyForCharacter('*'), keyForCharacter('/'), keyForCharacter('.'),
    keyForCharacter(','), keyForCharacter(';'), keyForCharacter(' '), keyForCharacter('A'), keyForCharacter('C'),
    keyForCharacter('D'), keyForCharacter('E'), keyForCharacter('F'), keyForCharacter('H'), keyForCharacter('I'),
    keyForCharacter('M'), keyForCharacter('O'), keyForCharacter('P'), keyForCharacter('Q'), keyForCharacter('R'),
    keyForCharacter('S'), keyForCharacter('T'), keyForCharacter('U'), keyForCharacter('X'), keyForCharacter('Z'),
    keyForCharacter('a'), keyForCharacter('c'), keyForCharacter('d'), keyForCharacter('f'), keyForCharacter('g'),
    keyForCharacter('h'), keyForCharacter('i'), keyForCharacter('m'), keyForCharacter('o'), keyForCharacter('r'),
    keyForCharacter('s'), keyForCharacter('t'), keyForCharacter('q'), keyForCharacter('x'), keyForCharacter('z'),
    Key{kCharEnter, kScanEnter}, Key{kCharEscape, kScanEscape}, Key{kCharBackspace, kScanBackspace},
    altKey('m'), altKey('v'), altKey('z'), altKey('s'), functionKey(1), extendedKey(kScanUp), extendedKey(kScanDown),
};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "true evaluator: %s\n", what);
    std::abort();
}

}  // namespace
}  // namespace talmorix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talmorix;
    if (size < 4) return 0;
    TrueStart start;
    start.mode = kStartModes[data[0] % 5];
    start.radius = 1 + data[1] % 120;
    start.unit = data[1] & 0x80 ? AngleUnit::radians : AngleUnit::degrees;
    TrueInput argument;
    argument.isDecimal = isDecimalMode(start.mode);
    argument.decimal = static_cast<DecimalValue>(static_cast<int8_t>(data[2])) / 7;
    argument.sexagesimal.place(0) = static_cast<int16_t>(data[2] % 60);
    argument.sexagesimal.place(1) = static_cast<int16_t>(data[3] % 60);
    std::vector<Key> keys;
    for (size_t i = 4; i < size; ++i)
        keys.push_back(data[i] < kDigitBytes ? keyForCharacter(static_cast<uint8_t>('0' + data[i] % 10))
                                             : kKeys[(data[i] - kDigitBytes) % kKeyCount]);
    const TrueProgram program = readTrueProgram(keys, start.mode);
    if (!program.ok) return 0;
    const TrueResult r = runTrueProgram(program, start, argument);
    if (!r.ok) return 0;
    const TrueValue& v = r.value;
    for (uint8_t digit : v.sixtieths) check(digit < 60, "a digit beyond 59");
    check(std::isfinite(static_cast<double>(v.high)), "a value that is not finite");
    if (isDecimalMode(r.mode))
        check(std::fabs(static_cast<double>(v.high)) <= 1e18, "a decimal beyond 10^18");
    else
        check(v.whole < kSexagesimalLimit, "a sexagesimal value of 60^5 or more");
    const Mode last = program.steps.empty() ? start.mode : program.steps.back().mode;
    check(r.mode == last, "a mode the steps did not leave");
    return 0;
}
