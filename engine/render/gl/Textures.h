#pragma once
// The textures materials name, made in code: "stripes", the belt's bands, which repeat so a
// scrolling offset moves them. "white" (also what an empty name draws with) needs no texture: the
// mesh shader leaves the colour as it is.
#include "engine/render/gl/GlHandles.h"

namespace engine::gl {

// Two bands across v per repeat: full white over v in [0, 0.5), grey over [0.5, 1), soft edges.
Texture MakeStripesTexture();

}  // namespace engine::gl
