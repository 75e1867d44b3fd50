#pragma once
// Poisoned food: when caught, the head recoils and starts a poison countdown of AffectTime seconds.
#include "game/world/FoodItem.h"
#include "game/world/IFoodTarget.h"

namespace chowline {

class PoisonedFood : public FoodItem {
public:
    // Authored: the length of the poison countdown, in seconds.
    float AffectTime() const { return _affectTime; }
    void SetAffectTime(float seconds) { _affectTime = seconds; }

    void AcceptTarget(IFoodTarget& target) override { target.AddPoison(*this); }

private:
    float _affectTime = 5.f;
};

}  // namespace chowline
