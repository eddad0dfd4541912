/*
 * Encodes a text as base64 and wraps it in the clipboard sequence, so that the payload holds no
 * control byte that could end it early.
 */
#include "terminal/clipboard_sequence.h"

#include <cstdint>

namespace talmorix {

std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Going through uint8_t keeps a byte above 0x7F from sign-extending into the rest of the
        // group. "Hi" gives 0x486900, hence "SGk=".
        uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
        if (left > 1) group |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
        if (left > 2) group |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[(group >> 18) & 0x3F];
        out += kDigits[(group >> 12) & 0x3F];
        out += left > 1 ? kDigits[(group >> 6) & 0x3F] : '=';
        out += left > 2 ? kDigits[group & 0x3F] : '=';
    }
    return out;
}

std::string clipboardSequence(std::string_view text) { return "\x1b]52;c;" + base64(text) + "\a"; }

}  // namespace talmorix
