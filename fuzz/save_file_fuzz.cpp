// Feeds random and mutated save files to loadSaveFile through a file service
// that serves the input, and aborts when a rejected file changed the state,
// or an accepted one put a value, text or setting into it that the program
// cannot hold, or does not write back to the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/save_file.h"
#include "app/save_layout.h"
#include "platform/file_service.h"
#include "state/calculator_state.h"

namespace talmorix {
namespace {

constexpr int16_t kLargestRadius = 9999;

const uint8_t* input = nullptr;
std::size_t inputSize = 0;

bool findInput(const std::string& name, std::string& found) {
    found = name;
    return true;
}

long readInput(const std::string&, uint8_t* buffer, std::size_t capacity) {
    const std::size_t n = inputSize < capacity ? inputSize : capacity;
    if (n > 0) std::memcpy(buffer, input, n);
    return static_cast<long>(n);
}

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "save_file_fuzz: %s\n", what);
    std::abort();
}

bool isDecimalRegisterValue(DecimalValue v) { return std::isfinite(v) && std::fabs(v) < kDecimalLimit; }

bool isMode(Mode c) {
    return c == Mode::chinese || c == Mode::decimal || c == Mode::greek || c == Mode::sexagesimal || c == Mode::zodiacal;
}

void requireHoldable(const CalculatorState& s) {
    for (int k = 0; k < kStackSize; ++k) {
        require(sexIsNormal(s.sexagesimalStack[k]), "a sexagesimal register is not in normal form");
        require(isDecimalRegisterValue(s.decimalStack[k]), "a decimal register is not a register value");
    }
    for (int n = 0; n < kMemoryCount; ++n) {
        require(sexIsNormal(s.sexagesimalMemory[n]), "a sexagesimal field is not in normal form");
        require(isDecimalRegisterValue(s.decimalMemory[n]), "a decimal field is not a register value");
        require(s.sexagesimalDescription[n].length <= DisplayText::kCapacity, "a description is too long");
        require(s.decimalDescription[n].length <= DisplayText::kCapacity, "a description is too long");
    }
    require(isMode(s.mode), "the mode is not a mode letter");
    require(s.memoryTop >= 0 && s.memoryTop < kMemoryCount, "memoryTop is out of range");
    require(s.angleUnit == AngleUnit::degrees || s.angleUnit == AngleUnit::radians, "the angle unit is out of range");
    require(s.radius >= 1 && s.radius <= kLargestRadius, "the radius is out of range");
    require(s.helpMenu >= HelpMenu::none && s.helpMenu <= HelpMenu::various, "the help menu is out of range");
    require(s.displayLayout == DisplayLayout::fullStack || s.displayLayout == DisplayLayout::memory,
            "the layout is out of range");
}

// A state unlike any default, to see that a rejected file leaves it alone.
CalculatorState sentinel() {
    CalculatorState s;
    s.mode = Mode::zodiacal;
    s.radius = 77;
    s.sexagesimalStack[2].place(0) = 7;
    s.decimalMemory[5] = 5.5L;
    s.decimalDescription[1] = makeDisplayText("sentinel");
    return s;
}

}  // namespace
}  // namespace talmorix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talmorix;
    FileService served = posixFileService();
    served.findIgnoringCase = findInput;
    served.readStart = readInput;
    setFileService(served);
    input = data;
    inputSize = size;

    state = sentinel();
    uint8_t before[kSaveFileSize];
    saveBytesFromState(state, before);
    if (!loadSaveFile()) {
        uint8_t after[kSaveFileSize];
        saveBytesFromState(state, after);
        require(std::memcmp(before, after, kSaveFileSize) == 0, "a rejected file changed the state");
        return 0;
    }
    requireHoldable(state);
    // What was accepted is saved again and read back to the same bytes.
    uint8_t written[kSaveFileSize];
    saveBytesFromState(state, written);
    CalculatorState again;
    require(stateFromSaveBytes(written, kSaveFileSize, again), "a file the program wrote is rejected");
    uint8_t rewritten[kSaveFileSize];
    saveBytesFromState(again, rewritten);
    require(std::memcmp(written, rewritten, kSaveFileSize) == 0, "writing a loaded state again changes it");
    return 0;
}
