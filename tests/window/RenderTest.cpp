// The renderer on a real window: meshes through the main camera, the belt's scrolling texture, UI
// images, controls, icons, labels and particle bursts, checked on the pixels it drew.
#include <gmock/gmock.h>

#include "WindowFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/ParticleFeedback.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace window_test {
namespace {

using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// Tests build a scene with these helpers, call Frame() to draw it, then read pixels back. Pixel
// (0, 0) is the bottom-left corner of a 540 x 1170 image, the same origin that AddRect and
// WorldToScreenPoint use, so layout positions serve directly as pixel coordinates. Nothing added
// or changed shows until the next Frame().
class RenderTest : public WindowFixture {
protected:
    // Angles are in degrees. With the default of zero the camera looks along +z, which is why
    // tests put it at z = -10 to see objects near the origin; a pitch of 90 looks straight down.
    engine::Camera& AddCamera(glm::vec3 position, glm::vec3 euler = glm::vec3(0.f)) {
        auto& go = scene().CreateObject("Camera");
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        auto& camera = go.AddComponent<engine::Camera>();
        camera.SetMain(true);
        return camera;
    }
    engine::GameObject& AddCanvas() {
        auto& go = scene().CreateObject("Canvas");
        go.AddComponent<engine::ui::Canvas>();
        return go;
    }
    // A child of `parent` laid out at `position` pixels from the bottom-left corner, of `size` pixels.
    engine::GameObject& AddRect(engine::GameObject& parent, glm::vec2 position, glm::vec2 size) {
        auto& go = scene().CreateObject("Rect", &parent.transform());
        auto& rect = go.AddComponent<RectTransform>();
        // Place positions the rect's pivot, so a zero pivot makes `position` the bottom-left
        // corner. With the centred default, a rect of 80 x 80 placed at (20, 20) would start at
        // (-20, -20).
        rect.pivot = glm::vec2(0.f);
        rect.Place(glm::vec2(0.f), size, position);
        return go;
    }
    // Pixels of the rect (x, y, w, h) that differ from the background by more than `tolerance`.
    int Changed(const engine::RgbaImage& image, glm::ivec4 rect, int tolerance = 24) {
        // The rect's z is its width and w its height, and both ranges leave out the far edge: (20,
        // 20, 80, 80) reads columns and rows 20 to 99. The rect has to lie inside the image, as
        // nothing here clips it.
        int n = 0;
        for (int y = rect.y; y < rect.y + rect.w; ++y)
            for (int x = rect.x; x < rect.x + rect.z; ++x)
                if (!Near(image.At(x, y), Background(), tolerance)) ++n;
        return n;
    }
};

TEST_F(RenderTest, RedBoxAndUiImageShowInTheScreenshot) {
    auto& camera = AddCamera({0.f, 0.f, -10.f});
    // The box covers x 0.5 to 2.5 and y -3 to -1, away from both axes of the view. If the renderer
    // flipped an axis that WorldToScreenPoint does not, the tested pixel would miss the box.
    auto& box = scene().CreateObject("Box");
    box.transform().SetPosition({1.5f, -2.f, 0.f});
    box.AddComponent<engine::MeshRenderer>(engine::Mesh::Box({2.f, 2.f, 2.f}),
                                           std::make_shared<engine::Material>("Red", glm::vec4(1, 0, 0, 1)));
    auto& canvas = AddCanvas();
    AddRect(canvas, {40.f, 900.f}, {120.f, 80.f}).AddComponent<Image>().color =
        glm::vec4(0.f, 0.8f, 0.2f, 1.f);

    auto shot = dir.path() / "frame.png";
    // The request has to come before the frame it is to capture; the file is expected on disk as
    // soon as Frame() returns. The checks below read that PNG and not the returned image, so they
    // also cover the writing and the row order of the file.
    renderer->RequestScreenshot(shot);
    Frame();
    ASSERT_TRUE(std::filesystem::exists(shot));
    engine::RgbaImage png = engine::LoadPng(shot);
    ASSERT_EQ(png.width, 540);
    ASSERT_EQ(png.height, 1170);

    // The ray to the box's centre meets its face towards the camera (normal -z), lit by the
    // directional light and the ambient term; a back face seen through would get the ambient only.
    glm::vec3 at = camera.WorldToScreenPoint(box.transform().position());
    glm::u8vec4 red = png.At(static_cast<int>(at.x), static_cast<int>(at.y));
    engine::GlRendererOptions light;
    // For a normal of -z the dot product comes down to the z of the normalised light direction,
    // and the clamp keeps a face turned away from the light at zero. An ambient of 0.4 and a
    // diffuse of 0.5, for example, would give a shade of 0.4 + 0.6 * 0.5 = 0.7, a red of about
    // 178. The expectation holds while the fixture's renderer uses the default light options.
    float diffuse = std::max(0.f, glm::dot(glm::vec3(0.f, 0.f, -1.f), -glm::normalize(light.lightDirection)));
    float shade = light.ambient + (1.f - light.ambient) * diffuse;
    EXPECT_NEAR(red.r, 255.f * shade, 6.f) << "box centre at " << at.x << ", " << at.y;
    EXPECT_LT(red.g, 8);
    EXPECT_LT(red.b, 8);
    // The colour 0.8 and 0.2 times 255 is 204 and 51: UI colours arrive unlit, unlike the box. The
    // image covers columns 40 to 159 and rows 900 to 979, so 41 and 39 lie on either side of its
    // left edge.
    EXPECT_TRUE(Near(png.At(100, 940), {0, 204, 51})) << "the UI image";
    EXPECT_TRUE(Near(png.At(41, 901), {0, 204, 51})) << "the image's bottom-left pixel";
    EXPECT_TRUE(Near(png.At(39, 940), Background())) << "just left of the image";
    EXPECT_TRUE(Near(png.At(20, 20), Background()));
    // Only the box counts as a mesh; the UI image is not part of this number.
    EXPECT_EQ(renderer->LastFrame().meshes, 1);
}

TEST_F(RenderTest, HiddenAndDisabledRenderersDrawNothing) {
    AddCamera({0.f, 0.f, -10.f});
    auto material = std::make_shared<engine::Material>("Red", glm::vec4(1, 0, 0, 1));
    // Both objects stay at the origin, which projects to the middle of the screen, so the one
    // pixel (270, 585) would show either of them. They are hidden in different ways: here the
    // whole object is inactive, below the object is active and only its renderer is disabled.
    auto& inactive = scene().CreateObject("Inactive");
    inactive.AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(2.f), material);
    inactive.SetActive(false);
    auto& disabled = scene().CreateObject("Disabled");
    disabled.AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(2.f, 3.f), material).SetEnabled(false);

    const auto& image = Frame();
    EXPECT_TRUE(Near(image.At(270, 585), Background()));
    EXPECT_EQ(renderer->LastFrame().meshes, 0);
}

