/*
 * Runs arbitrary text through the food and scene parsers and judges what comes back. A
 * ContentError leads to the refusal path, where the message alone is checked; a parse that returns
 * leads to the value path, where the result is held to its bounds. Either path reports a broken
 * rule by throwing from Require. The generators share one set of damaged inputs, placed after a
 * piece of JSON that each reader supplies, and add one input with very many records.
 */
#include "fuzz/entries/ContentFileEntries.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "content/ContentData.h"
#include "engine/platform/Links.h"
#include "engine/serial/JsonDocument.h"
#include "game/settings/RecordSchema.h"

namespace chowline::fuzz {

namespace {

// A refusal's message: it names the file, holds no control byte from the input and quotes only a
// short part of it, however large the input.
FuzzOutcome RequireGoodRefusal(const std::string& what, const char* file) {
    Require(what.starts_with(file), "a data file was refused without naming it: " + what.substr(0, 200));
    Require(what.find('\n') == std::string::npos, "a refusal's message spans lines: " + what.substr(0, 200));
    // The cap covers the whole message, while the report quotes its first 200 bytes, so a message
    // of megabytes does not flood the output.
    Require(what.size() <= 400, "a refusal's message quotes too much of the file: " + what.substr(0, 200));
    return FuzzOutcome::Refused;
}

// Both bounds count as inside, so a food size of exactly 0.05 passes; NaN and the infinities are
// outside whatever the bounds.
bool Within(float v, float lo, float hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}
bool Within(glm::vec3 v, float lo, float hi) {
    return Within(v.x, lo, hi) && Within(v.y, lo, hi) && Within(v.z, lo, hi);
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, with
// no error raised here.
std::string Shipped(const char* name) {
    std::ifstream in(content::ContentData::DefaultDir() / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void RequireFoodList(const std::vector<content::FoodSpec>& list, bool poisoned) {
    Require(!list.empty(), "an empty food list was accepted");
    // The set lives for one call, so a name may appear in both the good and the bad list, but not
    // twice in either.
    std::set<std::string> names;
    for (const auto& f : list) {
        Require(!f.name.empty() && engine::serial::CharacterCount(f.name) <= 40, "a food name out of bounds");
        Require(names.insert(f.name).second, "two foods of one list share a name");
        Require(f.poisoned == poisoned, "a food in the wrong list");
        Require(f.weight >= 0 && f.weight <= 1'000'000, "a weight out of range");
        Require(Within(f.size, 0.05f, 3.f) && Within(f.colliderRadius, 0.01f, 3.f), "a size out of range");
        Require(Within(f.affectTime, 0.f, 3600.f) && Within(f.destroyTimer, 0.f, 60.f),
                "a time out of range");
        Require(Within(f.color, 0.f, 1.f), "a colour out of range");
    }
}

// Inputs too large to commit: deep nesting at several places, megabytes of text, many records.
std::vector<GeneratedInput> Oversized(const std::string& shipped, const std::string& prefix) {
    constexpr size_t Deep = 60'000;
    // 60,000 opening and 60,000 closing brackets: balanced, so the depth is what strains a parser
    // here. The objects below are never closed.
    const std::string deep = std::string(Deep, '[') + std::string(Deep, ']');
    std::string deepObjects;
    for (size_t i = 0; i < Deep; ++i) deepObjects += "{\"a\": ";
    // The prefix must stop right where a value is due, because the damage is appended to it
    // directly. Each long run is 3 << 20 = 3,145,728 bytes; trailing spaces are legal JSON, so the
    // padded file stays acceptable.
    return {
        {"bad-deep-top", deep},
        {"bad-deep-value", prefix + deep + "}"},
        {"bad-deep-objects-unclosed", prefix + deepObjects},
        {"bad-long-string", prefix + "\"" + std::string(3u << 20, 's') + "\"}"},
        {"bad-huge-number", prefix + "1" + std::string(3u << 20, '0') + "}"},
        {"bad-long-key", "{\"" + std::string(3u << 20, 'k') + "\": 1}"},
        {"ok-shipped-padded", shipped + std::string(3u << 20, ' ')},
    };
}

}  // namespace

FuzzOutcome FuzzFoodData(std::string_view text) {
    std::vector<content::FoodSpec> good, bad;
    try {
        content::ParseFoodFile(std::string(text), "food.json", good, bad);
    } catch (const content::ContentError& e) {
        return RequireGoodRefusal(e.what(), "food.json");
    }
    // The checks stand after the try block, so what they throw cannot be taken for the parser's
    // refusal.
    RequireFoodList(good, false);
    RequireFoodList(bad, true);
    return FuzzOutcome::Value;
}

std::vector<GeneratedInput> OversizedFoodData() {
    auto inputs = Oversized(Shipped("food.json"), R"({"good": [{"name": "a", "color": )");
    std::string many = R"({"bad": [{"name": "x"}], "good": [)";
    for (int i = 0; i < 20'000; ++i)
        many += R"({"name": "food)" + std::to_string(i) + R"(", "weight": 5, "color": [0.5, 0.5, 0.5]},)";
    // Each record ends in a comma; the last one is overwritten with the closing bracket, so
    // "...}," becomes "...}]" and the brace added below completes the object.
    many.back() = ']';
    inputs.push_back({"ok-20000-foods", many + "}"});
    return inputs;
}

FuzzOutcome FuzzSceneData(std::string_view text) {
    content::SceneSpec s;
    try {
        s = content::ParseSceneFile(std::string(text), "scene.json");
    } catch (const content::ContentError& e) {
        return RequireGoodRefusal(e.what(), "scene.json");
    }
    Require(s.spawnPoints.size() >= 2, "fewer than two spawn points were accepted");
    for (const auto& p : s.spawnPoints) Require(Within(p, -1e4f, 1e4f), "a spawn point out of range");
    // Looping over pointers avoids copying the strings into the list.
    for (const auto* url : {&s.contactUsUrl, &s.privacyPolicyUrl, &s.termsOfUseUrl})
        Require(engine::IsOpenableUrl(*url), "a link that cannot be opened was accepted");
    for (const auto* t :
         {&s.poisonCaption, &s.loadingText, &s.startupHint, &s.tapFastText, &s.poisonHint, &s.linkFailedText})
        Require(engine::serial::CharacterCount(*t) <= MaxTextLength, "a text past its cap was accepted");
    Require(Within(s.mouthSize, 0.01f, 10.f) && Within(s.stage.FieldOfView, 1.f, 179.f),
            "a volume out of range");
    Require(s.timings.multiplierTargetCPS >= 1 && Within(s.timings.loadingDelay, 1.f, 10.f),
            "a timing out of range");
    return FuzzOutcome::Value;
}

std::vector<GeneratedInput> OversizedSceneData() {
    auto inputs = Oversized(Shipped("scene.json"), R"({"texts": {"loading": )");
    std::string many = R"({"spawnPoints": [)";
    // The third coordinate cycles through 0 to 99, inside the range accepted above, so no point is
    // itself a reason for refusal.
    for (int i = 0; i < 100'000; ++i) many += "[0, 2, " + std::to_string(i % 100) + "],";
    many.back() = ']';
    inputs.push_back({"bad-100000-spawn-points-without-the-rest", many + "}"});
    return inputs;
}

}  // namespace chowline::fuzz
