// The whole game in a real window on the test display. The executable takes its own screenshots at
// fixed game times (autoplay, fixed step, a fixed seed): play shows the striped belt and the head
// where the stage camera puts them, the bonus phase the head in close-up under the gauge and the tap
// counter, the result its text and medal over the head. A real mouse drag through xdotool steers
// the head as far as the finger moved over the playing field.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RunningProgram.h"
#include "TestDisplay.h"
#include "WindowFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/settings/GameSettings.h"
#include "support/Process.h"
#include "support/TempDir.h"

extern char** environ;

namespace window_test {
namespace {

using Pixel = glm::u8vec4;
using PixelTest = std::function<bool(Pixel)>;

constexpr int ScreenHeight = 1170;  // the phone's screen; the layout's unit is one pixel here

// ---- What the content says: camera poses, the head and the belt -------------------------------

nlohmann::json SceneFile() {
    std::ifstream in(std::string(CHOWLINE_SOURCE_DIR) + "/content/data/scene.json");
    return nlohmann::json::parse(in);
}

glm::vec3 Vec3(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

// The engine's own camera at a pose of scene.json, on a headless engine with the window's screen,
// to find where the game draws a world point and what a screen pixel points at.
class Projector {
public:
    explicit Projector(const std::string& pose) {
        const nlohmann::json scene = SceneFile();
        const nlohmann::json& p = scene.at("camera").at(pose);
        auto& go = _engine.scene().CreateObject("Camera");
        go.transform().SetPosition(Vec3(p.at("Position")));
        go.transform().SetEulerAngles(Vec3(p.at("Rotation")));
        _camera = &go.AddComponent<engine::Camera>();
        _camera->SetFieldOfView(p.at("FieldOfView").get<float>());
    }
    glm::vec2 ToScreen(glm::vec3 world) const { return glm::vec2(_camera->WorldToScreenPoint(world)); }
    // The point of the plane z = 0 under a screen pixel (how the game reads a drag).
    glm::vec3 OnFloorPlane(glm::vec2 screen) const {
        engine::Ray ray = _camera->ScreenPointToRay(screen);
        float t = -ray.origin.z / ray.direction.z;
        return ray.origin + t * ray.direction;
    }

private:
    engine::HeadlessPlatform _platform;
    engine::Engine _engine{_platform, 1};
    engine::Camera* _camera = nullptr;
};

// ---- Pixels -------------------------------------------------------------------------------------

bool IsSkin(Pixel p) {  // the head's skin, lit or in shade; not the orange or yellow food
    int rg = p.r - p.g, gb = p.g - p.b;
    return p.r > 140 && rg >= 22 && rg <= 90 && gb >= 15 && gb <= 90;
}
bool IsHair(Pixel p) {  // dark brown
    return p.r > p.g && p.g > p.b && p.r - p.b > 25 && p.r < 140 && p.g < 90;
}
bool IsBelt(Pixel p) {  // the band's grey stripes
    int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return hi - lo < 30 && hi > 20 && hi < 175;
}
PixelTest Near(glm::ivec3 rgb, int tolerance) {
    return [=](Pixel p) {
        glm::ivec3 d = glm::abs(glm::ivec3(p.r, p.g, p.b) - rgb);
        return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
    };
}
const PixelTest IsPaper = Near({255, 247, 230}, 28);
const PixelTest IsAccent = Near({255, 140, 38}, 40);
const PixelTest IsGood = Near({77, 204, 89}, 40);

// A rectangle in screen pixels, origin bottom left.
struct Box {
    int x0, y0, x1, y1;
};
// A rectangle of the layout: centre `x` and `fromTop` pixels below the top edge, `w` by `h`.
Box FromTop(int x, int fromTop, int w, int h) {
    int y = ScreenHeight - fromTop;
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

int Count(const engine::RgbaImage& image, Box b, const PixelTest& test) {
    int n = 0;
    for (int y = std::max(b.y0, 0); y < std::min(b.y1, image.height); ++y)
        for (int x = std::max(b.x0, 0); x < std::min(b.x1, image.width); ++x)
            if (test(image.At(x, y))) ++n;
    return n;
}

// The rows where the head can show (its top on a fully grown neck down to its chin on a short
// one), across the screen.
Box HeadBand(const Projector& camera, glm::vec3 head) {
    int top = static_cast<int>(camera.ToScreen(head + glm::vec3(0, 1.75f, 0)).y);
    int chin = static_cast<int>(camera.ToScreen(head + glm::vec3(0, -0.55f, -0.5f)).y);
    return {0, chin, 540, top};
}

// The mean x of the skin pixels in `b`, or -1 without any.
float SkinCentreX(const engine::RgbaImage& image, Box b) {
    double sum = 0;
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            if (IsSkin(image.At(x, y))) {
                sum += x;
                ++n;
            }
    return n ? static_cast<float>(sum / n) : -1.f;
}

// ---- Runs of the executable ----------------------------------------------------------------------

// The most draw calls of any frame of a run, from the renderer's own line at its end ("Renderer: N
// frames; draw calls a frame: median M, max X; ..."); -1 without that line.
int MaxDrawCalls(const std::string& log) {
    const std::string marker = "draw calls a frame: median ";
    size_t at = log.find(marker);
    if (at == std::string::npos) return -1;
    at = log.find(", max ", at);
    if (at == std::string::npos) return -1;
    return std::atoi(log.c_str() + at + 6);
}

// A frame's draw calls stay within this on every screen of the game.
constexpr int DrawCallBudget = 30;

struct Shot {
    int exitCode = -1;
    std::string log;
    engine::RgbaImage image;
};

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override { display = TestDisplay::Ensure(); }
    void TearDown() override { PinLoadedLibraries(); }

    std::vector<std::string> Command(float at, bool autoplay, const char* step, int fps) const {
        std::vector<std::string> argv = {CHOWLINE_BINARY,
                                         "--seed",
                                         "3",
                                         "--step",
                                         step,
                                         "--fps",
                                         std::to_string(fps),
                                         "--data-dir",
                                         (dir.path() / "data").string()};
        argv.insert(argv.end(),
                    {"--screenshot", (dir.path() / "shot.png").string(), "--at", std::to_string(at)});
        if (autoplay) argv.insert(argv.begin() + 1, "--autoplay");
        return argv;
    }
    std::vector<std::string> Env() const {
        std::vector<std::string> env = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
#if defined(__SANITIZE_ADDRESS__)
        // The X, D-Bus and Mesa libraries keep a few allocations to the end of the process, some in
        // libraries already unloaded by then (see LeakChecks.cpp); the game's own code is leak-checked
        // by the headless runs. Every other sanitizer error still fails the run.
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
#endif
        return env;
    }

    // An autoplayed run that ends with its screenshot at game time `at`: frames of 1/30 s, as fast
    // as they draw.
    Shot AutoplayShot(float at) {
        testsupport::ProcessResult r = testsupport::Run(Command(at, true, "0.0333333", 1000), Env());
        Shot shot{r.exitCode, r.out + r.err, {}};
        if (std::filesystem::exists(dir.path() / "shot.png"))
            shot.image = engine::LoadPng(dir.path() / "shot.png");
        return shot;
    }
    void ExpectCleanRun(const Shot& shot) {
        EXPECT_EQ(shot.exitCode, 0) << shot.log;
        EXPECT_NE(shot.log.find("First frame presented"), std::string::npos) << shot.log;
        int drawCalls = MaxDrawCalls(shot.log);
        EXPECT_GT(drawCalls, 0) << shot.log;
        EXPECT_LE(drawCalls, DrawCallBudget) << "draw calls in the busiest frame of the run";
        EXPECT_EQ(shot.log.find("does not draw"), std::string::npos)
            << "every icon the screens name is drawn\n"
            << shot.log;
        ASSERT_EQ(shot.image.width, 540);
        ASSERT_EQ(shot.image.height, ScreenHeight);
    }

    std::string display;
    TempDir dir;
};

TEST_F(GameWindowTest, PlayShowsTheStripedBeltAndTheHeadWhereTheStageCameraPutsThem) {
    Shot shot = AutoplayShot(10.f);
    ASSERT_NO_FATAL_FAILURE(ExpectCleanRun(shot));
    Projector camera("stage");
    auto scene = SceneFile();
    glm::vec3 belt = Vec3(scene.at("belt").at("position"));
    float length = scene.at("belt").at("length").get<float>();

    // Along a band of the belt, from the near end half-way up: grey, in stripes. Food riding over
    // the band is left out of the stripe count (its colours would move the light/dark threshold).
    std::vector<int> level;
    int grey = 0, samples = 0;
    for (float z = belt.z - 0.5f * length + 1.f; z < belt.z; z += 0.05f) {
        glm::vec2 at = camera.ToScreen({0.4f, belt.y, z});
        Pixel p = shot.image.At(static_cast<int>(at.x), static_cast<int>(at.y));
        ++samples;
        if (!IsBelt(p)) continue;
        ++grey;
        level.push_back(p.g);
    }
    ASSERT_FALSE(level.empty());
    const auto [lo, hi] = std::minmax_element(level.begin(), level.end());
    const int middle = (*lo + *hi) / 2;
    int stripes = 0;
    for (size_t i = 1; i < level.size(); ++i)
        if ((level[i] > middle) != (level[i - 1] > middle)) ++stripes;
    EXPECT_GT(*hi - *lo, 20) << "light and dark stripes";
    EXPECT_GT(grey, samples * 8 / 10) << "the belt's band along its length";
    EXPECT_GE(stripes, 12) << "light and dark stripes across the band";

    glm::vec3 head = Vec3(scene.at("head").at("position"));
    EXPECT_GT(Count(shot.image, HeadBand(camera, head), IsSkin), 6000) << "the head's skin below the belt";
    // Nothing of the head above the belt's near end.
    Box sky{0, static_cast<int>(camera.ToScreen({0, belt.y, belt.z}).y), 540, ScreenHeight};
    EXPECT_LT(Count(shot.image, sky, IsSkin), 1500);
}

TEST_F(GameWindowTest, BonusPhaseShowsTheHeadUnderTheGaugeAndTheTapCounter) {
    Shot shot = AutoplayShot(18.f);
    ASSERT_NO_FATAL_FAILURE(ExpectCleanRun(shot));
    Projector camera("head");
    glm::vec3 head = Vec3(SceneFile().at("head").at("position"));
    head.x = 0.f;  // the head slides to the middle for the bonus phase
    Box band = HeadBand(camera, head);
    EXPECT_GT(Count(shot.image, band, IsSkin), 15000) << "the head in close-up";
    float centre = SkinCentreX(shot.image, band);
    EXPECT_NEAR(centre, camera.ToScreen(head).x, 20.f) << "the head in the middle";
    // The whole head on its grown neck: the top of its hair shows, below the gauge's base line.
    int hairTop = -1;
    // Below the prompt's banner, whose orange-on-ink outline has the hair's browns in its blend.
    for (int y = 0; y < ScreenHeight - 200; ++y)
        if (Count(shot.image, {220, y, 320, y + 1}, IsHair) > 20) hairTop = y;
    EXPECT_GT(hairTop, band.y0) << "hair above the chin";
    EXPECT_LT(hairTop, ScreenHeight - 480) << "the hair's top below the gauge";

    // The gauge: a half disc whose centre is 480 pixels below the top, 198 pixels to its rim.
    EXPECT_GT(Count(shot.image, FromTop(270, 480 - 198, 16, 16), IsPaper), 40)
        << "the gauge's rim at the top";
    glm::ivec2 low = glm::ivec2(270, ScreenHeight - 480) +
                     glm::ivec2(glm::round(
                         167.f * glm::vec2(std::cos(glm::radians(150.f)), std::sin(glm::radians(150.f)))));
    EXPECT_GT(Count(shot.image, {low.x - 6, low.y - 6, low.x + 6, low.y + 6}, IsGood), 40) << "the low band";
    EXPECT_GT(Count(shot.image, FromTop(270, 380, 440, 220), IsAccent), 400) << "the needle and its hub";
    EXPECT_GT(Count(shot.image, FromTop(270, 120, 520, 130), IsAccent), 3000) << "\"TAP FAST!\"";
    // The tap counter at the bottom: light text on its dark plate.
    EXPECT_GT(Count(shot.image, {100, 75, 440, 145}, IsPaper), 800) << "the tap count";
}

TEST_F(GameWindowTest, ResultShowsItsTextAndMedalOverTheHappyHead) {
    Shot shot = AutoplayShot(24.f);
    ASSERT_NO_FATAL_FAILURE(ExpectCleanRun(shot));
    EXPECT_GT(Count(shot.image, FromTop(270, 180, 520, 160), IsAccent), 4000) << "\"YOU GAINED ... KG\"";
    auto medal = [](Pixel p) {
        return Near({204, 128, 77}, 40)(p) || Near({204, 209, 230}, 30)(p) || Near({255, 209, 51}, 40)(p);
    };
    EXPECT_GT(Count(shot.image, FromTop(270, 400, 270, 270), medal), 3000) << "one of the three medals";
    Projector camera("head");
    glm::vec3 head = Vec3(SceneFile().at("head").at("position"));
    head.x = 0.f;
    EXPECT_GT(Count(shot.image, HeadBand(camera, head), IsSkin), 15000) << "the head below the medal";
}

TEST_F(GameWindowTest, ThePauseMenuOverPlayDimsTheWholeScreenWithinTheDrawCallBudget) {
    // The busiest screen: the game behind a dimming overlay, switches, links and buttons, each with
    // its label.
    const auto script = dir.path() / "pause.txt";
    std::ofstream(script) << "3.0 key escape\n";
    std::vector<std::string> argv = Command(4.f, false, "0.0333333", 1000);
    argv.insert(argv.end(), {"--script", script.string()});
    testsupport::ProcessResult r = testsupport::Run(argv, Env());
    Shot shot{r.exitCode, r.out + r.err, {}};
    if (std::filesystem::exists(dir.path() / "shot.png"))
        shot.image = engine::LoadPng(dir.path() / "shot.png");
    ASSERT_NO_FATAL_FAILURE(ExpectCleanRun(shot));
    // No bright sky left at the top: the overlay covers it.
    const Box top = FromTop(270, 30, 540, 60);
    const int all = (top.x1 - top.x0) * (top.y1 - top.y0);
    EXPECT_GT(Count(shot.image, top,
                    [](Pixel p) {
                        return std::max({p.r, p.g, p.b}) < 130;
                    }),
              all * 95 / 100);
}

TEST_F(GameWindowTest, ASwitchOfThePauseMenuIsSavedWhenTheWindowGoesWithTheMenuOpen) {
    // Esc opens the menu, a tap switches music off, and the run ends with the menu still open.
    const auto script = dir.path() / "music.txt";
    std::ofstream(script) << "3.0 key escape\n3.8 tap 100 815\n";
    std::vector<std::string> argv = Command(4.5f, false, "0.0333333", 1000);
    argv.insert(argv.end(), {"--script", script.string()});
    testsupport::ProcessResult r = testsupport::Run(argv, Env());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    chowline::GameSettings settings((dir.path() / "data").string());
    ASSERT_TRUE(settings.Load()) << "no settings file was written\n" << r.err;
    EXPECT_FALSE(settings.IsMusicOn());
}

// ---- The game's own icons ------------------------------------------------------------------------

using GameIconsTest = WindowFixture;

TEST_F(GameIconsTest, TheHintGaugeAndMedalIconsDrawInsideTheirSquares) {
    const char* icons[] = {"hand",      "dial",        "dial-face",   "dial-low",     "dial-mid",
                           "dial-high", "medal-snack", "medal-feast", "medal-banquet"};
    auto& canvas = scene().CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    const int size = 120;
    std::vector<Box> cells;
    for (size_t i = 0; i < std::size(icons); ++i) {
        glm::ivec2 at(30 + 170 * static_cast<int>(i % 3), 1000 - 170 * static_cast<int>(i / 3));
        auto& go = scene().CreateObject(icons[i], &canvas.transform());
        auto& rect = go.AddComponent<engine::ui::RectTransform>();
        rect.pivot = glm::vec2(0.f);
        rect.Place(glm::vec2(0.f), glm::vec2(size), glm::vec2(at));
        go.AddComponent<engine::ui::Image>().sprite =
            engine::ui::MakeSprite(icons[i], glm::vec4(1.f), engine::ui::SpriteShape::Icon, icons[i]);
        cells.push_back({at.x, at.y, at.x + size, at.y + size});
    }
    engine::Log::Capture log;
    const engine::RgbaImage& image = Frame();
    auto drawn = [](Pixel p) { return !window_test::Near(p, Background(), 24); };
    for (size_t i = 0; i < cells.size(); ++i) {
        const Box& c = cells[i];
        EXPECT_GT(Count(image, c, drawn), size * size / 40) << icons[i] << " draws";
        int ring = Count(image, {c.x0 - 6, c.y0 - 6, c.x1 + 6, c.y1 + 6}, drawn) - Count(image, c, drawn);
        EXPECT_EQ(ring, 0) << icons[i] << " stays inside its square";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "every one is a known icon";
    // The gauge is a half disc: nothing of it below its centre line.
    const Box& face = cells[2];
    EXPECT_EQ(Count(image, {face.x0, face.y0, face.x1, face.y0 + size / 2 - 2}, drawn), 0);
    EXPECT_GT(Count(image, {face.x0, face.y0 + size / 2 + 2, face.x1, face.y1}, drawn), size * size / 3);
    // Each medal looks different: a result reads at a glance.
    auto differ = [&](const Box& a, const Box& b) {
        int n = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (drawn(image.At(a.x0 + x, a.y0 + y)) != drawn(image.At(b.x0 + x, b.y0 + y))) ++n;
        return n;
    };
    EXPECT_GT(differ(cells[6], cells[7]), 300);
    EXPECT_GT(differ(cells[7], cells[8]), 300);
    EXPECT_GT(differ(cells[6], cells[8]), 300);
}

// ---- A real drag --------------------------------------------------------------------------------

// The frames a run's recording (`--record`) holds so far: game time at each frame's end and the
// pointer as the game read it in that frame.
struct RecordedFrame {
    double time = 0;
    bool held = false, up = false;
    float x = 0;
};
std::vector<RecordedFrame> RecordedFrames(const std::filesystem::path& file) {
    std::vector<RecordedFrame> frames;
    std::ifstream in(file);
    double time = 0;
    for (std::string line; std::getline(in, line);) {
        if (in.eof()) break;  // a line still being written
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("dt")) continue;
        time += j["dt"].get<double>();
        const auto& p = j["p"];
        frames.push_back({time, p[1].get<int>() != 0, p[2].get<int>() != 0, p[3].get<float>()});
    }
    return frames;
}

// Waits until a recorded frame after the first `from` satisfies `done`; its index, or -1 after
// `seconds` (a safety net: the game writes a frame line every frame).
long WaitForFrame(const std::filesystem::path& file, std::size_t from,
                  const std::function<bool(const RecordedFrame&)>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        auto frames = RecordedFrames(file);
        for (std::size_t i = from; i < frames.size(); ++i)
            if (done(frames[i])) return static_cast<long>(i);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

TEST_F(GameWindowTest, AMouseDragMovesTheHeadAsFarAsTheFingerMovedOverTheField) {
    // No autoplay: the pointer is the real mouse. Each step of the drag waits until the game has
    // read the one before in its frames (from its recording), however slowly frames or xdotool
    // come on a busy machine; the screenshot is taken well after the drag in game time.
    constexpr float ShotAt = 10.f;
    const auto record = dir.path() / "run.jsonl";
    auto argv = Command(ShotAt, false, "0.0166667", 60);
    argv.insert(argv.end(), {"--record", record.string()});
    Running game(argv, Env());
    ASSERT_TRUE(game.WaitFor("Level 1 started", 60.0)) << game.output;
    const glm::ivec2 press(270, 600), middle(310, 600), release(350, 600);  // window pixels, top left
    auto mouse = [](std::vector<std::string> actions) {
        std::vector<std::string> argv{"xdotool", "search", "--sync", "--name", "Chowline"};
        argv.insert(argv.end(), actions.begin(), actions.end());
        return RunProgram(argv);
    };
    auto moveTo = [](glm::ivec2 p) {
        return std::vector<std::string>{"mousemove", "--window", "%1", std::to_string(p.x),
                                        std::to_string(p.y)};
    };
    // Press in the middle of the field once play has begun: 1.5 s of game time after the level
    // started, well after the card before the level has gone.
    long started = WaitForFrame(
        record, 0, [](const RecordedFrame&) { return true; }, 60.0);
    ASSERT_GE(started, 0) << "no frame recorded\n" << game.output;
    const double pressAt = RecordedFrames(record).back().time + 1.5;
    ASSERT_GE(WaitForFrame(
                  record, 0, [&](const RecordedFrame& f) { return f.time >= pressAt; }, 60.0),
              0)
        << game.output;
    ASSERT_EQ(mouse(moveTo(press)), 0) << "xdotool failed (is the xdotool package installed?)";
    ASSERT_EQ(mouse({"mousedown", "1"}), 0);
    long down = WaitForFrame(
        record, 0, [](const RecordedFrame& f) { return f.held; }, 60.0);
    ASSERT_GE(down, 0) << "the press never reached the game\n" << game.output;
    // Held still for a few frames after the press, so that it is seen where it was made.
    ASSERT_GE(
        WaitForFrame(
            record, static_cast<std::size_t>(down) + 5, [](const RecordedFrame&) { return true; }, 60.0),
        0);
    ASSERT_EQ(mouse(moveTo(middle)), 0);
    long halfway = WaitForFrame(
        record, static_cast<std::size_t>(down),
        [&](const RecordedFrame& f) { return f.held && f.x >= middle.x - 1; }, 60.0);
    ASSERT_GE(halfway, 0) << "the first move never reached the game";
    ASSERT_EQ(mouse(moveTo(release)), 0);
    // Held still at the end for a few frames: a release in the frame of the last move would leave
    // that move unseen.
    long there = WaitForFrame(
        record, static_cast<std::size_t>(halfway),
        [&](const RecordedFrame& f) { return f.held && f.x >= release.x - 1; }, 60.0);
    ASSERT_GE(there, 0) << "the second move never reached the game";
    ASSERT_GE(
        WaitForFrame(
            record, static_cast<std::size_t>(there) + 5, [](const RecordedFrame&) { return true; }, 60.0),
        0);
    ASSERT_EQ(mouse({"mouseup", "1"}), 0);
    long up = WaitForFrame(
        record, static_cast<std::size_t>(there), [](const RecordedFrame& f) { return !f.held; }, 60.0);
    ASSERT_GE(up, 0) << "the release never reached the game";
    ASSERT_LT(RecordedFrames(record)[static_cast<std::size_t>(up)].time, ShotAt)
        << "the drag ended after the screenshot's moment";
    ASSERT_EQ(game.Finish(120.0), 0) << game.output;
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "shot.png")) << game.output;
    engine::RgbaImage image = engine::LoadPng(dir.path() / "shot.png");

    // Where the game's own reading of the drag puts the head: the press and release pixels on the
    // plane z = 0, the head's x offset by their difference (within its ±1 limits).
    Projector camera("stage");
    auto pixel = [](glm::ivec2 p) { return glm::vec2(p.x + 0.5f, ScreenHeight - (p.y + 0.5f)); };
    float moved = camera.OnFloorPlane(pixel(release)).x - camera.OnFloorPlane(pixel(press)).x;
    ASSERT_GT(moved, 0.3f);
    glm::vec3 start = Vec3(SceneFile().at("head").at("position"));
    glm::vec3 end = start + glm::vec3(std::clamp(moved, -1.f, 1.f), 0, 0);
    Box band = HeadBand(camera, start);
    float centre = SkinCentreX(image, band);
    ASSERT_GT(centre, 0.f) << "the head shows";
    EXPECT_NEAR(centre, camera.ToScreen(end + glm::vec3(0, 0.2f, -0.3f)).x, 15.f)
        << "the head followed the finger";
    EXPECT_GT(centre - camera.ToScreen(start).x, 60.f) << "it left the middle, to the right";
}

}  // namespace
}  // namespace window_test
