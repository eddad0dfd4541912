// A text shown in a stack or memory row: at most 55 characters of the PC
// code page, held in place so that no text is ever allocated.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace talmorix {

struct DisplayText {
    static constexpr int kCapacity = 55;
    uint8_t length = 0;
    char chars[kCapacity] = {};

    std::string_view view() const { return {chars, length}; }
    // Characters past the capacity are dropped: every text is cut to 55.
    void append(char c) {
        if (length < kCapacity) chars[length++] = c;
    }
    void append(std::string_view s) {
        for (char c : s) append(c);
    }
    void removeLast() {
        if (length > 0) --length;
    }
    void clear() { length = 0; }
};

inline DisplayText makeDisplayText(std::string_view s) {
    DisplayText t;
    t.append(s);
    return t;
}

inline bool operator==(const DisplayText& a, const DisplayText& b) { return a.view() == b.view(); }
inline bool operator!=(const DisplayText& a, const DisplayText& b) { return !(a == b); }

}  // namespace talmorix
