/*
 * Turns a scene into one frame of GL draws: black bars and background, then meshes and particle
 * sprites through the main camera, then the user interface over them. The passes, text cache and
 * program store live in one private struct, and each frame's counts go into stats that Render
 * resets at its start and adds to a running tally near its end. A requested screenshot waits there
 * too and is taken as Render's last step, while the picture can still be read. The GL context must
 * be current from construction on.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/RenderSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/FontLocator.h"
#include "engine/render/gl/GlHandles.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/ParticlePass.h"
#include "engine/render/gl/ProgramBinaries.h"
#include "engine/render/gl/ScenePass.h"
#include "engine/render/gl/TextCache.h"
#include "engine/render/gl/UiPass.h"

namespace engine {
namespace {

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

// Members are built in declaration order, whatever the initializer list says. The later ones read
// the options member because the constructor's argument has been moved from by then, and the text
// cache comes before the UI pass that is handed it.
struct GlRenderer::Impl {
    Impl(RenderSurface& p, GlRendererOptions o)
        : started(std::chrono::steady_clock::now()),
          platform(p),
          options(std::move(o)),
          binaries(options.programCache),
          text(options.fontFile.empty() ? gl::FindLabelFont() : options.fontFile),
          scene(p.IsGles()),
          ui(p.IsGles(), text) {}

    std::chrono::steady_clock::time_point started;  // first, so that it is taken before the rest is made
    RenderSurface& platform;
    GlRendererOptions options;
    gl::ProgramBinaries binaries;  // before the passes: their programs go through it
    gl::TextCache text;
    gl::ScenePass scene;
    gl::ParticlePass particles;
    gl::UiPass ui;
    // The screenshot asked for, taken at the end of the next frame. Held as the call that takes it,
    // so a build that never asks for one (the browser's) carries no PNG writer.
    std::function<void()> screenshot;
    Stats stats;
    FrameTally tally;
};

// The array has 513 slots, so a frame with 600 draw calls is counted in slot 512, while
// maxDrawCalls still records 600. The clamp keeps the index within the array.
void GlRenderer::FrameTally::Add(const Stats& frame) {
    ++frames;
    ++drawCalls[static_cast<size_t>(std::clamp(frame.drawCalls, 0, static_cast<int>(drawCalls.size()) - 1))];
    maxDrawCalls = std::max(maxDrawCalls, frame.drawCalls);
    triangles += static_cast<std::uint64_t>(std::max(frame.triangles, 0));
    maxTriangles = std::max(maxTriangles, frame.triangles);
}

// Walks the histogram upwards until at least half the frames are covered, which gives the lower
// median: with two frames at 10 calls and two at 20, seen reaches 2 at n = 10, 2 * 2 >= 4 holds
// and the result is 10. With no frames the first test already holds and gives 0. A median in the
// last slot reads as 512, even if the real figure is higher.
int GlRenderer::FrameTally::MedianDrawCalls() const {
    std::uint64_t seen = 0;
    for (size_t n = 0; n < drawCalls.size(); ++n) {
        seen += drawCalls[n];
        if (2 * seen >= frames) return static_cast<int>(n);
    }
    return 0;
}

GlRenderer::GlRenderer(RenderSurface& platform, GlRendererOptions options)
    : _impl(std::make_unique<Impl>(platform, std::move(options))) {
    gl::ReleaseShaderCompiler(platform.IsGles());  // every pass has made its programs
    const gl::ProgramBinaries& binaries = _impl->binaries;
    Log::Info("Renderer: {} on {}, labels in {}, set up in {:.1f} ms ({})",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), _impl->text.fontFile().string(),
              Milliseconds(_impl->started),
              !binaries.available() ? std::string("shaders compiled")
                                    : fmt::format("shader programs: {} loaded, {} compiled and kept",
                                                  binaries.loaded(), binaries.saved()));
}

GlRenderer::~GlRenderer() {
    const FrameTally& t = _impl->tally;
    // Without a frame there is nothing to report, and the averages below would divide by zero. The
    // mean triangle count is an integer division, so it drops the fraction.
    if (t.frames > 0)
        Log::Info(
            "Renderer: {} frames; draw calls a frame: median {}, max {}; triangles a frame: mean {}, max {}; "
            "issuing the draws: mean {:.3f} ms a frame",
            t.frames, t.MedianDrawCalls(), t.maxDrawCalls, t.triangles / t.frames, t.maxTriangles,
            t.issueMilliseconds / static_cast<double>(t.frames));
}

void GlRenderer::Render(const Scene& scene) {
    Impl& m = *_impl;
    const auto started = std::chrono::steady_clock::now();
    glm::ivec2 drawable = m.platform.DrawableSize();
    PixelRect view = m.platform.Viewport();
    const glm::vec4& clear = m.options.clearColor;

    // Black bars where the window's shape differs from the screen's, then the screen itself.
    glDisable(GL_SCISSOR_TEST);
    // For a 1000 x 800 drawable with a 1000 x 500 view at y = 150, the height test holds and the
    // whole window goes black first. The scissor must be off here, since it would confine the
    // clear to the previous rectangle.
    if (view.x > 0.f || view.y > 0.f || view.width < static_cast<float>(drawable.x) ||
        view.height < static_cast<float>(drawable.y)) {
        glViewport(0, 0, drawable.x, drawable.y);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    auto vx = static_cast<GLint>(view.x), vy = static_cast<GLint>(view.y);
    auto vw = static_cast<GLsizei>(view.width), vh = static_cast<GLsizei>(view.height);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor, so this is what keeps the background
    // colour out of the bars.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    // glClear leaves the depth buffer untouched while depth writes are off, so they are switched
    // on whatever state the last frame left.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Starting from zero leaves the mesh and particle counts at 0 when the scene has no main
    // camera; the user interface is drawn all the same.
    m.stats = {};
    if (const Camera* camera = Camera::main(scene)) {
        const gl::Lighting lighting{m.options.lightDirection, m.options.ambient};
        auto meshes = m.scene.Draw(scene, *camera, lighting, view.height);
        m.stats.meshes = meshes.meshes;
        m.stats.culledMeshes = meshes.culled;
        m.stats.drawCalls += meshes.drawCalls;
        m.stats.triangles += meshes.triangles;
        // Sprites come after the meshes because they blend over the picture and are hidden by
        // nearer meshes. The braces fill ParticleStyle by position: speed, size, gravity.
        const auto& sprites = m.particles.Gather(
            scene, {m.options.particleSpeed, m.options.particleSize, m.options.particleGravity});
        m.stats.particles = static_cast<int>(sprites.size());
        m.stats.drawCalls += m.scene.DrawSprites(sprites, *camera, lighting);
        // Each sprite is a square of two triangles, so 50 particles add 100.
        m.stats.triangles += 2 * m.stats.particles;
    }
    gl::UiStyle style{m.options.sliderTrack, m.options.sliderFill};
    auto counts = m.ui.Draw(scene, glm::vec2(m.platform.ScreenSize()), m.platform.DrawableScale(), style);
    m.stats.uiShapes = counts.shapes;
    m.stats.labels = counts.labels;
    m.stats.drawCalls += counts.drawCalls;
    m.stats.triangles += 2 * counts.shapes;
    m.text.EndFrame();
    m.stats.cachedTexts = m.text.size();
    // The first frame is where the driver compiles the shader variants it meets: worth a line.
    if (m.tally.frames == 0)
        Log::Info("Renderer: first frame's draws issued in {:.1f} ms", Milliseconds(started));
    // Must follow the first-frame test above, because Add raises the frame count that it checks.
    m.tally.Add(m.stats);
    m.tally.issueMilliseconds += Milliseconds(started);
    glDisable(GL_SCISSOR_TEST);

    // The request is cleared before it runs, so it fires once. Running it after the timing keeps
    // PNG writing out of the mean issue time.
    if (m.screenshot) std::exchange(m.screenshot, nullptr)();
}

RgbaImage GlRenderer::ReadPixels() const {
    PixelRect view = _impl->platform.Viewport();
    RgbaImage image{static_cast<int>(view.width), static_cast<int>(view.height), {}};
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    // Rows are written without padding, to match the buffer of width * height * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(view.x), static_cast<GLint>(view.y), image.width, image.height, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window is opaque
    return image;
}

bool GlRenderer::Screenshot(const std::filesystem::path& path) const {
    try {
        SavePng(ReadPixels(), path);
        Log::Info("Screenshot written to {}", path.string());
        return true;
    } catch (const std::exception& e) {
        Log::Error("Screenshot failed: {}", e.what());
        return false;
    }
}

// Only one request is held: a second one before the next Render replaces the first. The stored
// call drops Screenshot's result, so a failure shows only in the log.
void GlRenderer::RequestScreenshot(std::filesystem::path path) {
    _impl->screenshot = [this, path = std::move(path)] { Screenshot(path); };
}

// The reference is to the live stats, which the next Render overwrites; copy them to compare
// frames.
const GlRenderer::Stats& GlRenderer::LastFrame() const {
    return _impl->stats;
}
const GlRenderer::FrameTally& GlRenderer::Tally() const {
    return _impl->tally;
}
const std::filesystem::path& GlRenderer::FontFile() const {
    return _impl->text.fontFile();
}

int GlRenderer::ProgramsLoaded() const {
    return _impl->binaries.loaded();
}

}  // namespace engine
