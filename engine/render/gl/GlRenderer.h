#pragma once
// Draws a scene on a window backend's surface (the SDL window, the browser's canvas): the 3D meshes
// through the main camera, the particle bursts, then the user interface of every canvas on top. Call
// Render from the engine's render hook; the platform presents the frame in EndFrame.
//
//   engine::SdlPlatform platform(options);
//   engine::GlRenderer renderer(platform);
//   engine::Engine engine(platform);
//   engine.SetRenderHook([&] { renderer.Render(engine.scene()); });
//
// The renderer uses the platform's GL context: destroy it before the platform.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/platform/PngFile.h"

namespace engine {

class Scene;
class RenderSurface;

struct GlRendererOptions {
    // The labels' font; empty: a bold sans-serif that fontconfig finds.
    std::filesystem::path fontFile;
    // Where the linked shader programs are kept between runs (gl::ProgramBinaries); empty: compiled
    // from source every time.
    std::filesystem::path programCache;
    glm::vec4 clearColor{0.55f, 0.78f, 0.93f, 1.f};
    glm::vec3 lightDirection{-0.35f, -1.f, 0.55f};  // the way the light travels, in world space
    float ambient = 0.42f;
    glm::vec4 sliderTrack{0.08f, 0.08f, 0.12f, 0.55f};
    glm::vec4 sliderFill{1.f, 0.76f, 0.18f, 1.f};
    float particleSpeed = 3.f;    // world units per second
    float particleSize = 0.2f;    // world units
    float particleGravity = 6.f;  // world units per second squared
};

class GlRenderer {
public:
    // Throws std::runtime_error when a shader does not build or no font can be opened.
    explicit GlRenderer(RenderSurface& surface, GlRendererOptions options = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(const Scene& scene);

    // The picture drawn since the last present (call after Render, before the platform's EndFrame),
    // at the window's drawable resolution, bottom row first.
    RgbaImage ReadPixels() const;
    // Writes ReadPixels() as a PNG; false (and an error line naming the file) when it cannot.
    bool Screenshot(const std::filesystem::path& path) const;
    // Takes a screenshot at the end of the next Render.
    void RequestScreenshot(std::filesystem::path path);

    struct Stats {
        int meshes = 0;        // mesh renderers drawn
        int culledMeshes = 0;  // mesh renderers outside the view, not drawn
        int particles = 0;
        int uiShapes = 0;
        int labels = 0;
        size_t cachedTexts = 0;
        int drawCalls = 0;  // GL draw calls of the frame, every pass
        int triangles = 0;
    };
    const Stats& LastFrame() const;

    // Every frame's draw calls and triangles so far; logged in one line when the renderer goes
    // ("Renderer: N frames; draw calls a frame: median M, max X; triangles a frame: mean T, max Y").
    struct FrameTally {
        std::uint64_t frames = 0;
        std::array<std::uint64_t, 513>
            drawCalls{};  // frames by their draw calls (the last: that many or more)
        int maxDrawCalls = 0;
        std::uint64_t triangles = 0;  // over all frames
        int maxTriangles = 0;
        double issueMilliseconds = 0.;  // over all frames: Render() from start to end (the draws issued)
        void Add(const Stats& frame);
        int MedianDrawCalls() const;
    };
    const FrameTally& Tally() const;
    const std::filesystem::path& FontFile() const;
    // Shader programs this renderer loaded from GlRendererOptions::programCache instead of compiling.
    int ProgramsLoaded() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
