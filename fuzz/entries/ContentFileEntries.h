#pragma once
// Fuzz targets "food_data" and "scene_data": the text of food.json and scene.json, read by
// ParseFoodFile and ParseSceneFile.
#include <string_view>
#include <vector>

#include "fuzz/entries/FuzzTarget.h"

namespace chowline::fuzz {

// Value: both lists non-empty, names unique and short, every number within its declared range.
// Refused: content::ContentError naming the file, one line of bounded length.
FuzzOutcome FuzzFoodData(std::string_view text);
std::vector<GeneratedInput> OversizedFoodData();

// Value: at least two spawn points, openable links, texts within their cap, timings in range.
// Refused: as for food.
FuzzOutcome FuzzSceneData(std::string_view text);
std::vector<GeneratedInput> OversizedSceneData();

}  // namespace chowline::fuzz
