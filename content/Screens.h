#pragma once
// The screen templates: loading, main menu and the game screen with its six in-game panels
// (start-up, play, bonus taps, result, end, pause menu), laid out in design units that follow the
// screen they are shown on.
#include <memory>
#include <vector>

#include "content/ContentData.h"
#include "engine/core/Prefab.h"

namespace chowline::content {

// The card that asks to turn a phone held sideways upright, over everything else under `canvas`
// (make it after the screens' root so it draws on top).
void BuildTurnUprightCard(engine::GameObject& canvas);

std::vector<std::unique_ptr<engine::Prefab>> BuildScreenTemplates(engine::Scene& assets,
                                                                  const ContentData& data);

}  // namespace chowline::content
