/*
 * Copies the text byte by byte, trying the short escapes first and the hex form for the remaining
 * control bytes; byte 0x1b becomes \x1b. Doubling backslashes keeps a typed backslash and n
 * distinct from an escaped newline.
 */
#include "engine/core/Text.h"

#include <fmt/format.h>

namespace engine {

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass the test for being below
        // 0x20.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f)
                    out += fmt::format("\\x{:02x}", byte);
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace engine
