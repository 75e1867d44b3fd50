#pragma once
// A real window, engine and renderer on the test display. Frame() runs one engine frame and keeps
// the picture it drew (read back before it is presented).
#include <gtest/gtest.h>

#include <memory>

#include "TestDisplay.h"
#include "engine/core/Engine.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "support/TempDir.h"

namespace window_test {

class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() {
        options.dataDir = dir.path();
        options.fps = 0;  // as fast as it goes: tests wait for nothing
        options.vsync = false;
        options.audio = false;
    }
    // Tests adjust the options before SetUp opens the window (in their own SetUp, first).
    engine::SdlPlatformOptions options;
    TempDir dir;

    void SetUp() override {
        TestDisplay::Ensure();
        platform = std::make_unique<engine::SdlPlatform>(options);
        engine = std::make_unique<engine::Engine>(*platform, 1);
        renderer = std::make_unique<engine::GlRenderer>(*platform);
        engine->SetRenderHook([this] {
            renderer->Render(engine->scene());
            frame = renderer->ReadPixels();
        });
    }
    void TearDown() override {
        PinLoadedLibraries();
        renderer.reset();  // before the platform: it draws with the platform's context
        engine.reset();
        platform.reset();
    }

    const engine::RgbaImage& Frame() {
        engine->Frame();
        return frame;
    }
    engine::Scene& scene() { return engine->scene(); }

    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::GlRenderer> renderer;
    engine::RgbaImage frame;
};

// The clear colour the renderer fills the screen with by default, in bytes.
inline glm::ivec3 Background() {
    engine::GlRendererOptions defaults;
    return glm::ivec3(glm::round(glm::vec3(defaults.clearColor) * 255.f));
}

inline glm::ivec3 Rgb(glm::u8vec4 p) {
    return glm::ivec3(p.r, p.g, p.b);
}

// Every channel within `tolerance` of `expected`.
inline bool Near(glm::u8vec4 pixel, glm::ivec3 expected, int tolerance = 3) {
    glm::ivec3 d = glm::abs(Rgb(pixel) - expected);
    return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
}

}  // namespace window_test
