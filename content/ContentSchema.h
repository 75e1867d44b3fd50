#pragma once
// The declared fields of food.json and scene.json (levels.json's are LevelRecordSchema()), and the
// data files' reference written from them: docs/CONTENT.md is this text, and a test keeps it so.
#include <string>
#include <vector>

#include "content/ContentData.h"
#include "game/settings/RecordSchema.h"

namespace chowline::content {

// What food.json holds: the good food and the poisoned food.
struct FoodFile {
    std::vector<FoodSpec> good, bad;
};

const RecordSchema<FoodFile>& FoodFileSchema();
const RecordSchema<SceneSpec>& SceneFileSchema();

// The whole reference of the data files, in Markdown.
std::string ContentReference();

}  // namespace chowline::content