TEST_F(RenderTest, BeltOffsetScrollsTheStripesByTextureRepeats) {
    // Looking straight down on a striped plane that fills the view.
    AddCamera({0.f, 10.f, 0.f}, {90.f, 0.f, 0.f});
    // White leaves the texture's own brightness, apart from the lighting, in the red channel that
    // the samples read.
    auto belt = std::make_shared<engine::Material>("Belt", glm::vec4(1.f));
    belt->SetMainTexture("stripes");
    // Four repeats along the plane's 30 units make each one 7.5 units long. The offsets set below
    // count in repeats and not in units, so 0.5 moves the stripes by half a period whatever this
    // scale is.
    belt->SetTextureScale(engine::Material::MainTex, {1.f, 4.f});
    auto& plane = scene().CreateObject("Belt");
    plane.AddComponent<engine::MeshRenderer>(engine::Mesh::Plane(30.f, 30.f), belt);

    // Takes every fourth pixel of the middle column from row 200 to 996, 200 samples in all. The
    // values are copied out, so the three frames can be compared after they have all been drawn.
    auto column = [](const engine::RgbaImage& image) {
        std::vector<int> values;
        for (int y = 200; y < 1000; y += 4) values.push_back(image.At(270, y).r);
        return values;
    };
    auto start = column(Frame());
    belt->SetTextureOffset(engine::Material::MainTex, {0.f, 0.5f});
    auto half = column(Frame());
    belt->SetTextureOffset(engine::Material::MainTex, {0.f, 1.f});
    auto whole = column(Frame());

    int moved = 0, back = 0;
    int lo = 255, hi = 0;
    for (size_t i = 0; i < start.size(); ++i) {
        // Each comparison adds 0 or 1, so these count samples. More than 100 of the 200 must
        // change by over 40 at half a repeat, while 2 may differ at a whole repeat, which leaves
        // room for a sample on a stripe's edge.
        moved += std::abs(start[i] - half[i]) > 40;
        back += std::abs(start[i] - whole[i]) > 8;
        lo = std::min(lo, start[i]);
        hi = std::max(hi, start[i]);
    }
    EXPECT_GT(hi - lo, 80) << "the stripes show";
    EXPECT_GT(moved, static_cast<int>(start.size()) / 2) << "half a repeat swaps light and dark bands";
    EXPECT_LE(back, 2) << "a whole repeat looks as it started";
}

