#pragma once
// Fuzz target "content_pack": the browser's packed content, read by content::UnpackContent.
#include <string_view>
#include <vector>

#include "fuzz/entries/FuzzTarget.h"

namespace chowline::fuzz {

// Value: packed again, it gives exactly the input's bytes (the reader takes nothing the writer
// cannot have written). Refused: content::ContentError naming the file, one short line.
FuzzOutcome FuzzContentPack(std::string_view bytes);
std::vector<GeneratedInput> OversizedContentPacks();

}  // namespace chowline::fuzz
