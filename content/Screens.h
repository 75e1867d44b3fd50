#pragma once
// The screen templates: loading, main menu and the game screen with its six in-game panels
// (start-up, play, bonus taps, result, end, pause menu), laid out for the device's screen.
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "content/ContentData.h"
#include "engine/core/Prefab.h"

namespace chowline::content {

std::vector<std::unique_ptr<engine::Prefab>> BuildScreenTemplates(engine::Scene& assets,
                                                                  const ContentData& data,
                                                                  glm::ivec2 screenSize);

}  // namespace chowline::content
