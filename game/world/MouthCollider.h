#pragma once
// The head's mouth. Sits beside a trigger collider; a food item whose collider starts touching it
// is eaten. Contacts with anything that is not food are ignored.
#include "engine/core/Component.h"

namespace chowline {

class MouthCollider : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace chowline
