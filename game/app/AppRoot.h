#pragma once
// The scene component on which the game's frame routines run. The scene carries one, as a child
// of the entry's scene object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace chowline {

class AppRoot : public engine::Component {
public:
    // The scene's AppRoot. A missing or destroyed cache is looked up again in the current scene
    // (active objects only); throws std::runtime_error when the scene has none.
    static AppRoot& Instance();

private:
    static engine::Ref<AppRoot> _instance;
};

}  // namespace chowline
