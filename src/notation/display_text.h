// A text shown in a stack or memory row: at most 55 characters of the PC
// code page, held in place so that no text is ever allocated.
#pragma once

#include <cstdint>
#include <string_view>

namespace talmorix {

// Characters held in place, at most Capacity of them; characters past the
// capacity are dropped.
template <int Capacity>
struct FixedText {
    static constexpr int kCapacity = Capacity;
    char chars[Capacity] = {};
    uint8_t length = 0;

    std::string_view view() const { return {chars, length}; }
    bool empty() const { return length == 0; }
    bool full() const { return length >= Capacity; }
    char last() const { return length > 0 ? chars[length - 1] : '\0'; }
    void append(char c) {
        if (!full()) chars[length++] = c;
    }
    void append(std::string_view s) {
        for (char c : s) append(c);
    }
    void removeLast() {
        if (length > 0) --length;
    }
    void clear() { length = 0; }
};

// Every text field holds at most 55 characters; longer ones are cut.
using DisplayText = FixedText<55>;

inline DisplayText makeDisplayText(std::string_view s) {
    DisplayText t;
    t.append(s);
    return t;
}

template <int Capacity>
bool operator==(const FixedText<Capacity>& a, const FixedText<Capacity>& b) {
    return a.view() == b.view();
}
template <int Capacity>
bool operator!=(const FixedText<Capacity>& a, const FixedText<Capacity>& b) {
    return !(a == b);
}

}  // namespace talmorix
