#pragma once
// A headless engine stepping a fixed 1/60 s clock, with one object to tween.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace tw = engine::tween;

class TweenFixture : public ::testing::Test {
protected:
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    engine::GameObject& object = engine.scene().CreateObject("mover");
    engine::Transform& mover = object.transform();

    long frame() { return engine.clock().frameCount(); }
};

// A component holding a value that getter/setter tweens animate, like a label's alpha.
struct Fader : engine::Component {
    float alpha = 1.f;
};
