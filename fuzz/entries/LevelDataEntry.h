#pragma once
// Fuzz target "level_data": the text of a level file, read by LoadLevelSettingsFromText.
#include <string_view>
#include <vector>

#include "fuzz/entries/FuzzTarget.h"

namespace chowline::fuzz {

// Value: a non-empty array of playable levels. Refused: chowline::LevelDataError naming the file.
FuzzOutcome FuzzLevelData(std::string_view text);

std::vector<GeneratedInput> OversizedLevelData();

}  // namespace chowline::fuzz