TEST_F(RenderTest, ImageFillSliderAndGroupAlpha) {
    auto& canvas = AddCanvas();
    auto& fill = AddRect(canvas, {20.f, 1000.f}, {200.f, 40.f}).AddComponent<Image>();
    fill.color = glm::vec4(1.f, 0.f, 0.f, 1.f);
    // The fill grows from the left: half of 200 pixels from x = 20 ends at x = 120, so the pixel
    // at 60 is filled and the one at 180 is not.
    fill.SetFillAmount(0.5f);

    auto& slider = AddRect(canvas, {20.f, 900.f}, {200.f, 40.f}).AddComponent<engine::ui::Slider>();
    // A quarter of 200 pixels puts the boundary at x = 70, between the tested pixels 50 and 150.
    slider.SetValue(0.25f);

    auto& faded = AddRect(canvas, {300.f, 1000.f}, {100.f, 100.f});
    faded.AddComponent<engine::ui::CanvasGroup>().SetAlpha(0.5f);
    faded.AddComponent<Image>().color = glm::vec4(0.f, 0.f, 0.f, 1.f);

    // A later sibling draws on top of an earlier one.
    AddRect(canvas, {300.f, 800.f}, {100.f, 50.f}).AddComponent<Image>().color =
        glm::vec4(1.f, 1.f, 0.f, 1.f);
    // This rect starts at x = 350 while the earlier one ends at 400. Pixel 375 lies in both and
    // shows which is on top; pixel 325 lies in the earlier one alone.
    AddRect(canvas, {350.f, 800.f}, {100.f, 50.f}).AddComponent<Image>().color =
        glm::vec4(0.f, 0.f, 1.f, 1.f);

    const auto& image = Frame();
    EXPECT_TRUE(Near(image.At(60, 1020), {255, 0, 0})) << "filled part";
    EXPECT_TRUE(Near(image.At(180, 1020), Background())) << "the unfilled right half";

    // The expected fill comes from the default options, so a new default colour needs no edit
    // here, but the fixture must leave that option unchanged.
    engine::GlRendererOptions style;
    glm::ivec3 fillColour(glm::round(glm::vec3(style.sliderFill) * 255.f));
    EXPECT_TRUE(Near(image.At(50, 920), fillColour, 4)) << "slider fill below its value";
    glm::u8vec4 track = image.At(150, 920);
    EXPECT_FALSE(Near(track, fillColour, 30)) << "slider track above its value";
    EXPECT_FALSE(Near(track, Background(), 30));

    // Black at alpha 0.5 keeps half of what is behind it. The image's own alpha is 1, so the
    // halving can only come from the group.
    glm::ivec3 half = Background() / 2;
    EXPECT_TRUE(Near(image.At(350, 1050), half, 3)) << "half-transparent group over the background";
    EXPECT_TRUE(Near(image.At(375, 825), {0, 0, 255})) << "the later sibling on top";
    EXPECT_TRUE(Near(image.At(325, 825), {255, 255, 0}));
}

