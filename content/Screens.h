#pragma once
// The screen templates: loading, main menu and the game screen with its six in-game panels
// (start-up, play, bonus taps, result, end, pause menu), laid out in design units that follow the
// screen they are shown on.
#include <memory>
#include <vector>

#include "content/ContentData.h"
#include "engine/core/Prefab.h"

namespace chowline::content {

std::vector<std::unique_ptr<engine::Prefab>> BuildScreenTemplates(engine::Scene& assets,
                                                                  const ContentData& data);

}  // namespace chowline::content
