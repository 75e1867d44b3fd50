#include "content/ContentData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "content/LevelReach.h"
#include "engine/core/FileIO.h"
#include "engine/core/ProgramFiles.h"
#include "engine/core/Text.h"
#include "engine/platform/Platform.h"

namespace chowline::content {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& what) {
    throw ContentError(file + ": field \"" + field + "\": " + what);
}

std::string Show(const Json& v) {
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

Json Parse(const std::string& text, const std::string& file) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw ContentError(file + ": not valid JSON");
    if (!j.is_object()) throw ContentError(file + ": the top level must be a JSON object");
    return j;
}

// Reads the members of one object, refusing unknown keys (they are typos).
class Reader {
public:
    Reader(const Json& obj, std::string file, std::string path)
        : _obj(obj), _file(std::move(file)), _path(std::move(path)) {
        if (!_obj.is_object()) Fail(_file, _path, "must be an object, not " + Show(_obj));
    }
    ~Reader() noexcept(false) {
        if (std::uncaught_exceptions()) return;
        for (auto it = _obj.begin(); it != _obj.end(); ++it)
            if (!_known.count(it.key())) Fail(_file, Field(it.key()), "unknown field (a typo?)");
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const Json* Get(const std::string& key) {
        _known.insert(key);
        auto it = _obj.find(key);
        return it == _obj.end() ? nullptr : &*it;
    }
    float Number(const std::string& key, float fallback, float lo, float hi) {
        const Json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_number()) Fail(_file, Field(key), "must be a number, not " + Show(*v));
        double d = v->get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            Fail(_file, Field(key), Show(*v) + " is outside " + Range(lo, hi));
        return static_cast<float>(d);
    }
    int Integer(const std::string& key, int fallback, int lo, int hi) {
        const Json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_number_integer()) Fail(_file, Field(key), "must be a whole number, not " + Show(*v));
        long long n = v->get<long long>();
        if (n < lo || n > hi) Fail(_file, Field(key), Show(*v) + " is outside " + Range(lo, hi));
        return static_cast<int>(n);
    }
    bool Bool(const std::string& key, bool fallback) {
        const Json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail(_file, Field(key), "must be true or false, not " + Show(*v));
        return v->get<bool>();
    }
    std::string String(const std::string& key, const std::string& fallback, bool required = false) {
        const Json* v = Get(key);
        if (!v) {
            if (required) Fail(_file, Field(key), "is missing");
            return fallback;
        }
        if (!v->is_string()) Fail(_file, Field(key), "must be a string, not " + Show(*v));
        return v->get<std::string>();
    }
    glm::vec3 Vec3(const std::string& key, glm::vec3 fallback, float lo = -1e4f, float hi = 1e4f) {
        const Json* v = Get(key);
        if (!v) return fallback;
        return ToVec3(*v, Field(key), lo, hi);
    }
    glm::vec3 ToVec3(const Json& v, const std::string& field, float lo, float hi) const {
        if (!v.is_array() || v.size() != 3) Fail(_file, field, "must be [x, y, z], not " + Show(v));
        glm::vec3 out;
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number()) Fail(_file, field, "must hold numbers, not " + Show(v));
            double d = v[i].get<double>();
            if (!std::isfinite(d) || d < lo || d > hi)
                Fail(_file, field, Show(v) + " is outside " + Range(lo, hi));
            out[i] = static_cast<float>(d);
        }
        return out;
    }
    const Json* Object(const std::string& key, bool required) {
        const Json* v = Get(key);
        if (!v && required) Fail(_file, Field(key), "is missing");
        return v;
    }
    std::string Field(const std::string& key) const { return _path.empty() ? key : _path + "." + key; }
    const std::string& file() const { return _file; }

private:
    static std::string Range(double lo, double hi) {
        auto num = [](double d) {
            std::string s = std::to_string(d);
            s.erase(s.find_last_not_of('0') + 1);
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s;
        };
        return num(lo) + " to " + num(hi);
    }
    const Json& _obj;
    std::string _file, _path;
    std::set<std::string> _known;
};

FoodShape ShapeOf(const std::string& s, const std::string& file, const std::string& field) {
    if (s == "sphere") return FoodShape::Sphere;
    if (s == "box") return FoodShape::Box;
    if (s == "cylinder") return FoodShape::Cylinder;
    if (s == "cone") return FoodShape::Cone;
    Fail(file, field, "\"" + s + "\" is not one of sphere, box, cylinder, cone");
}

