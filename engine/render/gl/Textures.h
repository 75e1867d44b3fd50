#pragma once
// The textures materials name, made in code: "stripes", the belt's bands, which repeat so a
// scrolling offset moves them. "white" (also what an empty name draws with) needs no texture: the
// mesh shader leaves the colour as it is. Also the particles' soft round dot.
#include "engine/render/gl/GlHandles.h"

namespace engine::gl {

// Two bands across v per repeat: full white over v in [0, 0.5), grey over [0.5, 1), soft edges.
Texture MakeStripesTexture();

// White, opaque in the middle and fading to nothing at the edge of the inscribed circle: at a
// point c in -1..1 across the square, alpha 1 - smoothstep(0.55, 1, |c|). Clamped at its edges.
Texture MakeSoftDotTexture();

}  // namespace engine::gl
