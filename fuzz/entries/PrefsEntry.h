#pragma once
// Fuzz target "prefs": the text of the preferences file, read by engine::Prefs::Parse.
#include <string_view>
#include <vector>

#include "fuzz/entries/FuzzTarget.h"

namespace chowline::fuzz {

// Value: the keys and their 32-bit integers. Refused: nullopt with a reason. Parse documents no
// exception, so none is caught.
FuzzOutcome FuzzPrefs(std::string_view text);

std::vector<GeneratedInput> OversizedPrefs();

}  // namespace chowline::fuzz