std::vector<FoodSpec> ReadFoodList(const Json& list, const std::string& file, const std::string& key,
                                   bool poisoned) {
    if (!list.is_array()) Fail(file, key, "must be a list of food, not " + Show(list));
    if (list.empty()) Fail(file, key, "must hold at least one food");
    std::vector<FoodSpec> out;
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        Reader r(list[i], file, key + "[" + std::to_string(i) + "]");
        FoodSpec f;
        f.poisoned = poisoned;
        f.name = r.String("name", "", true);
        if (f.name.empty() || !names.insert(f.name).second)
            Fail(file, r.Field("name"), "\"" + f.name + "\" must be a unique, non-empty name");
        f.weight = r.Integer("weight", 1, 0, 1000000);
        if (poisoned) f.affectTime = r.Number("affectTime", 5.f, 0.f, 3600.f);
        f.destroyTimer = r.Number("destroyTimer", 0.5f, 0.f, 60.f);
        f.shape = ShapeOf(r.String("shape", "sphere"), file, r.Field("shape"));
        f.size = r.Number("size", 0.5f, 0.05f, 3.f);
        f.colliderRadius = r.Number("colliderRadius", f.colliderRadius, 0.01f, 3.f);
        f.color = r.Vec3("color", glm::vec3(1.f), 0.f, 1.f);
        out.push_back(f);
    }
    return out;
}

CameraPreset ReadPreset(const Json& j, const std::string& file, const std::string& key) {
    Reader r(j, file, key);
    CameraPreset p;
    p.Position = r.Vec3("Position", glm::vec3(0.f));
    p.Rotation = r.Vec3("Rotation", glm::vec3(0.f), -360.f, 360.f);
    p.FieldOfView = r.Number("FieldOfView", 60.f, 1.f, 179.f);
    return p;
}

std::string ReadUrl(Reader& r, const std::string& key) {
    std::string url = r.String(key, "", true);
    if (auto why = engine::UrlRefusal(url))
        Fail(r.file(), r.Field(key),
             fmt::format("\"{}\" cannot be opened: {}", engine::PrintableText(url), *why));
    return url;
}

std::string Fnv1a(const std::string& bytes, std::uint64_t h) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace

void ParseFoodFile(const std::string& text, const std::string& file, std::vector<FoodSpec>& good,
                   std::vector<FoodSpec>& bad) {
    Json j = Parse(text, file);
    Reader r(j, file, "");
    const Json* g = r.Object("good", true);
    const Json* b = r.Object("bad", true);
    good = ReadFoodList(*g, file, "good", false);
    bad = ReadFoodList(*b, file, "bad", true);
}

std::vector<FoodSpec> ParseFoodFile(const std::string& text, const std::string& file, bool poisoned) {
    std::vector<FoodSpec> good, bad;
    ParseFoodFile(text, file, good, bad);
    return poisoned ? bad : good;
}

