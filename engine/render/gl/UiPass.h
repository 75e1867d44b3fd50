#pragma once
// The 2D pass over the 3D scene: every canvas's subtree in hierarchy order (later siblings on top).
// On each active object, in this order: its image (the sprite's shape or icon, tinted, filled from
// the left by the fill amount; a button's display sprite and pressed tint), its slider (track and
// fill) and its label. Group alphas multiply down the tree; a z rotation of an object turns it and
// its children about its rect's pivot.
//
// The shapes are gathered in that order, then drawn as instances of one quad: one draw call for each
// run of shapes that needs no texture or the same one (a label's picture), so a screen costs about one
// draw call per label.
#include <glm/glm.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/render/gl/GlHandles.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/TextCache.h"
#include "engine/render/gl/UiShapes.h"

namespace engine {
class Scene;
class GameObject;
namespace ui {
class Button;
class Image;
class Label;
class RectTransform;
class Slider;
}  // namespace ui
}  // namespace engine

namespace engine::gl {

struct UiStyle {
    glm::vec4 sliderTrack{0.08f, 0.08f, 0.12f, 0.55f};  // drawn when the slider's object has no image
    glm::vec4 sliderFill{1.f, 0.76f, 0.18f, 1.f};
    float pressedTint = 0.78f;  // a pressed button's colour is multiplied by this
};

class UiPass {
public:
    UiPass(bool gles, TextCache& text);

    struct Counts {
        int shapes = 0;
        int labels = 0;
        int drawCalls = 0;
    };
    // `screen` is the logical screen size; `drawableScale` the drawable pixels per logical pixel.
    Counts Draw(const Scene& scene, glm::vec2 screen, float drawableScale, const UiStyle& style);

private:
    void DrawTree(const GameObject& go, const glm::mat3& xform, float alpha, bool canvasRoot);
    void DrawImage(const ui::Image& image, const ui::RectTransform& rect, const glm::mat3& xform,
                   float alpha);
    void DrawSlider(const ui::Slider& slider, const ui::RectTransform& rect, const glm::mat3& xform,
                    float alpha);
    void DrawLabel(const ui::Label& label, const ui::RectTransform& rect, const glm::mat3& xform,
                   float alpha);
    void DrawShape(const UiShape& shape, const glm::vec4& color, float clipMaxX, const glm::mat3& xform,
                   GLuint texture = 0);
    // The label's text at the largest size up to `pixelSize` that fits `room` (layout pixels, with
    // `outline` on each side), lines broken only where the text breaks them.
    const TextCache::Image* Fitted(const ui::Label& label, int pixelSize, glm::vec2 room, float outline);
    const ui::Button* ButtonFor(const ui::Image& image) const;
    void Submit(glm::vec2 screen);

    // One shape for the shaders, laid out as the GPU reads it.
    struct Instance {
        glm::vec4 quad;  // the quad to cover in local pixels: min corner, size
        glm::mat3 xform;
        glm::vec4 color;
        glm::vec4 ab;      // the shape's a and b
        glm::vec4 cKind;   // the shape's c, its kind
        glm::vec4 params;  // corner radius or half line width, outline width, clip x, pixel size
    };
    // Shapes drawn together: instances [first, first + count), with one texture (0: none needed).
    struct Run {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        GLuint texture = 0;
    };

    TextCache& _text;
    Program _program;
    GLint _uScreen, _uTexture;
    VertexArray _vao;
    Buffer _corners, _instanceBuffer;
    std::vector<Instance> _instances;  // this frame's shapes, in drawing order
    std::vector<Run> _runs;
    const UiStyle* _style = nullptr;
    float _scale = 1.f;
    Counts _counts;
    std::vector<UiShape> _shapes;                                          // reused for every image
    std::vector<std::pair<const ui::Image*, const ui::Button*>> _targets;  // images buttons draw on
    std::set<std::string, std::less<>> _unknownIcons;                      // each reported once
};

}  // namespace engine::gl
