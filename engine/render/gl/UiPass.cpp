/*
 * Draws the UI canvases of a scene as signed-distance shapes and text quads, all instances of one
 * unit quad. Draw finds the canvases and walks their trees, and the image, slider and label steps
 * turn components into shapes that DrawShape appends to one instance list. That list is split into
 * runs, stretches of consecutive instances that can share one texture, and Submit uploads it once
 * and issues one draw call per run. Nothing is depth tested, so list order is paint order and the
 * walk decides what covers what. Positions are in screen pixels with y up, while text is
 * rasterised in drawable pixels, which are `_scale` times finer.
 */
#include "engine/render/gl/UiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/TextCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::gl {
namespace {

// Every shape is an instance of the unit quad; its placement, transform and what it draws come per
// instance (UiPass::Instance).
const char* VertexShader = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aQuad;   // the quad in local pixels: min corner, size
layout(location = 2) in mat3 aXform;  // local pixels to screen pixels
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aAB;
layout(location = 7) in vec4 aCKind;  // c in xy, the shape kind in z
layout(location = 8) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vAB;
flat out vec3 vCKind;
flat out vec4 vParams;
void main() {
    vLocal = aQuad.xy + aCorner * aQuad.zw;
    vUv = vec2(aCorner.x, 1.0 - aCorner.y);
    vColor = aColor;
    vAB = aAB;
    vCKind = aCKind.xyz;
    vParams = aParams;
    vec2 p = (aXform * vec3(vLocal, 1.0)).xy;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distances in local pixels, negative inside; coverage comes from the distance
// over one drawable pixel, which smooths every edge. Output is premultiplied.
const char* FragmentShader = R"(
in vec2 vLocal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vAB;
flat in vec3 vCKind;
flat in vec4 vParams;  // radius, stroke, clip x, pixel size
uniform sampler2D uTexture;
out vec4 fragColor;

float sdBox(vec2 p, vec2 b, float r) {
    r = min(r, min(b.x, b.y));
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdEllipse(vec2 p, vec2 ab) {
    ab = max(ab, vec2(1e-3));
    float k0 = length(p / ab);
    float k1 = length(p / (ab * ab));
    return k1 > 0.0 ? k0 * (k0 - 1.0) / k1 : -min(ab.x, ab.y);
}
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}

void main() {
    vec2 a = vAB.xy, b = vAB.zw, c = vCKind.xy;
    int kind = int(vCKind.z + 0.5);
    vec2 p = vLocal;
    if (kind == 5) {
        // The texture (its outline drawn into it) fills the box a +- b.
        vec2 uv = (p - (a - b)) / (2.0 * b);
        uv.y = 1.0 - uv.y;
        fragColor = texture(uTexture, uv) * vec4(vColor.rgb * vColor.a, vColor.a);
        if (fragColor.a <= 0.0) discard;
        return;
    }
    float d;
    if (kind == 0) {
        d = sdBox(p - a, b, vParams.x);
    } else if (kind == 1) {
        d = sdEllipse(p - a, b);
    } else if (kind == 2) {
        d = sdSegment(p, a, b) - vParams.x;
    } else if (kind == 3) {
        d = sdTriangle(p, a, b, c);
    } else {
        float ring = abs(length(p - a) - b.x) - vParams.x;
        d = max(ring, b.x * b.y - dot(p - a, c));
    }
    if (vParams.y > 0.0) d = abs(d) - 0.5 * vParams.y;
    d = max(d, p.x - vParams.z);
    float coverage = clamp(0.5 - d / vParams.w, 0.0, 1.0);
    if (coverage <= 0.0) discard;
    fragColor = vec4(vColor.rgb * vColor.a, vColor.a) * coverage;
}
)";

// Built by columns, as glm stores matrices, and applied right to left: the pivot goes to the
// origin, the turn happens there, and the pivot goes back. Positive angles turn counter-clockwise
// with y up: a quarter turn about (10, 10) takes (12, 10) to (10, 12).
glm::mat3 RotationAbout(glm::vec2 pivot, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    glm::mat3 toPivot(1.f, 0.f, 0.f, 0.f, 1.f, 0.f, pivot.x, pivot.y, 1.f);
    glm::mat3 back(1.f, 0.f, 0.f, 0.f, 1.f, 0.f, -pivot.x, -pivot.y, 1.f);
    glm::mat3 rotate(c, s, 0.f, -s, c, 0.f, 0.f, 0.f, 1.f);
    return toPivot * rotate * back;
}

// DrawLabel places the text by these numbers: 0 measures from the rect's lower edge, 2 from its
// upper edge, and the alignments not listed fall to the middle.
int Vertical(ui::TextAlignment a) {  // 0 bottom, 1 middle, 2 top
    switch (a) {
        case ui::TextAlignment::TopLeft:
        case ui::TextAlignment::Top:
        case ui::TextAlignment::TopRight:
            return 2;
        case ui::TextAlignment::BottomLeft:
        case ui::TextAlignment::Bottom:
        case ui::TextAlignment::BottomRight:
            return 0;
        default:
            return 1;
    }
}
int Horizontal(ui::TextAlignment a) {  // 0 left, 1 centre, 2 right
    switch (a) {
        case ui::TextAlignment::TopLeft:
        case ui::TextAlignment::Left:
        case ui::TextAlignment::BottomLeft:
            return 0;
        case ui::TextAlignment::TopRight:
        case ui::TextAlignment::Right:
        case ui::TextAlignment::BottomRight:
            return 2;
        default:
            return 1;
    }
}

}  // namespace