TEST_F(RenderTest, IconsAndShapesDrawInsideTheirRects) {
    using engine::ui::SpriteShape;
    struct Case {
        SpriteShape shape;
        const char* icon;
    };
    const Case cases[] = {
        {SpriteShape::RoundedRect, ""},   {SpriteShape::Circle, ""},        {SpriteShape::Arrow, ""},
        {SpriteShape::Icon, "pause"},     {SpriteShape::Icon, "play"},      {SpriteShape::Icon, "music"},
        {SpriteShape::Icon, "sound"},     {SpriteShape::Icon, "vibration"}, {SpriteShape::Icon, "link"},
        {SpriteShape::Icon, "music_off"}, {SpriteShape::Icon, "close"},     {SpriteShape::Icon, "mail"},
        {SpriteShape::Icon, "lock"},      {SpriteShape::Icon, "terms"},     {SpriteShape::Icon, "settings"},
        {SpriteShape::Icon, "restart"},   {SpriteShape::Icon, "home"},      {SpriteShape::Icon, "check"},
    };
    auto& canvas = AddCanvas();
    std::vector<glm::ivec4> cells;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Five cells to a row, 100 pixels apart, filling downwards: i = 7 is column 2, row 1, at
        // (220, 950). Cells of 80 leave gaps of 20, wider than the 6-pixel ring checked below, so
        // a neighbour cannot be counted as spill.
        glm::ivec2 at(20 + 100 * static_cast<int>(i % 5), 1050 - 100 * static_cast<int>(i / 5));
        auto& image = AddRect(canvas, glm::vec2(at), {80.f, 80.f}).AddComponent<Image>();
        image.color = glm::vec4(0.1f, 0.1f, 0.1f, 1.f);
        image.sprite = engine::ui::MakeSprite(cases[i].icon, glm::vec4(1.f), cases[i].shape, cases[i].icon);
        cells.emplace_back(at.x, at.y, 80, 80);
    }
    // Capturing starts before the first draw of the icons, so an error reported then is counted.
    // It stays in scope to the end of the test, and the last count includes this first frame.
    engine::Log::Capture log;
    const auto& image = Frame();
    for (size_t i = 0; i < std::size(cases); ++i) {
        glm::ivec4 c = cells[i];
        int inside = Changed(image, c);
        // At least 4 percent of the cell, more than 256 of 6400 pixels, must change. The bar is
        // low because thin line icons cover little.
        EXPECT_GT(inside, 80 * 80 / 25) << "shape " << i << " icon \"" << cases[i].icon << "\" draws";
        // Nothing spills past its rect (a 6-pixel ring around it stays background).
        int ring = Changed(image, {c.x - 6, c.y - 6, 92, 92}) - Changed(image, c);
        EXPECT_EQ(ring, 0) << "shape " << i << " icon \"" << cases[i].icon << "\" stays inside";
    }
    // The pixel checks alone would let a misspelt icon name through, because an unknown icon is
    // drawn as a disc. The empty error log shows that each name in the table was recognised.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    // An icon the renderer does not know still shows (as a disc) and is reported once.
    auto& unknown = AddRect(canvas, {20.f, 20.f}, {80.f, 80.f}).AddComponent<Image>();
    unknown.sprite = engine::ui::MakeSprite("odd", glm::vec4(1.f), SpriteShape::Icon, "no-such-icon");
    // The second frame draws the same unknown icon again, so an error logged per frame would make
    // the count 2.
    Frame();
    Frame();
    EXPECT_GT(Changed(frame, {20, 20, 80, 80}), 80 * 80 / 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(RenderTest, RotatedParentTurnsItsChildAboutThePivot) {
    auto& canvas = AddCanvas();
    // The pivot keeps its default, centred pivot point, unlike the rects from AddRect, so Place
    // puts its middle and not its corner at (270, 500).
    auto& pivot = scene().CreateObject("ArrowPivot", &canvas.transform());
    auto& pivotRect = pivot.AddComponent<RectTransform>();
    pivotRect.Place(glm::vec2(0.f), {10.f, 10.f}, {270.f, 500.f});  // centred on (270, 500)
    auto& arrow = scene().CreateObject("Arrow", &pivot.transform());
    auto& arrowRect = arrow.AddComponent<RectTransform>();
    // With both anchors on the parent's centre the offsets measure from one point, (270, 500), and
    // the parent's size has no effect. The bar covers x 260 to 280 and y 500 to 650.
    arrowRect.anchorMin = arrowRect.anchorMax = glm::vec2(0.5f);
    arrowRect.offsetMin = {-10.f, 0.f};  // a 20 x 150 bar standing on the pivot's centre
    arrowRect.offsetMax = {10.f, 150.f};
    arrow.AddComponent<Image>().color = glm::vec4(0.f, 0.f, 0.f, 1.f);

    const auto& upright = Frame();
    EXPECT_TRUE(Near(upright.At(270, 600), {0, 0, 0}));
    EXPECT_TRUE(Near(upright.At(170, 500), Background()));

    // Only the parent is turned. The bar's point 100 pixels above the pivot, (270, 600), moves to
    // 100 pixels left of it, (170, 500); turning the other way would put it at (370, 500) and
    // fail.
    pivot.transform().SetLocalEulerAngles({0.f, 0.f, 90.f});  // a quarter turn anticlockwise
    const auto& turned = Frame();
    EXPECT_TRUE(Near(turned.At(170, 500), {0, 0, 0})) << "the bar now points left";
    EXPECT_TRUE(Near(turned.At(270, 600), Background()));
}

TEST_F(RenderTest, LabelDrawsItsTextAndColouredRunsInsideItsRect) {
    auto& canvas = AddCanvas();
    auto& go = AddRect(canvas, {70.f, 500.f}, {400.f, 120.f});
    auto& label = go.AddComponent<Label>("GO <color=#00ff00>GREEN</color>");
    label.color = glm::vec4(1.f);
    label.fontSize = 60.f;

    const auto& image = Frame();
    // The scan takes the full width and 60 rows above and below the rect. Outside it even a faint
    // trace counts (tolerance 2), while inside only nearly pure white or green does, so the
    // blended edges of the letters fall in neither count.
    int white = 0, green = 0, outside = 0;
    for (int y = 440; y < 680; ++y)
        for (int x = 0; x < 540; ++x) {
            glm::u8vec4 p = image.At(x, y);
            bool inRect = x >= 70 && x < 470 && y >= 500 && y < 620;
            if (!inRect) {
                outside += !Near(p, Background(), 2);
                continue;
            }
            white += Near(p, {255, 255, 255}, 8);
            green += Near(p, {0, 255, 0}, 8);
        }
    EXPECT_GT(white, 300) << "the label's own colour";
    EXPECT_GT(green, 600) << "the coloured run";
    EXPECT_EQ(outside, 0) << "text stays inside the label's rect";
    EXPECT_EQ(renderer->LastFrame().labels, 1);

    // Steady frames reuse the rendered text. A text drawn only for a moment (a counter's value) goes
    // with the first frame that no longer draws it; one drawn for a while is kept to be drawn again.
    size_t cached = renderer->LastFrame().cachedTexts;
    // The same text drawn again must not add an entry. This also makes two frames for the first
    // text, still few enough for it to be dropped when the label changes.
    Frame();
    EXPECT_EQ(renderer->LastFrame().cachedTexts, cached);
    label.SetText("AGAIN");
    Frame();
    EXPECT_EQ(renderer->LastFrame().cachedTexts, cached) << "the first text, drawn a few frames, gave way";
    // With the frame above, AGAIN has now been drawn 41 times. The test fixes only that 2 frames
    // are too few for a text to be kept and 41 are enough; the limit itself can move between them.
    for (int i = 0; i < 40; ++i) Frame();
    label.SetText("ONCE MORE");
    Frame();
    EXPECT_EQ(renderer->LastFrame().cachedTexts, cached + 1) << "AGAIN, drawn for a while, is kept";

    // A faded label draws nothing at alpha 0.
    label.SetAlpha(0.f);
    EXPECT_EQ(Changed(Frame(), {70, 500, 400, 120}), 0);
}

TEST_F(RenderTest, ACountingLabelHoldsATextureOrTwoAndShowsEachValue) {
    auto& canvas = AddCanvas();
    auto& label = AddRect(canvas, {70.f, 500.f}, {400.f, 120.f}).AddComponent<Label>("YOU GAINED 0 KG");
    label.color = glm::vec4(1.f);
    label.fontSize = 40.f;
    label.outlineColor = glm::vec4(0.1f, 0.1f, 0.15f, 1.f);
    label.outlineWidth = 3.f;
    Frame();
    const size_t cached = renderer->LastFrame().cachedTexts;
    // Returns a copy of the whole frame's bytes, so `fresh` is untouched by the frames drawn after
    // it.
    auto shot = [&](const std::string& text) {
        label.SetText(text);
        return Frame().rgba;
    };
    // A value drawn into a texture of its own, then into the texture another value left (the
    // digits are as wide as each other: the same size of picture).
    const std::vector<std::uint8_t> fresh = shot("YOU GAINED 33 KG");
    // These two values push the first drawing of 33 out of the cache. Without them the last call
    // could find that texture again and would prove nothing about writing over an old one; as it
    // is, ink left from another value would make the bytes differ.
    shot("YOU GAINED 44 KG");
    shot("YOU GAINED 55 KG");  // written over 33's texture
    EXPECT_EQ(shot("YOU GAINED 33 KG"), fresh) << "written over 44's texture, the frame is as before";
    // The text grows from one digit to two at 10 and to three at 100, so the limit is also tested
    // where the picture changes size and the old texture may not fit. One spare text beyond the
    // current one is allowed.
    for (int n = 0; n < 150; ++n) {
        label.SetText("YOU GAINED " + std::to_string(n) + " KG");
        Frame();
        ASSERT_LE(renderer->LastFrame().cachedTexts, cached + 1) << "a texture per value kept, at " << n;
    }
}

TEST_F(RenderTest, LongTextWrapsInsideANarrowLabel) {
    auto& canvas = AddCanvas();
    auto& label = AddRect(canvas, {170.f, 300.f}, {200.f, 400.f})
                      .AddComponent<Label>("hold and drag to steer the head under the food");
    label.fontSize = 32.f;
    label.color = glm::vec4(0.f, 0.f, 0.f, 1.f);
    const auto& image = Frame();
    // Counts pixel rows that contain any dark pixel, not lines of text. The gaps between lines add
    // nothing, so the total grows with the number of lines that hold ink.
    int rows = 0;
    for (int y = 300; y < 700; ++y) {
        bool ink = false;
        for (int x = 170; x < 370 && !ink; ++x) ink = Near(image.At(x, y), {0, 0, 0}, 60);
        rows += ink;
    }
    EXPECT_GT(rows, 3 * 24) << "several lines of text";
    // The strips stop 5 pixels short of the rect on each side: columns 0 to 164 here and 375 to
    // 539 below.
    EXPECT_EQ(Changed(image, {0, 300, 165, 400}), 0) << "nothing left of the rect";
    EXPECT_EQ(Changed(image, {375, 300, 165, 400}), 0) << "nothing right of the rect";
}

TEST_F(RenderTest, SharedShapesDrawInOneCallEachAndKeepTheirOwnColours) {
    auto& camera = AddCamera({0.f, 0.f, -10.f});
    const glm::vec3 colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    std::vector<std::pair<glm::vec3, glm::vec3>> balls;  // where, what colour
    for (int i = 0; i < 24; ++i) {
        // Six to a row: i = 7 is column 1, row 1, at (-1.35, 1.9). Centres are 0.9 apart and the
        // radius is 0.4, so no ball covers a neighbour's centre, where the colour is read.
        glm::vec3 at(-2.25f + 0.9f * static_cast<float>(i % 6), 1.f + 0.9f * static_cast<float>(i / 6), 0.f);
        auto& go = scene().CreateObject("Ball");
        go.transform().SetPosition(at);
        // Each ball asks for its own mesh and makes its own material. Drawing them in one call
        // therefore depends on the shape being equal, and the colour has to travel with each ball
        // and not with the draw.
        go.AddComponent<engine::MeshRenderer>(
            engine::Mesh::Sphere(0.4f),
            std::make_shared<engine::Material>("Paint", glm::vec4(colours[i % 6], 1.f)));
        balls.emplace_back(at, colours[i % 6]);
    }
    for (int i = 0; i < 12; ++i) {
        auto& go = scene().CreateObject("Crate");
        go.transform().SetPosition({-3.f + 0.55f * static_cast<float>(i), -3.f, 0.f});
        go.AddComponent<engine::MeshRenderer>(engine::Mesh::Box(glm::vec3(0.4f)));
    }
    // The UI: shapes around two labels.
    auto& canvas = AddCanvas();
    // The order in which the UI is added matters to the count of draw calls: four shapes, a label,
    // four shapes, a label. Adding or moving an element here can change how they group.
    for (int i = 0; i < 4; ++i)
        AddRect(canvas, {20.f + 60.f * static_cast<float>(i), 20.f}, {40.f, 40.f}).AddComponent<Image>();
    AddRect(canvas, {20.f, 80.f}, {300.f, 60.f}).AddComponent<Label>("ONE").fontSize = 40.f;
    for (int i = 0; i < 4; ++i)
        AddRect(canvas, {300.f + 60.f * static_cast<float>(i), 20.f}, {40.f, 40.f}).AddComponent<Image>();
    AddRect(canvas, {20.f, 150.f}, {300.f, 60.f}).AddComponent<Label>("TWO").fontSize = 40.f;

    const auto& image = Frame();
    const auto& stats = renderer->LastFrame();
    EXPECT_EQ(stats.meshes, 36);
    EXPECT_EQ(stats.labels, 2);
    // One draw for the balls, one for the crates; the UI one up to and with the first label, one for
    // the second.
    EXPECT_EQ(stats.drawCalls, 4);
    for (const auto& [at, colour] : balls) {
        glm::vec3 p = camera.WorldToScreenPoint(at);
        glm::u8vec4 pixel = image.At(static_cast<int>(p.x), static_cast<int>(p.y));
        // The colours use only 0 and 1, so each channel is plainly on or off. Lighting may dim a
        // channel that is on, hence the loose 100, but one that is off stays near zero, and a ball
        // drawn in another's colour fails.
        for (int c = 0; c < 3; ++c) {
            if (colour[c] > 0.f)
                EXPECT_GT(pixel[c], 100) << "ball at " << at.x << ", " << at.y;
            else
                EXPECT_LT(pixel[c], 8) << "ball at " << at.x << ", " << at.y;
        }
    }
}

TEST_F(RenderTest, SpheresKeepTheirRoundOutlineAtEverySizeOnScreen) {
    // Spheres from a few pixels across to a large disc: each covers the true disc's area to within
    // a band of half a pixel around its outline, whatever detail it is drawn with (a disc so large
    // that the full detail strays further keeps the full detail's outline).
    auto& camera = AddCamera({0.f, 0.f, -10.f});
    // Half the screen's height over the tangent of half the vertical field of view. At 60 degrees,
    // for example, it would be 585 / 0.577, about 1013; a sphere of radius 2 at distance 12 would
    // then have an outline of 1013 * 2 / sqrt(144 - 4), about 171 pixels.
    const float pixelsPerUnit = 585.f / std::tan(glm::radians(camera.fieldOfView()) * 0.5f);  // at depth 1
    struct Case {
        float radius, distance;
    };
    const Case cases[] = {{0.05f, 20.f}, {0.2f, 20.f}, {0.5f, 12.f}, {1.5f, 14.f}, {2.f, 12.f}};
    // Black stays black under any light, so the whole disc can be counted by a dark threshold.
    // This relies on a background whose red is at least 60.
    auto material = std::make_shared<engine::Material>("Black", glm::vec4(0.f, 0.f, 0.f, 1.f));
    auto& ball = scene().CreateObject("Ball");
    auto& mesh = ball.AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(1.f), material);
    for (const Case& c : cases) {
        // The camera stands at z = -10, so a distance of 20 means z = 10.
        ball.transform().SetPosition({0.f, 0.f, c.distance - 10.f});
        mesh.SetMesh(engine::Mesh::Sphere(c.radius));
        const auto& image = Frame();
        // The outline of a sphere seen from its centre's distance d: a circle of angular radius asin(r / d).
        float r = pixelsPerUnit * c.radius / std::sqrt(c.distance * c.distance - c.radius * c.radius);
        int covered = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) covered += image.At(x, y).r < 60;
        // A circle drawn with n straight edges falls short of the true one by r * (1 - cos(pi /
        // n)) at the middle of each edge. With 32 edges and r = 171 that would be about 0.8
        // pixels, more than the half pixel otherwise allowed.
        float fullDetailGap =
            r * (1.f - std::cos(glm::pi<float>() / static_cast<float>(engine::DetailSegments.back())));
        float area = glm::pi<float>() * r * r;
        // The outline's length times the allowed gap, plus 4 pixels so that a tiny sphere has some
        // room. For r = 10 with a small gap, the area of 314 may be off by 31.4 + 4, about 35.
        float band = 2.f * glm::pi<float>() * r * std::max(0.5f, fullDetailGap) + 4.f;
        EXPECT_NEAR(static_cast<float>(covered), area, band) << "a sphere of " << r << " pixels' radius";
    }
}

