/*
 * Turns the authored level, food and scene files into one ContentData, or throws a ContentError.
 * Load reads the raw texts first and then hands each to its parser; the food and scene parsers
 * share ReadFile, which checks the document and fills a record through a schema. Food needs a
 * second pass, in which the parts of named details are copied into each look, so later code finds
 * whole part trees. Warnings gather along the way, and a digest of the raw texts is taken last.
 */
#include "content/ContentData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "content/ContentPack.h"
#include "content/ContentSchema.h"
#include "content/LevelReach.h"
#include "engine/core/FileIO.h"
#include "engine/core/ProgramFiles.h"
#include "engine/core/Text.h"
#include "engine/platform/Platform.h"
#include "engine/serial/JsonDocument.h"

namespace chowline::content {

namespace {

using Json = nlohmann::json;

#ifdef CHOWLINE_PACKED_CONTENT
constexpr bool PackedContent = true;
#else
constexpr bool PackedContent = false;
#endif

// One reader for every data file: the document rules (syntax, depth, duplicate keys) and then the
// declared fields; both errors become the content's own.
template <class R>
void ReadFile(const std::string& text, const std::string& file, const RecordSchema<R>& schema, R& out) {
    try {
        const Json j = engine::serial::ParseJsonDocument(text, file);
        if (!j.is_object())
            throw ContentError(fmt::format("{}: the top level must be a JSON object, found {} {}", file,
                                           j.type_name(), engine::serial::ShortJson(j)));
        schema.Read(j, out, file, "");
    } catch (const engine::serial::JsonDocumentError& e) {
        throw ContentError(e.what());
    } catch (const RecordError& e) {
        throw ContentError(e.what());
    }
}

// Runs once for each list, so a name may stand in both good and bad but not twice in one of them.
// The index in the message is that of the later duplicate.
void RequireUniqueNames(const std::vector<FoodSpec>& list, const std::string& file, const std::string& key) {
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i)
        if (!names.insert(list[i].name).second)
            throw ContentError(
                fmt::format("{}: {}[{}]: field \"name\" = {}: another food of the list has this name", file,
                            key, i, engine::serial::ShortJson(list[i].name)));
}

// Hashes byte by byte from the start value `h`: xor, then a multiplication that wraps modulo 2^64.
// The unsigned loop variable keeps bytes above 127 from being sign-extended before the xor. The
// result is 16 lowercase hex digits, padded with zeros.
std::string Fnv1a(const std::string& bytes, std::uint64_t h) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // 16 digits and the terminating null.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

const char* ShapeName(FoodShape shape) {
    switch (shape) {
        case FoodShape::Box:
            return "box";
        case FoodShape::Cylinder:
            return "cylinder";
        case FoodShape::Cone:
            return "cone";
        case FoodShape::Sphere:
            // Leaves the switch for the shared return below, which also gives a value outside the
            // enum a name.
            break;
    }
    return "sphere";
}

// Copies the parts of every detail a part names into it (details may name details), refusing an
// unknown name, a detail that holds itself and a look of more than MaxLookParts parts.
class LookExpander {
public:
    // Keeps references only, so the FoodFile and the file name must outlive the expander.
    LookExpander(const FoodFile& food, const std::string& file) : _food(food), _file(file) {}

    void Expand(std::vector<LookPart>& parts, const std::string& record) {
        // The part limit holds for one look, so the count starts again with each food.
        _count = 0;
        ExpandAll(parts, record, 0, 1);
    }

private:
    // `depth`: details inside details; `nesting`: levels of parts, details' parts included, which
    // the look's builder walks recursively.
    void ExpandAll(std::vector<LookPart>& parts, const std::string& record, int depth, size_t nesting) {
        for (size_t i = 0; i < parts.size(); ++i) {
            LookPart& part = parts[i];
            const std::string where = fmt::format("{}[{}]", record, i);
            if (nesting > MaxLookNesting)
                throw ContentError(
                    fmt::format("{}: {}: the look nests parts more than {} deep (details included)", _file,
                                where, MaxLookNesting));
            // Copied parts count at every use: three parts that each name a detail of ten plain
            // parts make 33.
            if (++_count > MaxLookParts)
                throw ContentError(fmt::format("{}: {}: the look has more than {} parts (details included)",
                                               _file, where, MaxLookParts));
            // The part's own children are expanded before the detail's copies join them; the other
            // way round, the copies would be walked and counted twice.
            ExpandAll(part.parts, where + ".parts", depth, nesting + 1);
            if (part.detail.empty()) continue;
            auto it = _food.details.find(part.detail);
            if (it == _food.details.end())
                throw ContentError(
                    fmt::format("{}: {}: field \"detail\" = {}: not a name of \"details\" ({})", _file, where,
                                engine::serial::ShortJson(part.detail), Known()));
            // A look's own parts are at depth 0, so a chain of eight details passes and a ninth is
            // refused. This also ends the recursion for a detail that holds itself, directly or
            // through others.
            if (depth >= MaxDetailDepth)
                throw ContentError(
                    fmt::format("{}: {}: field \"detail\" = {}: details hold details more than {} deep (one "
                                "holds itself?)",
                                _file, where, engine::serial::ShortJson(part.detail), MaxDetailDepth));
            // Works on a copy, since the same detail may be named by other parts and foods. The
            // copies become children of this part, hence nesting + 1, and are placed and turned
            // with it.
            std::vector<LookPart> copied = it->second;
            ExpandAll(copied, "details." + part.detail, depth + 1, nesting + 1);
            for (auto& p : copied) part.parts.push_back(std::move(p));
            // With the name gone, expanding the same look again would not add the detail's parts a
            // second time.
            part.detail.clear();
        }
    }
    std::string Known() const {
        std::string names;
        for (const auto& [name, parts] : _food.details) names += (names.empty() ? "" : ", ") + name;
        return names.empty() ? "there are none" : "known: " + engine::serial::ShortText(names, 120);
    }

