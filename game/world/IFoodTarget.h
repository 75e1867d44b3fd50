#pragma once
// Where a caught food item goes: the game session implements it and passes the item on to the head.
namespace chowline {

class FoodItem;
class PoisonedFood;

class IFoodTarget {
public:
    virtual ~IFoodTarget() = default;
    // Good food: the head may add the item's weight.
    virtual void AddWeight(FoodItem& item) = 0;
    // Poisoned food: the head recoils and starts its poison countdown.
    virtual void AddPoison(PoisonedFood& item) = 0;
};

}  // namespace chowline