TEST_F(RenderTest, ParticleBurstsFlyOutAndFade) {
    auto& camera = AddCamera({0.f, 0.f, -10.f});
    auto& go = scene().CreateObject("Bite");
    auto& player = go.AddComponent<engine::FeedbackPlayer>();
    player.Add<engine::ParticleFeedback>(24, glm::vec4(1.f, 0.f, 1.f, 1.f), 0.25f);
    player.PlayFeedbacks();

    Frame();
    EXPECT_EQ(renderer->LastFrame().particles, 24);
    glm::vec3 centre = camera.WorldToScreenPoint(glm::vec3(0.f));
    // Counts within a square of 300 pixels around the burst's origin. The green limit of 120 lets
    // particles that are slightly blended with the background count too.
    int magenta = 0;
    for (int y = static_cast<int>(centre.y) - 150; y < centre.y + 150; ++y)
        for (int x = static_cast<int>(centre.x) - 150; x < centre.x + 150; ++x) {
            glm::u8vec4 p = frame.At(x, y);
            magenta += p.r > 200 && p.b > 200 && p.g < 120;
        }
    EXPECT_GT(magenta, 50);

    // Past its lifetime (on the real clock) the burst is gone.
    for (int i = 0; i < 100000 && !player.Get<engine::ParticleFeedback>()->bursts().empty(); ++i) Frame();
    // One more frame once the list of bursts is empty, so the statistics come from a frame that
    // had none to draw. The loop's limit on frames ends the wait if a burst never expires.
    Frame();
    EXPECT_EQ(renderer->LastFrame().particles, 0);
}

}  // namespace
}  // namespace window_test

