// Bytes and UTF-16 units spelled in hexadecimal, so that a failed comparison
// shows exactly which byte or unit differs.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tessary::test {

// "C3 A4 " for the bytes C3 A4.
inline std::string hex(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%02X ", static_cast<unsigned char>(c));
        out += buffer;
    }
    return out;
}

// "00E4 20AC " for the text "ä€".
inline std::string hex(std::u16string_view text)
{
    std::string out;
    for (const char16_t unit : text) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(unit));
        out += buffer;
    }
    return out;
}

} // namespace tessary::test
