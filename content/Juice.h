#pragma once
// The game's feedback on top of the screens: the play panel's weight popups, bar punch, stage
// flash and poison hint, and the result panel's count-up, burst and medal pop. Each builder adds
// its own objects and components to a panel the screens have built.
#include <array>

#include "content/ContentData.h"
#include "content/art/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace chowline::content {

// `bar` is the weight bar's box; `startupHint` the start-up hint the poison hint waits for.
void AddPlayJuice(engine::GameObject& panel, const UiKit& kit, const ContentData& data,
                  engine::GameObject& bar, engine::GameObject& startupHint);

// `result` is the result line, `medals` the result state's three pictures.
void AddResultJuice(engine::GameObject& panel, const UiKit& kit, engine::ui::Label& result,
                    const std::array<engine::Ref<engine::ui::Image>, 3>& medals);

}  // namespace chowline::content
