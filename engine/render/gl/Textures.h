#pragma once
// The textures materials name, made in code: "white" (also what an empty name draws with) and
// "stripes", the belt's bands, which repeat so a scrolling offset moves them.
#include <string_view>

#include "engine/render/gl/GlHandles.h"

namespace engine::gl {

Texture MakeWhiteTexture();
// Two bands across v per repeat: full white over v in [0, 0.5), grey over [0.5, 1), soft edges.
Texture MakeStripesTexture();

}  // namespace engine::gl
