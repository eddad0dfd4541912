/*
 * Walks a text one UTF-8 sequence at a time and builds a printable copy of it. At each position
 * the sequence is measured first; an ill-formed byte is escaped alone, a control character is
 * escaped byte by byte, and the rest is copied unchanged. Both public functions share this loop
 * and differ only in the character limit they pass.
 */
#include "notation/echoed_text.h"

#include <cstdint>

namespace talmorix {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kEllipsis = "\u2026";

// The length of the well-formed UTF-8 sequence at `at` (no overlong form, no
// surrogate, nothing past U+10FFFF), or 0.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 followed by a byte below A0 would spell a code point below U+0800, which two bytes
        // already hold.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length test must come first: it keeps the reads of the second byte inside the text.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

void escape(std::string& out, uint8_t byte) {
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

bool isControl(std::string_view text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<uint8_t>(text[at]);
    if (length == 1) return lead < 0x20 || lead == 0x7F;
    return length == 2 && lead == 0xC2 && static_cast<uint8_t>(text[at + 1]) < 0xA0;  // U+0080 to U+009F
}

// The text escaped, cut after `most` characters with "…" (none: no cut).
std::string escapedUpTo(std::string_view text, int most) {
    std::string out;
    int characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        // Tested before a character is taken, so exactly 40 characters pass whole and a 41st
        // brings the ellipsis. A limit of -1 never equals the count.
        if (characters == most) return out += kEllipsis;
        const std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            escape(out, static_cast<uint8_t>(text[at++]));
        } else if (isControl(text, at, length)) {
            for (std::size_t i = 0; i < length; ++i) escape(out, static_cast<uint8_t>(text[at + i]));
            at += length;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

}  // namespace

std::string echoedText(std::string_view text) { return escapedUpTo(text, kEchoedCharacters); }

std::string escapedText(std::string_view text) { return escapedUpTo(text, -1); }

}  // namespace talmorix
