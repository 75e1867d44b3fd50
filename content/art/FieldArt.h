#pragma once
// The looks of the playing field: a lawn with trees and hills behind, and the conveyor belt with
// its striped, scrolling band, rails, rollers, legs and the hatch the food comes out of.
#include "content/ContentData.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace chowline::content {

// The floor and the scenery around the belt, under `field`.
void BuildFieldLooks(engine::GameObject& field, const SceneSpec& scene);

// The belt's parts under `conveyor` (at the belt's centre); returns the band whose texture scrolls.
engine::MeshRenderer& BuildBeltLooks(engine::GameObject& conveyor, const SceneSpec& scene);

}  // namespace chowline::content