namespace window_test {
namespace {

// Desktop OpenGL 3.3 core, for systems without OpenGL ES: the same shaders build and draw.
class CoreProfileTest : public RenderTest {
protected:
    // The option is set before the base SetUp so that the window is created with it. GoogleTest
    // does not run the RenderTest cases again for a derived fixture: only tests declared with
    // CoreProfileTest use this profile.
    void SetUp() override {
        options.allowGles = false;
        RenderTest::SetUp();
    }
};

TEST_F(CoreProfileTest, MeshesImagesAndLabelsDraw) {
    // Stops the test if the platform still chose OpenGL ES, since the drawing checks would pass
    // there without exercising the desktop profile.
    ASSERT_FALSE(platform->IsGles());
    auto& camera = AddCamera({0.f, 0.f, -10.f});
    auto& ball = scene().CreateObject("Ball");
    ball.AddComponent<engine::MeshRenderer>(
        engine::Mesh::Sphere(1.5f), std::make_shared<engine::Material>("Blue", glm::vec4(0, 0, 1, 1)));
    auto& canvas = AddCanvas();
    AddRect(canvas, {40.f, 40.f}, {100.f, 100.f}).AddComponent<Image>().color = glm::vec4(1.f, 1.f, 0.f, 1.f);
    AddRect(canvas, {40.f, 900.f}, {460.f, 100.f}).AddComponent<Label>("CORE").fontSize = 64.f;

    const auto& image = Frame();
    glm::vec3 at = camera.WorldToScreenPoint(glm::vec3(0.f));
    glm::u8vec4 blue = image.At(static_cast<int>(at.x), static_cast<int>(at.y));
    // The sphere is lit, so its blue is below 255 and only a lower bound is checked; the UI image
    // below is unlit and compared with its exact colour.
    EXPECT_GT(blue.b, 120);
    EXPECT_LT(blue.r, 30);
    EXPECT_TRUE(Near(image.At(90, 90), {255, 255, 0}));
    EXPECT_GT(Changed(image, {40, 900, 460, 100}), 500);
}

}  // namespace
}  // namespace window_test
