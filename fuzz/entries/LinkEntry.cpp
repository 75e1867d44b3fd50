/*
 * Compares engine::UrlRefusal with an independent reading of the address rules. A refusal needs a
 * printable reason; an accepted address must pass the character check, then the scheme check and,
 * for http and https, the host check. Each step relies on the one before it, since the host is
 * only cut out once the scheme is known.
 */
#include "fuzz/entries/LinkEntry.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/platform/Links.h"

namespace chowline::fuzz {

namespace {

// A second, plain reading of RFC 3986's character set, to hold the check to.
bool AllRfc3986(std::string_view s) {
    const std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '%') {
            // The length test comes first so that the two digits exist before they are read: "%4"
            // fails on length, "%41" passes. The casts matter because isxdigit is undefined for
            // negative char values.
            if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
                return false;
            i += 2;
        } else if (!std::isalnum(c) && allowed.find(static_cast<char>(c)) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

FuzzOutcome FuzzLink(std::string_view text) {
    const std::string url(text);
    const auto why = engine::UrlRefusal(url);
    Require(engine::IsOpenableUrl(url) == !why, "IsOpenableUrl and UrlRefusal disagree");
    if (why) {
        Require(!why->empty(), "an address was refused without a reason");
        // The cast keeps bytes from 0x80 up, such as UTF-8 text, from looking negative and being
        // counted as control bytes where char is signed.
        Require(std::none_of(why->begin(), why->end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
                "the reason holds a control byte: it would break the log line");
        return FuzzOutcome::Refused;
    }
    Require(AllRfc3986(url), "an address with a character outside RFC 3986 was accepted");
    const std::string lower = Lower(url);
    const bool web = lower.starts_with("http://") || lower.starts_with("https://");
    // "mailto:" is 7 characters long, so the size test rejects the bare scheme with no recipient.
    Require(web || (lower.starts_with("mailto:") && url.size() > 7),
            "an address of another scheme was accepted");
    if (web) {
        // The find cannot fail, because the prefix test has already matched "//".
        const std::size_t start = url.find("//") + 2;
        std::string_view authority = std::string_view(url).substr(start);
        authority = authority.substr(0, authority.find_first_of("/?#"));
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        Require(!authority.empty() && authority.front() != ':', "a web address without a host was accepted");
    }
    return FuzzOutcome::Value;
}

std::vector<GeneratedInput> OversizedLinks() {
    std::string encoded;
    for (int i = 0; i < (1 << 20); ++i) encoded += "%41";
    return {
        {"ok-4mib-path", "https://a.example/" + std::string(4 << 20, 'p')},
        {"ok-3mib-percent-encoded", "https://a.example/" + encoded},
        {"bad-4mib-of-spaces", "https://a.example/" + std::string(4 << 20, ' ')},
        {"bad-4mib-of-percent", "https://a.example/" + std::string(4 << 20, '%')},
    };
}

}  // namespace chowline::fuzz
