#pragma once
// Levels of detail of the round shapes (sphere, cylinder, cone): how many segments go around them,
// chosen by how large they show on screen. A regular polygon of n sides inscribed in a circle of
// radius r falls short of it by r (1 - cos(pi / n)) in the middle of each side; a level is good
// enough when that gap stays within a tolerance in pixels, so a small ball far down the belt is drawn
// with a few dozen triangles and the head in close-up with the full detail.
#include <array>

#include "engine/render/Mesh.h"

namespace engine {

// Whether a kind has levels of detail (boxes and planes have one shape).
constexpr bool IsRound(MeshKind kind) {
    return kind == MeshKind::Sphere || kind == MeshKind::Cylinder || kind == MeshKind::Cone;
}

// Segments around, fewest first; the last is the full detail, used for anything larger.
inline constexpr std::array<int, 4> DetailSegments{6, 12, 20, 32};

// The index into DetailSegments of the fewest segments whose outline strays at most
// `tolerancePixels` from a true circle of `radiusPixels` on screen.
int DetailLevel(float radiusPixels, float tolerancePixels);

}  // namespace engine
