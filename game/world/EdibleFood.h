#pragma once
// Good food: when caught, the head may add its weight.
#include "game/world/FoodItem.h"
#include "game/world/IFoodTarget.h"

namespace chowline {

class EdibleFood : public FoodItem {
public:
    void AcceptTarget(IFoodTarget& target) override { target.AddWeight(*this); }
};

}  // namespace chowline
