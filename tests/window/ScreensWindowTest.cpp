// The game's screens as the player sees them, in a real window: every label reads against what is
// behind it (the WCAG contrast ratio of its glyphs against the pixels around them, from the drawn
// frame), long texts keep their phrase on one line, dims and cards cover the whole screen on every
// device, a panel that slides in never shows first over the one it replaces, and the world's food
// never shows over a title or the card between levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameInWindow.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/states/CompleteState.h"
#include "game/states/EndState.h"
#include "game/states/GameState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/states/StartupState.h"
#include "game/world/FoodItem.h"

namespace window_test {
namespace {

using chowline::CompleteState;
using chowline::EndState;
using chowline::GameLoopState;
using chowline::MultiplierState;
using chowline::PauseState;
using chowline::PlayState;
using chowline::StartupState;
using Pixel = glm::u8vec4;

// ---- Colour ---------------------------------------------------------------------------------------

// Relative luminance of an sRGB colour (channels 0..1), as the WCAG defines it.
double Luminance(glm::dvec3 c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Luminance(Pixel p) {
    return Luminance(glm::dvec3(p.r, p.g, p.b) / 255.0);
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool NearColour(Pixel p, glm::ivec3 c, int tolerance) {
    glm::ivec3 d = glm::abs(glm::ivec3(p.r, p.g, p.b) - c);
    return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
}

glm::ivec3 Bytes(glm::vec4 c) {
    return glm::ivec3(glm::round(glm::vec3(c) * 255.f));
}

// ---- A label on the frame -------------------------------------------------------------------------

struct Box {
    int x0, y0, x1, y1;  // pixels of the frame, origin bottom left, x1 and y1 exclusive
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

Box Inside(const engine::RgbaImage& image, const engine::PixelRect& r, int margin) {
    return {std::max(0, static_cast<int>(std::floor(r.x)) - margin),
            std::max(0, static_cast<int>(std::floor(r.y)) - margin),
            std::min(image.width, static_cast<int>(std::ceil(r.x + r.width)) + margin),
            std::min(image.height, static_cast<int>(std::ceil(r.y + r.height)) + margin)};
}

// The glyphs of a label: the pixels of its rect in its own colour.
struct Glyphs {
    Box box;
    std::vector<char> mask;  // box.width() * box.height(), row by row from the bottom
    int count = 0;
    bool at(int x, int y) const {
        if (x < box.x0 || y < box.y0 || x >= box.x1 || y >= box.y1) return false;
        return mask[static_cast<size_t>(y - box.y0) * box.width() + (x - box.x0)] != 0;
    }
};

Glyphs FindGlyphs(const engine::RgbaImage& image, const engine::ui::Label& label, int margin) {
    Glyphs g;
    g.box = Inside(image, label.GetComponent<engine::ui::RectTransform>()->ScreenRect(), margin);
    g.mask.assign(static_cast<size_t>(std::max(0, g.box.width() * g.box.height())), 0);
    glm::ivec3 colour = Bytes(label.color);
    for (int y = g.box.y0; y < g.box.y1; ++y)
        for (int x = g.box.x0; x < g.box.x1; ++x)
            if (NearColour(image.At(x, y), colour, 24)) {
                g.mask[static_cast<size_t>(y - g.box.y0) * g.box.width() + (x - g.box.x0)] = 1;
                ++g.count;
            }
    return g;
}

// What is behind the text, as the eye meets it: the pixels two pixels away from the glyphs (past
// their smoothed edge), and the contrast of the label's colour against each, lowest first.
std::vector<double> ContrastAroundGlyphs(const engine::RgbaImage& image, const engine::ui::Label& label) {
    Glyphs g = FindGlyphs(image, label, 6);
    auto within = [&](int x, int y, int d) {
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx)
                if (g.at(x + dx, y + dy)) return true;
        return false;
    };
    const double text = Luminance(glm::dvec3(glm::vec3(label.color)));
    std::vector<double> out;
    for (int y = g.box.y0; y < g.box.y1; ++y)
        for (int x = g.box.x0; x < g.box.x1; ++x)
            if (within(x, y, 2) && !within(x, y, 1)) out.push_back(Contrast(text, Luminance(image.At(x, y))));
    std::sort(out.begin(), out.end());
    return out;
}

// The rows of the label's rect that hold its glyphs, as bands of consecutive rows (lines of text).
std::vector<std::pair<int, int>> TextLines(const engine::RgbaImage& image, const engine::ui::Label& label) {
    Glyphs g = FindGlyphs(image, label, 0);
    std::vector<std::pair<int, int>> lines;
    int gap = 99;
    for (int y = g.box.y0; y < g.box.y1; ++y) {
        int n = 0;
        for (int x = g.box.x0; x < g.box.x1; ++x) n += g.at(x, y);
        if (n == 0) {
            ++gap;
            continue;
        }
        if (gap > 3 || lines.empty())
            lines.emplace_back(y, y);
        else
            lines.back().second = y;
        gap = 0;
    }
    return lines;
}

// The labels of an in-game panel that show: active, enabled, with text, opaque (a group's alpha
// included: a message faded out does not show).
std::vector<const engine::ui::Label*> ShownLabels(const GameLoopState& panel) {
    std::vector<const engine::ui::Label*> out;
    for (const engine::ui::Label* l : panel.gameObject().GetComponentsInChildren<engine::ui::Label>())
        if (l->gameObject().activeInHierarchy() && l->enabled() && !l->PlainText().empty() &&
            l->color.a * engine::ui::CanvasGroup::EffectiveAlpha(l->gameObject()) > 0.99f)
            out.push_back(l);
    return out;
}

const engine::ui::Label& LabelNamed(const GameLoopState& panel, const std::string& name) {
    for (const engine::ui::Label* l : panel.gameObject().GetComponentsInChildren<engine::ui::Label>(true))
        if (l->gameObject().name() == name) return *l;
    throw std::runtime_error("no label " + name + " on " + panel.gameObject().name());
}

template <class T>
T& Panel(GameInWindow& game) {
    for (GameLoopState* s : game.gameScreen().gameObject().GetComponentsInChildren<GameLoopState>(true))
        if (auto* t = dynamic_cast<T*>(s)) return *t;
    throw std::runtime_error("no such panel");
}

engine::PixelRect ScreenRectOf(const engine::Component& c) {
    return c.GetComponent<engine::ui::RectTransform>()->ScreenRect();
}

// Runs until the in-game state T is current and its slide-in has finished.
template <class T>
void SettleIn(GameInWindow& game, float maxSeconds = 60.f) {
    ASSERT_TRUE(game.StepUntil([&] { return game.IsCurrent<T>(); }, maxSeconds));
    game.StepFor(0.3f);
}

// ---- Text that can be read ------------------------------------------------------------------------

// Every label that shows on each screen keeps at least 4.5 : 1 against what is around its glyphs (the
// weakest tenth of those pixels counted, which leaves room for stray pixels of another glyph's edge).
void ExpectEveryLabelReads(GameInWindow& game, const GameLoopState& panel, const char* screen) {
    auto labels = ShownLabels(panel);
    ASSERT_FALSE(labels.empty()) << screen;
    for (const engine::ui::Label* label : labels) {
        SCOPED_TRACE(std::string(screen) + ": \"" + label->PlainText() + "\"");
        Glyphs glyphs = FindGlyphs(game.frame(), *label, 0);
        EXPECT_GT(glyphs.count, 30) << "the text is drawn in its colour";
        std::vector<double> around = ContrastAroundGlyphs(game.frame(), *label);
        ASSERT_GT(around.size(), 30u);
        EXPECT_GE(around[around.size() / 10], 4.5) << "median " << around[around.size() / 2];
    }
}

TEST(ScreensWindowTest, EveryLabelOnEveryScreenReadsAgainstWhatIsBehindIt) {
    GameInWindow game({});
    SettleIn<PlayState>(game);
    game.StepFor(0.5f);  // the start-up hint still shows
    ExpectEveryLabelReads(game, Panel<PlayState>(game), "play");
    game.gameScreen().States().Execute<PauseState>();
    SettleIn<PauseState>(game);
    ExpectEveryLabelReads(game, Panel<PauseState>(game), "pause");
    game.gameScreen().States().Execute<PlayState>();
    SettleIn<MultiplierState>(game);
    ExpectEveryLabelReads(game, Panel<MultiplierState>(game), "bonus");
    SettleIn<CompleteState>(game, 10.f);
    ExpectEveryLabelReads(game, Panel<CompleteState>(game), "result");
    // The card between levels, the frame it stands still in before it slides out.
    ASSERT_TRUE(game.StepUntil([&] { return game.IsCurrent<StartupState>(); }, 10.f));
    ASSERT_TRUE(game.StepUntil([&] { return !game.IsCurrent<StartupState>(); }, 1.f));
    ExpectEveryLabelReads(game, Panel<StartupState>(game), "card");
}

TEST(ScreensWindowTest, AResultOfNoTapsKeepsItsLineAndTheLevelLabelItsTwo) {
    GameInWindow game({.autoplay = false});
    SettleIn<PlayState>(game);
    const engine::ui::Label& level = LabelNamed(Panel<PlayState>(game), "LevelIndicator");
    EXPECT_EQ(level.PlainText(), "Level\n1");
    EXPECT_EQ(TextLines(game.frame(), level).size(), 2u) << "\"Level\" over \"1\", as written";

    // The bonus with no tap at all: the result is 0.
    game.gameScreen().States().Execute<MultiplierState>();
    SettleIn<CompleteState>(game, 10.f);
    const engine::ui::Label& result = LabelNamed(Panel<CompleteState>(game), "Result");
    ASSERT_EQ(result.PlainText(), "YOU GAINED 0 KG");
    auto lines = TextLines(game.frame(), result);
    ASSERT_EQ(lines.size(), 1u) << "the whole phrase on one line, \"KG\" included";
    EXPECT_LE(lines[0].second - lines[0].first + 1, static_cast<int>(result.fontSize))
        << "one line of capitals";
}

// ---- Overlays cover the whole screen -------------------------------------------------------------

class DimOnEveryDevice : public ::testing::TestWithParam<const char*> {};

// The mean colour of a square of the frame.
glm::dvec3 Mean(const engine::RgbaImage& image, int x0, int y0, int size) {
    glm::dvec3 sum(0.0);
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            Pixel p = image.At(x, y);
            sum += glm::dvec3(p.r, p.g, p.b);
        }
    return sum / static_cast<double>(size * size);
}

TEST_P(DimOnEveryDevice, ThePauseDimReachesEveryCornerAndTheNotch) {
    GameInWindow game({.device = GetParam(), .autoplay = false});
    SettleIn<PlayState>(game);
    game.StepFor(4.f);  // the start-up hint has gone
    const engine::RgbaImage play = game.frame();
    game.gameScreen().States().Execute<PauseState>();
    SettleIn<PauseState>(game);
    const engine::RgbaImage& pause = game.frame();
    ASSERT_EQ(pause.width, play.width);
    const int s = 10, w = pause.width, h = pause.height;
    // The four corners, the middle of the top edge (a notch) and of each side (beside a tablet's
    // column).
    const glm::ivec2 spots[] = {{0, 0},         {w - s, 0}, {0, h - s},    {w - s, h - s},
                                {w / 2, h - s}, {0, h / 2}, {w - s, h / 2}};
    for (glm::ivec2 at : spots) {
        SCOPED_TRACE("at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        glm::dvec3 before = Mean(play, at.x, at.y, s), after = Mean(pause, at.x, at.y, s);
        EXPECT_LT(Luminance(after / 255.0), 0.45 * Luminance(before / 255.0) + 0.01) << "dimmed";
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, DimOnEveryDevice,
                         ::testing::Values("phone", "phone-notch", "phone-small", "tablet", "tablet-small"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---- Layering --------------------------------------------------------------------------------------

TEST(ScreensWindowTest, TheBonusPanelNeverShowsOverThePlayPanelItReplaces) {
    GameInWindow game({});
    SettleIn<PlayState>(game);
    const engine::ui::Label& prompt = LabelNamed(Panel<MultiplierState>(game), "TapFast");
    const engine::ui::Label& level = LabelNamed(Panel<PlayState>(game), "LevelIndicator");
    ASSERT_TRUE(game.StepUntil([&] { return game.IsCurrent<MultiplierState>(); }, 60.f));
    // The frame of the switch: the play panel as it was, the bonus panel not yet on the screen.
    const float width = static_cast<float>(game.frame().width);
    EXPECT_GE(ScreenRectOf(prompt).x, width);
    EXPECT_EQ(FindGlyphs(game.frame(), prompt, 0).count, 0) << "no \"TAP FAST!\" over the HUD";
    EXPECT_GT(FindGlyphs(game.frame(), level, 0).count, 30) << "the level label still shows";
    // From then on the bonus panel comes in from the right, its contents with it, and stops in place.
    const engine::PixelRect home = ScreenRectOf(prompt);
    const float offset = home.x - ScreenRectOf(Panel<MultiplierState>(game)).x;
    float last = home.x;
    for (int i = 0; i < 20; ++i) {
        game.Step();
        float x = ScreenRectOf(prompt).x;
        EXPECT_LE(x, last);
        EXPECT_FLOAT_EQ(x - ScreenRectOf(Panel<MultiplierState>(game)).x, offset);
        last = x;
    }
    EXPECT_FLOAT_EQ(last, offset) << "in place once the slide is over";
}

const engine::ui::RectTransform& RectNamed(const GameLoopState& panel, const std::string& name) {
    for (const auto* r : panel.gameObject().GetComponentsInChildren<engine::ui::RectTransform>(true))
        if (r->gameObject().name() == name) return *r;
    throw std::runtime_error("no object " + name + " on " + panel.gameObject().name());
}

// The food the bonus phase sends flying off the belt: where the camera draws each piece.
std::vector<glm::vec2> FlyingFood(GameInWindow& game) {
    std::vector<glm::vec2> out;
    engine::Scene& scene = game.gameScreen().gameObject().scene();
    const engine::Camera* camera = engine::Camera::main(scene);
    engine::GameObject* holder = scene.Find("ToReleaseItems");
    if (!camera || !holder) return out;
    for (const auto& item : holder->children())
        if (item->activeInHierarchy())
            out.push_back(glm::vec2(camera->WorldToScreenPoint(item->transform().position())));
    return out;
}

TEST(ScreensWindowTest, FoodFlyingOffTheBeltPassesBehindTheBonusTitle) {
    GameInWindow game({});
    ASSERT_TRUE(game.StepUntil([&] { return game.IsCurrent<MultiplierState>(); }, 60.f));
    const auto& panel = Panel<MultiplierState>(game);
    const engine::ui::Label& prompt = LabelNamed(panel, "TapFast");
    const glm::dvec3 ink = glm::dvec3(Bytes(prompt.outlineColor)), accent = glm::dvec3(Bytes(prompt.color));
    // Every pixel of the banner is its own ink, the prompt's orange, or a blend of the two.
    auto onBanner = [&](Pixel p) {
        glm::dvec3 c(p.r, p.g, p.b), d = accent - ink;
        double t = std::clamp(glm::dot(c - ink, d) / glm::dot(d, d), 0.0, 1.0);
        return glm::length(c - (ink + t * d)) < 24.0;
    };
    int framesWithFoodThere = 0;
    for (int frame = 0; frame < 45; ++frame) {
        game.Step();
        if (ScreenRectOf(panel).x != 0.f) continue;  // still sliding in
        engine::PixelRect r = RectNamed(panel, "TapFastBanner").ScreenRect();
        // The banner inside its rounded corners.
        Box inner = Inside(game.frame(), {r.x + 24.f, r.y + 8.f, r.width - 48.f, r.height - 16.f}, 0);
        bool foodThere = false;
        for (glm::vec2 at : FlyingFood(game))
            foodThere =
                foodThere || (at.x > inner.x0 && at.x < inner.x1 && at.y > inner.y0 && at.y < inner.y1);
        framesWithFoodThere += foodThere;
        int stray = 0;
        for (int y = inner.y0; y < inner.y1; ++y)
            for (int x = inner.x0; x < inner.x1; ++x) stray += !onBanner(game.frame().At(x, y));
        EXPECT_EQ(stray, 0) << "frame " << frame << ": the world shows through the title";
    }
    EXPECT_GT(framesWithFoodThere, 0) << "the released food flies past the title";
}

TEST(ScreensWindowTest, FoodLeftOnTheBeltAfterEndLevelNeverShowsOnTheCardBetweenLevels) {
    GameInWindow game({});
    // The card as it stands still at the start of the first level: nothing in the world yet.
    auto cardFrame = [&] {
        EXPECT_TRUE(game.StepUntil([&] { return game.IsCurrent<StartupState>(); }, 60.f));
        EXPECT_TRUE(game.StepUntil([&] { return !game.IsCurrent<StartupState>(); }, 1.f));
        EXPECT_EQ(ScreenRectOf(Panel<StartupState>(game)).x, 0.f);
        return game.frame();
    };
    const engine::RgbaImage first = cardFrame();
    game.StepFor(6.f);
    ASSERT_FALSE(game.gameScreen().gameObject().scene().FindObjectsOfType<chowline::FoodItem>().empty())
        << "food on the belt";
    game.gameScreen().States().Execute<PauseState>();
    SettleIn<PauseState>(game);
    game.gameScreen().States().Execute<EndState>();
    const engine::RgbaImage next = cardFrame();
    ASSERT_EQ(next.rgba.size(), first.rgba.size());
    int differ = 0;
    for (size_t i = 0; i + 3 < next.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(next.rgba[i + c]) - int(first.rgba[i + c])) > 8) {
                ++differ;
                break;
            }
    EXPECT_EQ(differ, 0) << "the card covers the screen, food and all";
}

}  // namespace
}  // namespace window_test
