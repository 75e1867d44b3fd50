#pragma once
// The looks of food templates: good food in its own colour and shape, poisoned food in a sickly
// colour with a skull-white cross and toxic bubbles, so it reads as poison at a glance.
#include "content/ContentData.h"
#include "engine/core/GameObject.h"

namespace chowline::content {

// Adds the mesh, the collision volume and the bite's particle feedback to a food template's root.
void BuildFoodLooks(engine::GameObject& root, const FoodSpec& food);

}  // namespace chowline::content
