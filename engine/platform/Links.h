#pragma once
// The one check of an address before it is opened (authored links at content loading, and every
// backend at the click). Only http, https and mailto addresses are opened, and only when the
// whole address is made of the characters RFC 3986 allows, so nothing that a shell or a desktop's
// URL opener could read as a word break, a quote or a command (spaces, backticks, quotes, braces,
// control bytes) ever reaches one.
#include <optional>
#include <string>

namespace engine {

// Nullopt when `url` may be opened, else why not in a few words (the address itself is left out,
// so the caller can show it escaped). Rules: scheme http, https or mailto (any case); every
// character from RFC 3986 (letters, digits, - . _ ~ : / ? # [ ] @ ! $ & ' ( ) * + , ; =), and %
// only as the start of a percent-encoded byte (% and two hex digits); [ and ] only around an IPv6
// host; at most one #. http and https need "//" and a host (user information and a port of
// digits may come with it); mailto needs something after the colon.
std::optional<std::string> UrlRefusal(const std::string& url);

// UrlRefusal(url) is nullopt.
bool IsOpenableUrl(const std::string& url);

}  // namespace engine
