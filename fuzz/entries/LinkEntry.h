#pragma once
// Fuzz target "link": an address a content file gives a link button, checked by
// engine::UrlRefusal before it is loaded and again at the click.
#include <string_view>
#include <vector>

#include "fuzz/entries/FuzzTarget.h"

namespace chowline::fuzz {

// UrlRefusal documents no exception. Value: accepted, and then every byte is one RFC 3986 allows
// (a % starting two hex digits), the scheme is http, https or mailto, and an http(s) address has
// "//" and a host. Refused: a reason, on one line, with no control byte in it.
FuzzOutcome FuzzLink(std::string_view text);

std::vector<GeneratedInput> OversizedLinks();

}  // namespace chowline::fuzz
