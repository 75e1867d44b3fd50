#pragma once
// The 2D pass over the 3D scene: every canvas's subtree in hierarchy order (later siblings on top).
// On each active object, in this order: its image (the sprite's shape or icon, tinted, filled from
// the left by the fill amount; a button's display sprite and pressed tint), its slider (track and
// fill) and its label. Group alphas multiply down the tree; a z rotation of an object turns it and
// its children about its rect's pivot.
#include <glm/glm.hpp>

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
    // `textOutline`: for a text, its outline's width in texels of `texture`.
    void DrawShape(const UiShape& shape, const glm::vec4& color, float clipMaxX, const glm::mat3& xform,
                   GLuint texture = 0, float textOutline = 0.f);
    // The label's text at the largest size up to `pixelSize` that fits `room` (layout pixels, with
    // `outline` on each side), lines broken only where the text breaks them.
    const TextCache::Image* Fitted(const ui::Label& label, int pixelSize, const TextCache::Image* text,
                                   glm::vec2 room, float outline);
    const ui::Button* ButtonFor(const ui::Image& image) const;

    TextCache& _text;
    Program _program;
    GLint _uQuad, _uXform, _uScreen, _uKind, _uColor, _uAB, _uC, _uParams, _uOutline, _uTexture;
    VertexArray _vao;
    Buffer _corners;
    const UiStyle* _style = nullptr;
    float _scale = 1.f;
    Counts _counts;
    std::vector<UiShape> _shapes;                                          // reused for every image
    std::vector<std::pair<const ui::Image*, const ui::Button*>> _targets;  // images buttons draw on
    std::set<std::string, std::less<>> _unknownIcons;                      // each reported once
};

}  // namespace engine::gl
