#pragma once
// Fuzz target "settings_file": the bytes of the settings file, read as GameSettings::Load reads them
// (the binary string record, then the JSON of the switches).
#include <string_view>
#include <vector>

#include "fuzz/entries/FuzzTarget.h"

namespace chowline::fuzz {

// Value: the record and the switches read. Refused: engine::serial::FormatError from the record on
// its own, and chowline::SettingsFileError from the whole file.
FuzzOutcome FuzzSettingsFile(std::string_view bytes);

std::vector<GeneratedInput> OversizedSettingsFiles();

}  // namespace chowline::fuzz
