#pragma once
// Text from outside (a file, an address, the command line) as it may be shown in a message.
#include <string>
#include <string_view>

namespace engine {

// `text` with every control byte (below 0x20, and 0x7f) written as an escape: \n, \r, \t, \0 or
// \xNN, and backslashes doubled, so a message line stays one line and no byte can drive the
// terminal. Other bytes, UTF-8 included, are kept.
std::string PrintableText(std::string_view text);

}  // namespace engine
