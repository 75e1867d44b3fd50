/*
 * Parses preferences text and tests the result by a round trip: accepted values are written out as
 * JSON and parsed again, and must come back equal. Refused text is parsed a second time without a
 * place for the reason, to show that asking for one does not change the verdict.
 */
#include "fuzz/entries/PrefsEntry.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Prefs.h"

namespace chowline::fuzz {

FuzzOutcome FuzzPrefs(std::string_view text) {
    const std::string input(text);
    std::string why;
    const auto values = engine::Prefs::Parse(input, &why);
    if (!values) {
        Require(!why.empty(), "the preferences file was refused without a reason");
        Require(!engine::Prefs::Parse(input, nullptr), "refused with a reason wanted, read without one");
        return FuzzOutcome::Refused;
    }
    // The file as Prefs writes it for these values must read back as the same values.
    nlohmann::json saved = nlohmann::json::object();
    for (const auto& [key, value] : *values) saved[key] = value;
    // dump throws on a key that is not valid UTF-8, so such a key getting through Parse leaves
    // here as an uncaught exception.
    const auto again = engine::Prefs::Parse(saved.dump(2) + "\n", &why);
    Require(again && *again == *values, "preferences do not read back the same after saving: " + why);
    return FuzzOutcome::Value;
}

std::vector<GeneratedInput> OversizedPrefs() {
    std::string manyKeys = "{";
    for (int i = 0; i < 100'000; ++i)
        manyKeys += "\"key" + std::to_string(i) + "\": " + std::to_string(i - 50'000) + ",";
    // Overwrites the comma after the last key, which relies on the loop having added at least one.
    manyKeys.back() = '}';
    constexpr size_t Deep = 100'000;
    std::string deepUnclosed;
    for (size_t i = 0; i < Deep; ++i) deepUnclosed += "{\"a\": ";
    return {
        {"ok-100000-keys", manyKeys},
        {"ok-long-key", "{\"" + std::string(4 << 20, 'k') + "\": 7}"},
        {"bad-deep-value", "{\"a\": " + std::string(Deep, '[') + std::string(Deep, ']') + "}"},
        {"bad-deep-unclosed", deepUnclosed},
        {"bad-huge-number", "{\"a\": 1" + std::string(4 << 20, '0') + "}"},
    };
}

}  // namespace chowline::fuzz
