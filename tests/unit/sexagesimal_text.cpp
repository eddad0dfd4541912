/*
 * Converts between comma-and-semicolon text and the number type, so tests can state operands and
 * results as strings. Parsing cuts the text at the semicolon, splits both halves at commas and
 * stores the pieces by place index; writing walks the same indexes back. Indexes run down from 0
 * to the left of the semicolon and up from 1 to its right.
 */
#include "sexagesimal_text.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace talmorix::testing {

namespace {

std::vector<int> splitPlaces(const std::string& s) {
    std::vector<int> out;
    if (s.empty()) return out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty()) {
            std::fprintf(stderr, "bad sexagesimal text\n");
            std::abort();
        }
        out.push_back(std::stoi(item));
    }
    return out;
}

}  // namespace

SexagesimalNumber sex(const std::string& text) {
    SexagesimalNumber x{};
    std::string body = text;
    if (!body.empty() && body[0] == '-') {
        x.sign = 1;
        body.erase(0, 1);
    }
    const auto semi = body.find(';');
    // Without a semicolon semi is npos, and substr with that length keeps the whole text.
    const std::vector<int> whole = splitPlaces(body.substr(0, semi));
    const std::vector<int> frac =
        semi == std::string::npos ? std::vector<int>{} : splitPlaces(body.substr(semi + 1));
    if (whole.size() > 5 || frac.size() > 15) {
        std::fprintf(stderr, "sexagesimal text too long: %s\n", text.c_str());
        std::abort();
    }
    // The last whole place must land on index 0, so the start depends on their count: 1,30;15 has
    // two, which puts 1 at -1, 30 at 0 and then 15 at 1.
    int i = 1 - static_cast<int>(whole.size());
    for (int d : whole) x.place(i++) = static_cast<int16_t>(d);
    i = 1;
    for (int d : frac) x.place(i++) = static_cast<int16_t>(d);
    return x;
}

std::string sexText(const SexagesimalNumber& x) {
    if (sexIsOverflow(x)) return "OVERFLOW";
    if (sexIsDivisionByZero(x)) return "DIVZERO";
    std::string s = x.sign ? "-" : "";
    // The scan stops at place 0 even when that is zero, so a pure fraction keeps the 0 before its
    // semicolon, as in 0;30.
    int first = kFirstPlace;
    while (first < 0 && x.place(first) == 0) ++first;
    for (int i = first; i <= 0; ++i) {
        s += std::to_string(x.place(i));
        if (i < 0) s += ',';
    }
    int last = kLastPlace;
    while (last > 0 && x.place(last) == 0) --last;
    if (last > 0) {
        s += ';';
        for (int i = 1; i <= last; ++i) {
            s += std::to_string(x.place(i));
            if (i < last) s += ',';
        }
    }
    return s;
}

std::string decimalValueText(DecimalValue v) {
    char text[96];
    std::snprintf(text, sizeof text, "%.21Lg (%La)", v, v);
    return text;
}

}  // namespace talmorix::testing
