#include "fuzz/entries/ContentPackEntry.h"

#include <string>

#include "content/ContentData.h"
#include "content/ContentPack.h"

namespace chowline::fuzz {

FuzzOutcome FuzzContentPack(std::string_view bytes) {
    content::ContentData data;
    try {
        data = content::UnpackContent(bytes, "content.pack");
    } catch (const content::ContentError& e) {
        const std::string what = e.what();
        Require(what.starts_with("content.pack: "),
                "a pack was refused without naming it: " + what.substr(0, 200));
        Require(what.find('\n') == std::string::npos && what.size() <= 200,
                "a pack's refusal is not one short line: " + what.substr(0, 200));
        return FuzzOutcome::Refused;
    }
    Require(content::PackContent(data) == bytes, "a pack read does not pack again to the same bytes");
    return FuzzOutcome::Value;
}

// Made from the content of this build (a committed pack would go stale with every change of the
// packed types): the shipped content, the same with 20 000 levels, and a pack that claims far more
// levels than it holds.
std::vector<GeneratedInput> OversizedContentPacks() {
    content::ContentData data = content::ContentData::Load(content::ContentData::DefaultDir());
    const std::string shipped = content::PackContent(data);
    data.levels.resize(20'000);
    std::string claims = shipped;
    claims.replace(26, 4, "\xFE\xFF\xFF\xFF");  // the count of levels, after the tag and the format
    return {
        {"ok-shipped", shipped},
        {"ok-20000-levels", content::PackContent(data)},
        {"bad-claims-4294967294-levels", claims},
    };
}

}  // namespace chowline::fuzz