// The vertex array remembers the corner buffer for attribute 0 for good. Attributes 1 to 8 are
// only enabled here; their pointers change with each run, so Submit sets them.
UiPass::UiPass(bool gles, TextCache& text)
    : _text(text),
      _program("ui", gles, VertexShader, FragmentShader),
      _uScreen(_program.Uniform("uScreen")),
      _uTexture(_program.Uniform("uTexture")),
      _vao(VertexArray::Make()),
      _corners(Buffer::Make()),
      _instanceBuffer(Buffer::Make()) {
    // In triangle strip order: lower left, lower right, upper left, upper right. Submit draws
    // these four vertices per instance.
    const float corners[8] = {0.f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f, 1.f};
    glBindVertexArray(_vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, _corners.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // The mat3 at location 2 takes locations 2, 3 and 4, one per column, which is why the count
    // runs to 8 without a gap. Divisor 1 advances these attributes once per instance, not once per
    // corner.
    for (GLuint at = 1; at <= 8; ++at) {
        glEnableVertexAttribArray(at);
        glVertexAttribDivisor(at, 1);
    }
    glBindVertexArray(0);
}

// Collects the shapes of all canvases before one Submit, so texture runs can span canvases. The
// counts are complete only after Submit, which adds the draw calls.
UiPass::Counts UiPass::Draw(const Scene& scene, glm::vec2 screen, float drawableScale, const UiStyle& style) {
    // A pointer for the helpers below, set afresh by each Draw, so the style has to live only as
    // long as the call.
    _style = &style;
    _scale = drawableScale > 0.f ? drawableScale : 1.f;
    _counts = {};
    _instances.clear();
    _runs.clear();

    // Canvases anywhere in the scene, each drawn with its whole subtree where it stands in the
    // hierarchy; a canvas inside another is drawn as part of the outer one.
    auto findCanvases = [&](auto&& self, const GameObject& go) -> void {
        // An inactive object hides its whole subtree, while a disabled canvas does not: the search
        // goes on into its children.
        if (!go.activeSelf()) return;
        const auto* canvas = go.GetComponent<ui::Canvas>();
        if (canvas && canvas->enabled()) {
            // Rebuilt per canvas, so ButtonFor finds only enabled buttons under the canvas being
            // drawn. The target may be null, which ButtonFor treats as a case of its own.
            _targets.clear();
            for (const ui::Button* b : go.GetComponentsInChildren<ui::Button>())
                if (b->enabled()) _targets.emplace_back(b->targetGraphic.Get(), b);
            // The starting alpha comes from EffectiveAlpha, and `true` keeps DrawTree from
            // multiplying the canvas object's own groups in a second time.
            DrawTree(go, glm::mat3(1.f), ui::CanvasGroup::EffectiveAlpha(go), true);
            return;
        }
        for (const auto& child : go.children()) self(self, *child);
    };
    for (const auto& root : scene.roots()) findCanvases(findCanvases, *root);
    if (!_instances.empty()) Submit(screen);
    return _counts;
}

void UiPass::Submit(glm::vec2 screen) {
    _program.Use();
    glUniform2f(_uScreen, screen.x, screen.y);
    glUniform1i(_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    // With depth testing off, later instances blend over earlier ones, also within one instanced
    // draw.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Matches the fragment shader, whose output already has its colour multiplied by alpha and
    // coverage. GL_SRC_ALPHA here would apply alpha twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao.id());
    // Must be bound before the pointer calls in the loop: glVertexAttribPointer records the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)),
                 _instances.data(), GL_STREAM_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    auto at = [](std::uintptr_t bytes) { return reinterpret_cast<const void*>(bytes); };
    for (const Run& run : _runs) {
        // GL ES 3.0 draws have no base instance: each run points the attributes at its first shape.
        const std::uintptr_t base = run.first * sizeof(Instance);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Instance, quad)));
        for (GLuint i = 0; i < 3; ++i)
            glVertexAttribPointer(2 + i, 3, GL_FLOAT, GL_FALSE, stride,
                                  at(base + offsetof(Instance, xform) + i * sizeof(glm::vec3)));
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Instance, color)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Instance, ab)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Instance, cKind)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Instance, params)));
        // May be 0 for a run without text. Its shapes never reach the shader's texture branch.
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(run.count));
        ++_counts.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Draws an object before its children, so children lie over their parent. An object without a
