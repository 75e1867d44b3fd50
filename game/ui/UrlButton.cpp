/*
 * Hands the button's stored address unchanged to the platform on each call.
 */
#include "game/ui/UrlButton.h"

#include "engine/core/Engine.h"

namespace chowline {

UrlButton::~UrlButton() = default;

void UrlButton::OpenURL() {
    engine::Engine::Get().platform().OpenUrl(_url);
}

}  // namespace chowline