    static constexpr int MaxDetailDepth = 8;
    static constexpr size_t MaxLookNesting = 32;
    const FoodFile& _food;
    const std::string& _file;
    size_t _count = 0;
};

}  // namespace

// Parses into a local FoodFile and moves the lists out at the end, so a throw leaves `good` and
// `bad` as they were. Lines already added to `warnings` stay.
void ParseFoodFile(const std::string& text, const std::string& file, std::vector<FoodSpec>& good,
                   std::vector<FoodSpec>& bad, std::vector<std::string>* warnings) {
    FoodFile food;
    ReadFile(text, file, FoodFileSchema(), food);
    RequireUniqueNames(food.good, file, "good");
    RequireUniqueNames(food.bad, file, "bad");
    LookExpander expander(food, file);
    for (auto* list : {&food.good, &food.bad}) {
        const bool poisoned = list == &food.bad;
        for (size_t i = 0; i < list->size(); ++i) {
            FoodSpec& f = (*list)[i];
            // The list a food stands in decides this flag.
            f.poisoned = poisoned;
            const std::string record = fmt::format("{}[{}]", poisoned ? "bad" : "good", i);
            expander.Expand(f.look, record + ".look");
            if (f.look.empty() && warnings)
                warnings->push_back(fmt::format(
                    "{}: {}: the food {} declares no \"look\"; it is drawn as a plain {} in its colour{}",
                    file, record, engine::serial::ShortJson(f.name), ShapeName(f.shape),
                    poisoned ? " with a skull" : ""));
        }
    }
    good = std::move(food.good);
    bad = std::move(food.bad);
}

// Reads and checks both lists whichever is asked for, so an error in the other one throws here
// too. Warnings are dropped.
std::vector<FoodSpec> ParseFoodFile(const std::string& text, const std::string& file, bool poisoned) {
    std::vector<FoodSpec> good, bad;
    ParseFoodFile(text, file, good, bad);
    return poisoned ? bad : good;
}

SceneSpec ParseSceneFile(const std::string& text, const std::string& file) {
    SceneSpec s;
    ReadFile(text, file, SceneFileSchema(), s);
    return s;
}

std::filesystem::path ContentData::DefaultDir() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("CHOWLINE_CONTENT_DIR"); env && *env) return env;
#ifdef CHOWLINE_CONTENT_DIR
    return CHOWLINE_CONTENT_DIR;  // the browser build's packed file system
#else
    return engine::DataFolder() / "content";
#endif
}

ContentData ContentData::Load(const std::filesystem::path& dir) {
    // Any failed read becomes a ContentError that starts with the path and ends with the reader's
    // reason.
    auto read = [&](const char* name, std::size_t maxBytes) {
        engine::FileRead file = engine::ReadWholeFile(dir / name, maxBytes);
        if (!file.bytes) throw ContentError((dir / name).string() + " " + file.why);
        return std::move(*file.bytes);
    };
    // The browser's page carries the data files read and checked when it was built: the readers
    // below are then left out of its download.
    if constexpr (PackedContent)
        return UnpackContent(read(ContentPackFile, 4 * MaxContentFileBytes),
                             (dir / ContentPackFile).string());
    ContentData data;
    // All three texts are read before any is parsed, so an unreadable scene.json is reported ahead
    // of a mistake inside levels.json. They are kept for the fingerprint below.
    std::string levels = read("levels.json", MaxContentFileBytes),
                food = read("food.json", MaxContentFileBytes),
                scene = read("scene.json", MaxContentFileBytes);
    const std::string levelsFile = (dir / "levels.json").string();
    try {
        data.levels = LoadLevelSettingsFromText(levels, levelsFile, &data.warnings);
    } catch (const LevelDataError& e) {
        throw ContentError(e.what());
    }
    ParseFoodFile(food, (dir / "food.json").string(), data.good, data.bad, &data.warnings);
    data.scene = ParseSceneFile(scene, (dir / "scene.json").string());
    // Takes the whole `data`, so it comes after levels, food and scene are filled in.
    for (auto& line : EndlessLevelWarnings(data, levelsFile)) data.warnings.push_back(std::move(line));
    // Hashes raw text, so even a change of whitespace gives another fingerprint, and so does
    // another CHOWLINE_VERSION with the same data. The null bytes mark where each text ends:
    // without them "ab" + "c" and "a" + "bc" would hash alike.
    data.fingerprint =
        Fnv1a(levels + '\0' + food + '\0' + scene + '\0' + CHOWLINE_VERSION, 1469598103934665603ull);
    return data;
}

}  // namespace chowline::content
