/*
 * Turns a trigger contact into an Eat call when the touching collider's object carries food.
 */
#include "game/world/MouthCollider.h"

#include "engine/physics/Collider.h"
#include "game/world/FoodItem.h"

namespace chowline {

void MouthCollider::OnTriggerEnter(engine::Collider& other) {
    if (auto* food = other.GetComponent<FoodItem>()) food->Eat();
}

}  // namespace chowline
