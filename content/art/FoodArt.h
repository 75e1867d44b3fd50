#pragma once
// The looks of food templates, built from primitives: the parts food.json declares for a food, or,
// for a food without them, its plain shape and colour (poisoned food then wears a skull and
// crossbones, so it reads as poison at a glance). Poisoned food always gets a warning sign above it.
#include "content/ContentData.h"
#include "engine/core/GameObject.h"

namespace chowline::content {

// Adds the parts, the collision volume and the bite's particle feedback to a food template's root.
void BuildFoodLooks(engine::GameObject& root, const FoodSpec& food);

}  // namespace chowline::content
