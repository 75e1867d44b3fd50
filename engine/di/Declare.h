#pragma once
// What a class declares once, beside itself, for the container (C++ has no reflection):
//
//   class Game : public IFoodTarget {
//   public:
//       using Interfaces = engine::di::Interfaces<IFoodTarget>;
//       using Inject = engine::di::Ctor<FoodFactory&, HeadView&, const LevelSettingsArray&>;
//       Game(FoodFactory&, HeadView&, const LevelSettingsArray&);
//   };
//
// `Interfaces` lists the interfaces offered by a binding "as its own type and interfaces" (a derived
// class inherits its base's list unless it declares its own). `Inject` lists the constructor
// arguments, references to bound objects; without it the class is built by its default constructor.
namespace engine::di {

template <class... I>
struct Interfaces {};

template <class... A>
struct Ctor {};

}  // namespace engine::di