// RectTransform draws nothing itself but still hands its transform and alpha down.
void UiPass::DrawTree(const GameObject& go, const glm::mat3& parentXform, float alpha, bool canvasRoot) {
    if (!go.activeSelf()) return;
    // Nested groups multiply: a group at 0.5 inside another at 0.5 leaves its subtree at 0.25.
    if (!canvasRoot)
        for (const auto& c : go.components())
            if (const auto* group = dynamic_cast<const ui::CanvasGroup*>(c.get()); group && group->enabled())
                alpha *= group->alpha();
    const auto* rect = go.GetComponent<ui::RectTransform>();
    glm::mat3 xform = parentXform;
    if (rect) {
        // The angle is read off where the rotation sends the x axis, so only the turn within the
        // screen plane counts.
        glm::vec3 x = go.transform().localRotation() * glm::vec3(1.f, 0.f, 0.f);
        float angle = std::atan2(x.y, x.x);
        if (std::abs(angle) > 1e-5f) {
            PixelRect r = rect->ScreenRect();
            glm::vec2 pivot(r.x + rect->pivot.x * r.width, r.y + rect->pivot.y * r.height);
            // The object's own turn applies first, about a pivot in the layout's unturned pixels,
            // and then the turns of its ancestors. Swapping the factors would put the pivot in the
            // wrong place under a turned parent.
            xform = parentXform * RotationAbout(pivot, angle);
        }
        if (alpha > 0.f) {
            if (const auto* image = go.GetComponent<ui::Image>(); image && image->enabled())
                DrawImage(*image, *rect, xform, alpha);
            if (const auto* slider = go.GetComponent<ui::Slider>(); slider && slider->enabled())
                DrawSlider(*slider, *rect, xform, alpha);
            if (const auto* label = go.GetComponent<ui::Label>(); label && label->enabled())
                DrawLabel(*label, *rect, xform, alpha);
        }
    }
    if (alpha <= 0.f) return;  // nothing below can show
    for (const auto& child : go.children()) DrawTree(*child, xform, alpha, false);
}

// Two passes, so a button that names this image wins over an untargeted one on the same object,
// whatever their order in the list. Null means that no button affects the image.
const ui::Button* UiPass::ButtonFor(const ui::Image& image) const {
    for (const auto& [target, button] : _targets)
        if (target == &image) return button;
    // A button with no target image tints the image beside it.
    for (const auto& [target, button] : _targets)
        if (!target && &button->gameObject() == &image.gameObject()) return button;
    return nullptr;
}

