#pragma once
// Reading a whole authored JSON file into a value, stricter than a plain parse: every refusal names
// the file and the place. Refused are syntax errors (file, line and column), nesting deeper than a
// limit (no reader of ours recurses that deep, and the value's own copy, compare and dump do) and a
// key given twice in one object (a plain parse silently keeps the last; an author meant one).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::serial {

class JsonDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deep enough for any data file of ours (they nest four levels at most), shallow enough that every
// recursive walk over the value stays far from the stack's end.
inline constexpr std::size_t MaxJsonDepth = 32;

// Parses `text`; `file` heads every message ("levels.json: line 3, column 14: ...").
nlohmann::json ParseJsonDocument(std::string_view text, const std::string& file,
                                 std::size_t maxDepth = MaxJsonDepth);

// A plain parse of `text`, as nlohmann::json::parse(text, nullptr, allowExceptions) gives it: on bad
// JSON it throws nlohmann::json::parse_error, or without exceptions answers a discarded value. Every
// JSON text the game reads goes through the same parser as ParseJsonDocument: the browser's
// download carries the parser's code once.
nlohmann::json ParseJson(std::string_view text, bool allowExceptions = true);

// How much of an offending value a message quotes.
inline constexpr std::size_t ShownValueLength = 60;

// `value` as dump() writes it, cut to `max` characters ("..." at the end when cut), without ever
// walking deeper or further than the cut needs (control bytes come out escaped, as dump() writes
// them).
std::string ShortJson(const nlohmann::json& value, std::size_t max = ShownValueLength);
// `text` cut the same way, control bytes escaped.
std::string ShortText(std::string_view text, std::size_t max = ShownValueLength);
// `text` cut the same way, its bytes as they are (for a message that is escaped as a whole).
std::string CutText(std::string_view text, std::size_t max = ShownValueLength);

// The number of characters (UTF-8 code points) in `text`.
std::size_t CharacterCount(std::string_view text);

}  // namespace engine::serial
