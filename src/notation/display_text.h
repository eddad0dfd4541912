// A text shown in a stack or memory row: at most 55 characters of the PC
// code page, held in place so that no text is ever allocated.
#pragma once

#include <cstdint>
#include <string_view>

namespace talmorix {

// Characters held in place, at most Capacity of them; characters past the
// capacity are dropped. The characters are PC code page bytes, or code
// points where a text shows more than the code page has.
template <int Capacity, typename Char = char>
struct FixedText {
    static constexpr int kCapacity = Capacity;
    Char chars[Capacity] = {};
    uint8_t length = 0;

    std::basic_string_view<Char> view() const { return {chars, length}; }
    bool empty() const { return length == 0; }
    bool full() const { return length >= Capacity; }
    Char last() const { return length > 0 ? chars[length - 1] : Char{}; }
    void append(Char c) {
        if (!full()) chars[length++] = c;
    }
    void append(std::basic_string_view<Char> s) {
        for (Char c : s) append(c);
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

template <int Capacity, typename Char>
bool operator==(const FixedText<Capacity, Char>& a, const FixedText<Capacity, Char>& b) {
    return a.view() == b.view();
}
template <int Capacity, typename Char>
bool operator!=(const FixedText<Capacity, Char>& a, const FixedText<Capacity, Char>& b) {
    return !(a == b);
}

}  // namespace talmorix
