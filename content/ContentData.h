#pragma once
// The authored data files of the game: levels, food, and the scene's poses, timings, texts and
// links. Everything is validated on load; a bad file gets a ContentError naming the file, the
// field and the value.
#include <glm/glm.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/settings/LevelSettings.h"
#include "game/world/CameraPreset.h"

namespace chowline::content {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FoodShape { Sphere, Box, Cylinder, Cone };

// One part of a food's look. A shape (the size its full extents) in the food's colour times
// `tint`, or in its own colour; or, without a shape, a group that only places and turns the parts
// inside it. Positions and sizes are in units of the food's size (times the `scale` of every group
// around it), turns are Euler angles in degrees. A part naming a detail of food.json's "details"
// holds that detail's parts too (they are copied in when the file is read).
enum class LookShape { Group, Sphere, Box, Cylinder, Cone };

struct LookPart {
    std::string name = "Part";
    LookShape shape = LookShape::Group;
    glm::vec3 size{1.f};
    glm::vec3 at{0.f};
    glm::vec3 turn{0.f};
    bool ownColor = false;
    glm::vec3 color{1.f};
    float tint = 1.f;
    float scale = 1.f;
    std::string detail;
    std::vector<LookPart> parts;

    bool operator==(const LookPart&) const = default;
};

struct FoodSpec {
    std::string name;
    bool poisoned = false;
    int weight = 1;
    float affectTime = 5.f;
    float destroyTimer = 0.5f;
    FoodShape shape = FoodShape::Sphere;
    float size = 0.5f;
    // Radius of the item's collision volume, a small core at its centre: how far off the mouth's
    // line the item may pass and still be caught, on top of the mouth's own half-width.
    float colliderRadius = 0.1f;
    glm::vec3 color{1.f};
    // The parts it is drawn with; empty: none declared, and the food is drawn in its plain shape
    // (with a warning when the content loads).
    std::vector<LookPart> look;

    bool operator==(const FoodSpec&) const = default;
};

struct Timings {
    float startupDisplayDelay = 3.f;
    float multiplierDisplayTime = 7.f;
    int multiplierTargetCPS = 120;
    float multiplierSmoothSpeed = 5.f;
    float completeDisplayTime = 5.f;
    float loadingDelay = 2.f;
    float blinkDelay = 1.f;

    bool operator==(const Timings&) const = default;
};

struct SceneSpec {
    CameraPreset menu, stage, head;
    glm::vec3 beltPosition{0, 2, 16.5f};
    float beltLength = 33.f;
    float beltWidth = 3.f;
    std::vector<glm::vec3> spawnPoints;
    glm::vec3 headPosition{0, 0, -1.6f};
    // The mouth's trigger volume, a box in the head's frame: narrow across the belt (x) so that
    // where the food lands is worth steering for, deep in y and z so that food falling at any
    // level's speed passes through it.
    glm::vec3 mouthCenter{0, 0.2f, -0.6f};
    glm::vec3 mouthSize{0.2f, 1.6f, 1.6f};
    Timings timings;
    std::string contactUsUrl, privacyPolicyUrl, termsOfUseUrl;
    std::string poisonCaption = "Poison", loadingText = "Loading...", startupHint = "Hold and drag",
                tapFastText = "TAP FAST!", poisonHint = "Poison costs weight!",
                linkFailedText = "No browser or mail app could open this link";
    bool musicOn = true, soundOn = true, vibrOn = true;

    bool operator==(const SceneSpec&) const = default;
};

struct ContentData {
    LevelSettingsArray levels;
    std::vector<FoodSpec> good, bad;
    SceneSpec scene;
    // A digest of the data files' bytes: replays refuse content that differs from theirs.
    std::string fingerprint;
    // One line per value that loads but is surely not meant (a level record's odd value, a level
    // that is practically endless), naming the file, the level, the field and the value. The
    // run that plays the content logs them, once.
    std::vector<std::string> warnings;

    bool operator==(const ContentData&) const = default;

    // Loads levels.json, food.json and scene.json from `dir`. Each must be a regular file of at most
    // MaxContentFileBytes (a named pipe or a device is refused at once, not waited on). The browser's
    // build (CHOWLINE_PACKED_CONTENT) reads the content.pack its build wrote instead (ContentPack.h).
    static constexpr std::size_t MaxContentFileBytes = 4u << 20;
    static ContentData Load(const std::filesystem::path& dir);
    // content/ in the program's data folder (engine::DataFolder, found from the executable); a
    // CHOWLINE_CONTENT_DIR environment variable or the --content option may name another.
    static std::filesystem::path DefaultDir();
};

// Parsers of the single files, for tests and fuzzing; `name` appears in the messages.
std::vector<FoodSpec> ParseFoodFile(const std::string& text, const std::string& name, bool poisoned);
// A food without a look adds a line to `warnings`.
void ParseFoodFile(const std::string& text, const std::string& name, std::vector<FoodSpec>& good,
                   std::vector<FoodSpec>& bad, std::vector<std::string>* warnings = nullptr);
SceneSpec ParseSceneFile(const std::string& text, const std::string& name);

}  // namespace chowline::content
