#pragma once
// Fuzz target "replay": the text of a --replay file, read by tools::ParseReplay.
#include <string_view>
#include <vector>

#include "fuzz/entries/FuzzTarget.h"

namespace chowline::fuzz {

// Value: a header naming a known device, frames with finite durations of 0 or more and, when an
// end line is there, its frame count equal to the frames read. Refused: tools::ReplayError naming
// the file, one printable line of bounded length.
FuzzOutcome FuzzReplay(std::string_view text);
std::vector<GeneratedInput> OversizedReplays();

}  // namespace chowline::fuzz
