#pragma once
// Strict UTF-8 checking for text read from files: shortest forms only, no surrogates, nothing above
// U+10FFFF, no cut-off sequences.
#include <optional>
#include <string>
#include <string_view>

namespace engine::serial {

// nullopt when `text` is valid UTF-8; otherwise what is wrong and at which byte offset of `text`.
std::optional<std::string> FindUtf8Error(std::string_view text);

}  // namespace engine::serial