void UiPass::DrawImage(const ui::Image& image, const ui::RectTransform& rect, const glm::mat3& xform,
                       float alpha) {
    PixelRect r = rect.ScreenRect();
    if (r.width <= 0.f || r.height <= 0.f || image.fillAmount() <= 0.f) return;
    ui::SpritePtr sprite = image.sprite;
    glm::vec4 color = image.color;
    if (const ui::Button* button = ButtonFor(image)) {
        // Only a button that names the image replaces its sprite; one merely beside it can tint it
        // but leaves the sprite alone.
        if (button->targetGraphic.Get() == &image) sprite = button->DisplaySprite();
        // The tint stands in for a missing pressed sprite and leaves alpha as it was.
        if (button->pressed() && !button->spriteState.pressedSprite)
            color = glm::vec4(glm::vec3(color) * _style->pressedTint, color.a);
    }
    if (sprite) color *= sprite->color;
    color.a *= alpha;
    if (color.a <= 0.f) return;
    _shapes.clear();
    ui::SpriteShape shape = sprite ? sprite->shape : ui::SpriteShape::Rect;
    bool known =
        AppendSpriteShapes(shape, sprite ? std::string_view(sprite->icon) : std::string_view(), r, _shapes);
    // The insert succeeds only the first time a name is met, so an icon drawn every frame does not
    // fill the log.
    if (!known && _unknownIcons.insert(sprite->icon).second)
        Log::Error("Sprite \"{}\" names the icon \"{}\", which the renderer does not draw; it shows a disc",
                   sprite->name, sprite->icon);
    // In local pixels, before `xform`, so a turned image fills along its own axis. A rect at x =
    // 100, 200 wide and filled to 0.25 is cut at 150.
    float clip = r.x + r.width * image.fillAmount();
    for (const UiShape& s : _shapes) DrawShape(s, color, clip, xform);
}

// Track and fill are the same bar, cut at different places. The fill therefore keeps the round
// left end and gets a straight right edge until it is full.
void UiPass::DrawSlider(const ui::Slider& slider, const ui::RectTransform& rect, const glm::mat3& xform,
                        float alpha) {
    PixelRect r = rect.ScreenRect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    glm::vec2 half(0.5f * r.width, 0.5f * r.height);
    // A radius of half the shorter side makes the ends semicircles: a 200 x 20 bar gets radius 10.
    UiShape bar{ShapeKind::Box, glm::vec2(r.x, r.y) + half, half, {}, std::min(half.x, half.y)};
    const auto* image = slider.GetComponent<ui::Image>();
    // An enabled Image on the same object serves as the track; DrawTree has already drawn it by
    // now.
    if (!image || !image->enabled()) {
        glm::vec4 track = _style->sliderTrack;
        track.a *= alpha;
        DrawShape(bar, track, r.x + r.width, xform);
    }
    float fraction = slider.FillFraction();
    if (fraction <= 0.f) return;
    glm::vec4 fill = _style->sliderFill;
    fill.a *= alpha;
    DrawShape(bar, fill, r.x + r.width * fraction, xform);
}

void UiPass::DrawLabel(const ui::Label& label, const ui::RectTransform& rect, const glm::mat3& xform,
                       float alpha) {
    PixelRect r = rect.ScreenRect();
    glm::vec2 scale = glm::abs(rect.ScreenScale());
    if (label.PlainText().empty() || scale.x <= 0.f || scale.y <= 0.f) return;
    // The texture holds the label's colour without its alpha, which is applied at draw time. A
    // fading label thus keeps using one cached texture.
    float a = label.color.a * alpha;
    if (a <= 0.f) return;
    // Rendered at the layout's size (a popup growing in does not re-render its text every frame) and
    // scaled when drawn.
    const float outline = label.outlineColor.a > 0.f ? std::max(label.outlineWidth, 0.f) : 0.f;
    const bool shrink = label.overflow == ui::TextOverflow::Shrink;
    int pixelSize = static_cast<int>(std::lround(label.fontSize * _scale));
    // The rect's width with the screen scale taken out, in drawable pixels: 300 wide at screen
    // scale 1.5 and `_scale` 2 gives 400. Shrinking text does not wrap.
    int wrap = shrink ? 0 : static_cast<int>(std::floor(r.width / scale.x * _scale));
    const TextCache::Image* text =
        shrink ? Fitted(label, pixelSize, glm::vec2(r.width, r.height) / scale, outline)
               : _text.Get(label, pixelSize, std::max(wrap, 0), outline * _scale);
    if (!text) return;
    // The way back to screen pixels: 400 texels at `_scale` 2 and screen scale 1.5 cover 300.
    glm::vec2 size = glm::vec2(text->size) / _scale * scale;
    if (!shrink && r.width > 0.f && size.x > r.width)
        size *= r.width / size.x;  // a word longer than the rect: shrink it
    int h = Horizontal(label.alignment), v = Vertical(label.alignment);
    glm::vec2 pad = glm::vec2(outline) * scale;  // the outline stays inside the rect
    // The lower left corner of the text without its outline. Right-aligned text 80 wide in a rect
    // from 100 to 300 with a pad of 2 starts at 218.
    glm::vec2 at(h == 0   ? r.x + pad.x
                 : h == 1 ? r.x + 0.5f * (r.width - size.x)
                          : r.x + r.width - size.x - pad.x,
                 v == 0   ? r.y + pad.y
                 : v == 1 ? r.y + 0.5f * (r.height - size.y)
                          : r.y + r.height - size.y - pad.y);
    // Only text drawn unturned and texel for pixel gains from snapping. At `_scale` 2, 10.3
    // becomes 10.5, which is drawable pixel 21.
    if (xform == glm::mat3(1.f) && size == glm::vec2(text->size) / _scale)
        at = glm::round(at * _scale) / _scale;  // whole drawable pixels: crisp glyphs
    // The texture reaches past the text by its outline's room, scaled as the text is.
    const glm::vec2 border = static_cast<float>(text->pad) * size / glm::vec2(text->size);
    UiShape quad{ShapeKind::Texture, at + 0.5f * size, 0.5f * size + border};
    DrawShape(quad, glm::vec4(1.f, 1.f, 1.f, a), at.x + size.x + border.x, xform, text->texture);
    ++_counts.labels;
}

