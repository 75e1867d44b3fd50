/*
 * Walks the text one sequence at a time and returns a message for the first fault it meets. The
 * lead byte fixes how many bytes follow and the least value they may carry; the assembled code
 * point is then checked against the forbidden ranges.
 */
#include "engine/serial/Utf8.h"

#include <fmt/format.h>

#include <cstdint>

namespace engine::serial {

std::optional<std::string> FindUtf8Error(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<std::uint8_t>(text[i]); };
    size_t i = 0;
    while (i < text.size()) {
        const std::uint8_t lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t smallest = 0;  // the least code point this sequence length may carry
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, smallest = 0x10000;
        } else {
            return fmt::format("byte 0x{:02X} at offset {} cannot start a character", lead, i);
        }
        // E2 82 AC starts with 0x2, grows to 0x82 and ends as 0x20AC. The bounds test comes first,
        // so a cut-off sequence is never read past the end.
        for (size_t k = 1; k <= extra; ++k) {
            if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80)
                return fmt::format("truncated sequence at offset {}", i);
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        // C0 80 assembles to 0, below the 0x80 a two-byte sequence needs.
        if (cp < smallest) return fmt::format("overlong encoding of U+{:04X} at offset {}", cp, i);
        if (cp >= 0xD800 && cp <= 0xDFFF) return fmt::format("surrogate U+{:04X} at offset {}", cp, i);
        if (cp > 0x10FFFF) return fmt::format("U+{:X} at offset {} is above U+10FFFF", cp, i);
        i += extra + 1;
    }
    return std::nullopt;
}

}  // namespace engine::serial
