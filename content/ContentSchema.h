#pragma once
// The declared fields of food.json and scene.json (levels.json's are LevelRecordSchema()), and the
// data files' reference written from them: docs/CONTENT.md is this text, and a test keeps it so.
#include <map>
#include <string>
#include <vector>

#include "content/ContentData.h"
#include "game/settings/RecordSchema.h"

namespace chowline::content {

// What food.json holds: the good food and the poisoned food.
struct FoodFile {
    std::vector<FoodSpec> good, bad;
    // Named groups of look parts that several foods share (a skull badge), by name.
    std::map<std::string, std::vector<LookPart>> details;
};

// The most parts one food's look may have, details included.
inline constexpr std::size_t MaxLookParts = 400;

const RecordSchema<FoodFile>& FoodFileSchema();
const RecordSchema<SceneSpec>& SceneFileSchema();

// The whole reference of the data files, in Markdown.
std::string ContentReference();

}  // namespace chowline::content