// `room` comes in layout pixels. Measure is asked for the bare text, so the outline's share is
// taken off the room instead.
const TextCache::Image* UiPass::Fitted(const ui::Label& label, int pixelSize, glm::vec2 room, float outline) {
    // In drawable pixels of the layout: the outline takes its width on both sides.
    room = glm::vec2(room.x - 2.f * outline, room.y) * _scale;
    if (room.x <= 0.f || room.y <= 0.f) return nullptr;
    // Glyphs do not scale exactly with the size, so step down from the estimate until it fits;
    // measured only, so that only the size drawn is rasterised.
    for (int tries = 0; tries < 6; ++tries) {
        const glm::vec2 size(_text.Measure(label, pixelSize, 0));
        if (size.x <= 0.f || size.y <= 0.f) return nullptr;
        float fit = std::min(room.x / size.x, room.y / size.y);
        if (fit >= 1.f || pixelSize <= 1) break;
        // Text 300 wide at size 40 in a room of 200 fits by 0.667, so 26 is tried next. Going down
        // by at least one keeps rounding from repeating a size. After six steps the last size is
        // used as it is.
        int smaller =
            std::min(pixelSize - 1, static_cast<int>(std::floor(static_cast<float>(pixelSize) * fit)));
        pixelSize = std::max(smaller, 1);
    }
    return _text.Get(label, pixelSize, 0, outline * _scale);
}

// Appends one instance and cuts its quad at `clipMaxX`, so the hidden part of a fill costs no
// fragments.
void UiPass::DrawShape(const UiShape& s, const glm::vec4& color, float clipMaxX, const glm::mat3& xform,
                       GLuint texture) {
    PixelRect bounds = ShapeBounds(s);
    // Room for the smoothed edge (a texture has its own).
    float margin = s.kind == ShapeKind::Texture ? 0.f : 1.5f / _scale;
    // The margin is kept past the cut as well, because the shader smooths that edge too. At
    // `_scale` 2 it is 0.75.
    float right = std::min(bounds.x + bounds.width + margin, clipMaxX + margin);
    float left = bounds.x - margin;
    if (right <= left) return;
    // Shapes join the current run unless they need another texture than the one it shows.
    if (s.kind != ShapeKind::Texture) texture = 0;
    // A run takes the first texture it meets, and untextured shapes fit into any run. Box, label
    // A, box, label B makes two runs: the first three shapes, then label B. `first` is the list's
    // size before the push below, so runs stay contiguous.
    if (_runs.empty() || (texture && _runs.back().texture && _runs.back().texture != texture))
        _runs.push_back({static_cast<std::uint32_t>(_instances.size()), 0, 0});
    Run& run = _runs.back();
    if (texture) run.texture = texture;
    ++run.count;
    // The order has to match the shader's attributes, and the kind's number the values 0 to 5 that
    // it compares with. The last parameter is one drawable pixel in local units, the width over
    // which edges fade.
    _instances.push_back({glm::vec4(left, bounds.y - margin, right - left, bounds.height + 2.f * margin),
                          xform, color, glm::vec4(s.a, s.b), glm::vec4(s.c, static_cast<float>(s.kind), 0.f),
                          glm::vec4(s.radius, s.stroke, clipMaxX, 1.f / _scale)});
    ++_counts.shapes;
}

}  // namespace engine::gl
