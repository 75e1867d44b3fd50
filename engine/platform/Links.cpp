/*
 * Decides whether a link may be opened and words the reason when it may not. Characters are
 * checked first, then the scheme, then the parts that scheme requires, and the first failure ends
 * the check. An empty optional means the link is accepted; the address itself is never decoded or
 * changed.
 */
#include "engine/platform/Links.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {

namespace {

// The character class functions are undefined for negative values, hence the unsigned char
// parameter here and the casts at the callers.
bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool IsSubDelim(unsigned char c) {
    return std::string_view("!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}
bool IsHex(unsigned char c) {
    return std::isxdigit(c) != 0;
}

// The earlier branches take the space, control and non-ASCII bytes, so the last one prints only a
// visible character. A newline is reported as 0x0a, which keeps the message on one line.
std::string Describe(unsigned char c) {
    if (c == ' ') return "a space";
    if (c < 0x20 || c == 0x7f) return fmt::format("the control byte 0x{:02x}", c);
    if (c >= 0x80) return fmt::format("the byte 0x{:02x} (write it percent-encoded)", c);
    return fmt::format("the character '{}'", static_cast<char>(c));
}

// Every character is one RFC 3986 allows; % starts a percent-encoded byte.
std::optional<std::string> CheckCharacters(const std::string& url) {
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c == '%') {
            // Both digits must exist before they are read: in "a%4" the '%' has index 1 and 1 + 2
            // reaches the size 3, so it is refused. The message counts from one and says position
            // 2.
            if (i + 2 >= url.size() || !IsHex(static_cast<unsigned char>(url[i + 1])) ||
                !IsHex(static_cast<unsigned char>(url[i + 2])))
                return fmt::format("'%' at position {} does not start a percent-encoded byte", i + 1);
            // Skips the two digits; the loop's own increment passes the last of the three
            // characters.
            i += 2;
            continue;
        }
        // Delimiters are let through anywhere at this stage; whether they stand in a proper place
        // is checked later, once the address is split.
        const bool genDelim =
            std::string_view(":/?#[]@").find(static_cast<char>(c)) != std::string_view::npos;
        if (!IsUnreserved(c) && !IsSubDelim(c) && !genDelim)
            return fmt::format("{} at position {} is not allowed in an address", Describe(c), i + 1);
    }
    return std::nullopt;
}

// The authority of an http or https address: [userinfo@]host[:port], the host not empty.
std::optional<std::string> CheckAuthority(std::string_view authority) {
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        std::string_view user = authority.substr(0, at);
        if (user.find_first_of("[]") != std::string_view::npos) return "the user part holds '[' or ']'";
        // The user part goes first because it may contain a colon: in "user:x@host:80" the first
        // colon would otherwise be taken for the start of the port.
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority, port;
    // A bracketed host is split at ']' because it contains colons itself: "[::1]:80" gives the
    // host "[::1]" and the port "80".
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return "the host's '[' is not closed";
        host = authority.substr(0, close + 1);
        std::string_view inside = host.substr(1, host.size() - 2);
        if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](char c) {
                return IsHex(static_cast<unsigned char>(c)) || c == ':' || c == '.';
            }))
            return "the host in [ ] is not an IPv6 address";
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return "something other than a port follows the host";
            port = rest.substr(1);
        }
    } else {
        // Splitting at the first colon leaves any further one in the port, so "host:80:90" fails
        // the digit test with "80:90".
        if (auto colon = authority.find(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        if (host.find_first_of("[]") != std::string_view::npos) return "the host holds '[' or ']'";
    }
    if (host.empty()) return "it has no host";
    // An empty port passes, since all_of is true for an empty range; "host:" is therefore accepted
    // like "host".
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "the port is not a number";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> UrlRefusal(const std::string& url) {
    if (url.empty()) return "it is empty";
    if (auto bad = CheckCharacters(url)) return bad;
    // The first colon ends the scheme, so "localhost:80" is read as having the scheme "localhost"
    // and is refused.
    auto colon = url.find(':');
    if (colon == std::string::npos) return "it has no scheme (http, https or mailto)";
    std::string scheme = url.substr(0, colon);
    // Only the copy is lowered, so "HTTPS" matches while the address keeps its case.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https" && scheme != "mailto")
        return "only http, https and mailto links are opened";
    // The character check lets '#' through, but a fragment cannot contain another one.
    if (std::count(url.begin(), url.end(), '#') > 1) return "it has more than one '#'";
    const std::string_view rest = std::string_view(url).substr(colon + 1);
    if (scheme == "mailto") {
        if (rest.empty()) return "it names no address after \"mailto:\"";
        if (rest.find_first_of("[]") != std::string_view::npos) return "it holds '[' or ']'";
        return std::nullopt;
    }
    // substr shortens at the end of the text, so "http:" compares an empty view and is refused
    // without reading past it.
    if (rest.substr(0, 2) != "//") return "\"//\" and a host must follow \"" + scheme + ":\"";
    const std::string_view afterSlashes = rest.substr(2);
    // The authority ends at the first '/', '?' or '#', or takes everything when there is none:
    // "h?x" gives "h" and leaves "?x" as the tail.
    const std::string_view authority = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
    if (auto bad = CheckAuthority(authority)) return bad;
    const std::string_view tail = afterSlashes.substr(authority.size());
    // Brackets passed the character check for the sake of the host, so the path, query and
    // fragment have to be searched for them here.
    if (tail.find_first_of("[]") != std::string_view::npos) return "'[' or ']' outside the host";
    return std::nullopt;
}

bool IsOpenableUrl(const std::string& url) {
    return !UrlRefusal(url).has_value();
}

}  // namespace engine
