#pragma once
// The content as the browser's page carries it: what ContentData::Load reads from the data files
// (levels, food, scene, the fingerprint and the warnings), read and checked when the page is built
// (app/web/PackContent.cpp) and packed in engine/serial's binary form. The page then reads this
// one file and carries none of the data files' readers.
#include <string>
#include <string_view>

#include "content/ContentData.h"

namespace chowline::content {

inline constexpr const char* ContentPackFile = "content.pack";

std::string PackContent(const ContentData& data);

// The content packed by PackContent of this same build. Anything else (another build's pack, a
// damaged file) is refused with a ContentError naming `file` and what was wrong.
ContentData UnpackContent(std::string_view bytes, const std::string& file);

}  // namespace chowline::content