SceneSpec ParseSceneFile(const std::string& text, const std::string& file) {
    Json j = Parse(text, file);
    Reader r(j, file, "");
    SceneSpec s;
    {
        Reader cam(*r.Object("camera", true), file, "camera");
        s.menu = ReadPreset(*cam.Object("menu", true), file, "camera.menu");
        s.stage = ReadPreset(*cam.Object("stage", true), file, "camera.stage");
        s.head = ReadPreset(*cam.Object("head", true), file, "camera.head");
    }
    {
        Reader belt(*r.Object("belt", true), file, "belt");
        s.beltPosition = belt.Vec3("position", s.beltPosition);
        s.beltLength = belt.Number("length", s.beltLength, 1.f, 1000.f);
        s.beltWidth = belt.Number("width", s.beltWidth, 0.5f, 100.f);
    }
    const Json* points = r.Object("spawnPoints", true);
    if (!points->is_array() || points->size() < 2)
        Fail(file, "spawnPoints", "must list at least two points, not " + Show(*points));
    for (size_t i = 0; i < points->size(); ++i)
        s.spawnPoints.push_back(
            r.ToVec3((*points)[i], "spawnPoints[" + std::to_string(i) + "]", -1e4f, 1e4f));
    {
        Reader head(*r.Object("head", true), file, "head");
        s.headPosition = head.Vec3("position", s.headPosition);
        if (const Json* m = head.Object("mouth", false)) {
            Reader mouth(*m, file, "head.mouth");
            s.mouthCenter = mouth.Vec3("center", s.mouthCenter, -10.f, 10.f);
            s.mouthSize = mouth.Vec3("size", s.mouthSize, 0.01f, 10.f);
        }
    }
    if (const Json* t = r.Object("timings", false)) {
        Reader tr(*t, file, "timings");
        auto& x = s.timings;
        x.startupDisplayDelay = tr.Number("startupDisplayDelay", x.startupDisplayDelay, 0.f, 60.f);
        x.multiplierDisplayTime = tr.Number("multiplierDisplayTime", x.multiplierDisplayTime, 0.5f, 60.f);
        x.multiplierTargetCPS = tr.Integer("multiplierTargetCPS", x.multiplierTargetCPS, 1, 100000);
        x.multiplierSmoothSpeed = tr.Number("multiplierSmoothSpeed", x.multiplierSmoothSpeed, 0.f, 1000.f);
        x.completeDisplayTime = tr.Number("completeDisplayTime", x.completeDisplayTime, 0.f, 60.f);
        x.loadingDelay = tr.Number("loadingDelay", x.loadingDelay, 1.f, 10.f);
        x.blinkDelay = tr.Number("blinkDelay", x.blinkDelay, 1.f, 10.f);
    }
    {
        Reader links(*r.Object("links", true), file, "links");
        s.contactUsUrl = ReadUrl(links, "contactUs");
        s.privacyPolicyUrl = ReadUrl(links, "privacyPolicy");
        s.termsOfUseUrl = ReadUrl(links, "termsOfUse");
    }
    if (const Json* t = r.Object("texts", false)) {
        Reader tr(*t, file, "texts");
        s.poisonCaption = tr.String("poisonCaption", s.poisonCaption);
        s.loadingText = tr.String("loading", s.loadingText);
        s.startupHint = tr.String("startupHint", s.startupHint);
        s.tapFastText = tr.String("tapFast", s.tapFastText);
        s.poisonHint = tr.String("poisonHint", s.poisonHint);
        s.linkFailedText = tr.String("linkFailed", s.linkFailedText);
    }
    if (const Json* t = r.Object("settings", false)) {
        Reader tr(*t, file, "settings");
        s.musicOn = tr.Bool("_isMusicOn", s.musicOn);
        s.soundOn = tr.Bool("_isSoundOn", s.soundOn);
        s.vibrOn = tr.Bool("_isVibrOn", s.vibrOn);
    }
    return s;
}

std::filesystem::path ContentData::DefaultDir() {
    if (const char* env = std::getenv("CHOWLINE_CONTENT_DIR"); env && *env) return env;
#ifdef CHOWLINE_CONTENT_DIR
    return CHOWLINE_CONTENT_DIR;  // the browser build's packed file system
#else
    return engine::DataFolder() / "content";
#endif
}

ContentData ContentData::Load(const std::filesystem::path& dir) {
    auto read = [&](const char* name) {
        engine::FileRead file = engine::ReadWholeFile(dir / name, MaxContentFileBytes);
        if (!file.bytes) throw ContentError((dir / name).string() + " " + file.why);
        return std::move(*file.bytes);
    };
    ContentData data;
    std::string levels = read("levels.json"), food = read("food.json"), scene = read("scene.json");
    const std::string levelsFile = (dir / "levels.json").string();
    try {
        data.levels = LoadLevelSettingsFromText(levels, levelsFile, &data.warnings);
    } catch (const LevelDataError& e) {
        throw ContentError(e.what());
    }
    ParseFoodFile(food, (dir / "food.json").string(), data.good, data.bad);
    data.scene = ParseSceneFile(scene, (dir / "scene.json").string());
    for (auto& line : EndlessLevelWarnings(data, levelsFile)) data.warnings.push_back(std::move(line));
    data.fingerprint =
        Fnv1a(levels + '\0' + food + '\0' + scene + '\0' + CHOWLINE_VERSION, 1469598103934665603ull);
    return data;
}

}  // namespace chowline::content
