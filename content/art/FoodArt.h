#pragma once
// The looks of food templates, built from primitives: an apple, a holed cheese, a stacked burger and a
// carrot by name (any other good food in its authored shape and colour); poisoned food (a toadstool,
// a bottle, or any other) wears a skull and crossbones, so it reads as poison at a glance.
#include "content/ContentData.h"
#include "engine/core/GameObject.h"

namespace chowline::content {

// Adds the parts, the collision volume and the bite's particle feedback to a food template's root.
void BuildFoodLooks(engine::GameObject& root, const FoodSpec& food);

}  // namespace chowline::content
