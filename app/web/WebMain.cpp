// The browser entry: builds the game on the browser backend, once the page has loaded the data
// folder from IndexedDB, and hands the frame loop to the browser, which calls one GameRun step per
// animation frame. The game runs until the page goes; nothing here ever returns it.
//
// Each finished level prints the same line as a headless run (on the console), so a seed can be
// compared across backends; with ?record=1 the run is recorded, and window.chowlineReplay() gives the
// recording as a replay file that `chowline --replay` plays on the desktop.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "content/ContentData.h"
#include "content/GameContent.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Ray.h"
#include "engine/platform/web/FetchTransport.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Button.h"
#include "game/head/HeadView.h"
#include "game/settings/GameSettings.h"
#include "game/states/GameState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/ui/TurnUprightCard.h"
#include "game/world/Game.h"
#include "play/GameRun.h"
#include "play/LevelReport.h"
#include "play/UiElements.h"
#include "play/tools/RecordingPlatform.h"

namespace {

// The page's one game; it lives as long as the page.
struct WebGame {
    std::unique_ptr<engine::WebPlatform> platform;
    std::unique_ptr<engine::GlRenderer> renderer;
    // With ?record=1: between the browser backend and the game, keeping every frame's input.
    std::unique_ptr<chowline::tools::RecordingPlatform> recorder;
    std::unique_ptr<chowline::play::GameRun> run;
    // The finished levels' lines, each with the count of frames played when it was finished.
    std::vector<std::pair<long, std::string>> levels;
};

std::unique_ptr<WebGame> g_game;

// The game's own work per frame (a step: input, update, render calls), for the page's figures.
struct StepTimes {
    long frames = 0;
    double totalMs = 0, maxMs = 0;
};
StepTimes g_steps;

void Fail(const std::string& message) {
    engine::Log::Error("{}", message);
    engine::WebPlatform::ShowFatalError(message);
}

// The interface's elements (play/UiElements) as the page's tests read them.
nlohmann::json UiJson(const std::vector<chowline::play::UiElement>& elements) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : elements)
        out.push_back({{"name", e.name},
                       {"kind", e.kind == chowline::play::UiElement::Kind::Button ? "button" : "text"},
                       {"rect", {e.rect.x, e.rect.y, e.rect.width, e.rect.height}}});
    return out;
}

// What the game is doing, for the page's tests and console: the state on screen, the level, the
// head's place in the world and on the screen (pixels, origin bottom left) and the switches.
std::string StateJson() {
    using namespace chowline;
    nlohmann::json j;
    if (!g_game || !g_game->run || g_game->run->finished()) return "{}";
    content::GameContent& content = g_game->run->content();
    GameLoopState* current = content.gameScreen().States().Current();
    const char* state = dynamic_cast<PauseState*>(current)        ? "pause"
                        : dynamic_cast<MultiplierState*>(current) ? "bonus"
                        : dynamic_cast<PlayState*>(current)       ? "play"
                        : current                                 ? "other"
                                                                  : "none";
    j["state"] = state;
    j["level"] = content.game().CurrentLevel();
    glm::vec3 head = content.head().transform().position();
    j["headX"] = head.x;
    engine::Engine& engine = engine::Engine::Get();
    const engine::PointerState& pointer = engine.platform().Pointer();
    j["pointer"] = {pointer.position.x, pointer.position.y, pointer.held};
    if (const engine::Camera* camera = engine::Camera::main(engine.scene())) {
        glm::vec3 screen = camera->WorldToScreenPoint(head);
        j["headScreen"] = {screen.x, screen.y};
        // Where the pointer points on the plane z = 0, the plane the game reads a drag on.
        engine::Ray ray = camera->ScreenPointToRay(pointer.position);
        if (ray.direction.z != 0.f)
            j["pointerFloorX"] = (ray.origin + ray.direction * (-ray.origin.z / ray.direction.z)).x;
    }
    // The buttons a press can reach now, by object name: the rectangles their presses land in, in
    // screen pixels (a round button takes the disc inscribed in its rectangle).
    nlohmann::json buttons = nlohmann::json::object();
    for (engine::ui::Button* b : engine.scene().FindObjectsOfType<engine::ui::Button>()) {
        if (!b->IsInteractable()) continue;
        engine::PixelRect r = b->HitRect();
        if (r.width <= 0.f) continue;
        buttons[b->gameObject().name()] = {r.x, r.y, r.width, r.height};
    }
    j["buttons"] = buttons;
    const auto cards = engine.scene().FindObjectsOfType<TurnUprightCard>();
    const bool card = !cards.empty() && cards.front()->shown();
    j["card"] = card;
    if (card || engine.scene().Find("SafeArea"))
        j["ui"] = UiJson(chowline::play::VisibleUiElements(engine.scene()));
    const engine::PixelRect safeArea = g_game->platform->SafeArea();
    j["safe"] = {safeArea.x, safeArea.y, safeArea.width, safeArea.height};
    j["screen"] = {g_game->platform->ScreenSize().x, g_game->platform->ScreenSize().y};
    j["music"] = content.settings().IsMusicOn();
    j["audio"] = g_game->platform->AudioState();
    j["musicPlaying"] = g_game->platform->MusicPlaying();
    j["sound"] = content.settings().IsSoundOn();
    j["vibration"] = content.settings().IsVibrOn();
    j["settingsFile"] = content.settings().FilePath();
    j["gameTime"] = engine.clock().time();
    j["steps"] = {{"frames", g_steps.frames}, {"totalMs", g_steps.totalMs}, {"maxMs", g_steps.maxMs}};
    j["analyticsQueued"] = engine::AnalyticsClient::Instance().QueuedCount();
    return j.dump();
}

bool Frame() {
    try {
        auto start = std::chrono::steady_clock::now();
        bool more = g_game->run->Step();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++g_steps.frames;
        g_steps.totalMs += ms;
        g_steps.maxMs = std::max(g_steps.maxMs, ms);
        if (more) {
            engine::AnalyticsClient::Instance().Pump();
            return true;
        }
        g_game->run->Finish();
    } catch (const std::exception& e) {
        Fail(std::string("The game stopped: ") + e.what());
    }
    return false;
}

// The recording so far as a replay file, ending with the lines of the levels finished within it.
std::string ReplayText() {
    if (!g_game || !g_game->recorder) return {};
    std::vector<std::string> lines;
    for (const auto& [frames, line] : g_game->levels)
        if (frames <= g_game->recorder->FramesRecorded()) lines.push_back(line);
    return g_game->recorder->Text(lines);
}

}  // namespace

// The page's functions for the recording: window.chowlineReplay() answers the replay file's text,
// window.chowlineSaveReplay() offers it as a download. Both say so when the page does not record.
// clang-format off
EM_JS(void, chowline_expose_replay, (const char* seedText), {
    var seed = UTF8ToString(seedText);
    function replay() {
        var text = Module._chowline_replay();
        if (!text) throw new Error('This page is not recording: open it with ?record=1');
        return UTF8ToString(text);
    }
    Module.chowlineReplay = window.chowlineReplay = replay;
    window.chowlineSaveReplay = function() {
        var link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([replay()], {type: 'application/x-ndjson'}));
        link.download = 'chowline-replay-' + seed + '.jsonl';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
    };
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE const char* chowline_replay() {
    static std::string text;
    text = ReplayText();
    return text.empty() ? nullptr : text.c_str();
}

int main() {
    try {
        g_game = std::make_unique<WebGame>();
        WebGame& game = *g_game;
        engine::WebPlatformOptions po;
        if (std::string step = engine::WebPlatform::PageOption("step"); !step.empty()) {
            char* end = nullptr;
            float value = std::strtof(step.c_str(), &end);
            if (end && *end == '\0' && value > 0.f && value <= 0.1f)
                po.fixedStep = value;
            else
                engine::Log::Error("The page's step \"{}\" is not a number of seconds above 0 and up to 0.1",
                                   step);
        }
        // ?pixelratio=R draws up to R device pixels per CSS pixel (the full density of a 3x phone, say).
        if (std::string cap = engine::WebPlatform::PageOption("pixelratio"); !cap.empty()) {
            char* end = nullptr;
            float value = std::strtof(cap.c_str(), &end);
            if (end && *end == '\0' && value >= 0.25f && value <= 8.f)
                po.maxPixelRatio = value;
            else
                engine::Log::Error("The page's pixel ratio \"{}\" is not a number from 0.25 to 8", cap);
        }
        game.platform = std::make_unique<engine::WebPlatform>(po);
        // The browser has no threads here: uploads go by fetch, pumped once a frame.
        engine::AnalyticsClient::Instance().UseAsyncTransport(engine::web::MakeFetchTransport());
        chowline::play::RunOptions options;
        // The address may ask for the built-in player (a demo, and the tests), a fixed seed and a
        // fixed step of game time per frame.
        options.autoplay = engine::WebPlatform::PageOption("autoplay") == "1";
        if (std::string seed = engine::WebPlatform::PageOption("seed"); !seed.empty()) {
            char* end = nullptr;
            unsigned long long value = std::strtoull(seed.c_str(), &end, 10);
            if (end && *end == '\0' && seed[0] != '-')
                options.seed = value;
            else
                engine::Log::Error("The page's seed \"{}\" is not a whole number; using a random one", seed);
        }
        // The same line per finished level as a headless run prints.
        options.onLevel = [&game](const chowline::play::LevelStats& level) {
            std::string line = level.Line();
            std::puts(line.c_str());
            game.levels.emplace_back(g_steps.frames + 1, std::move(line));
        };
        engine::Platform* platform = game.platform.get();
        const bool record = engine::WebPlatform::PageOption("record") == "1";
        if (record) {
            if (!options.seed) {
                std::random_device device;
                options.seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
            }
            game.recorder = std::make_unique<chowline::tools::RecordingPlatform>(
                *game.platform, chowline::tools::RecordingHeader(*game.platform, *options.seed, "phone", {}));
            platform = game.recorder.get();
            engine::Log::Info(
                "Recording this run (seed {}): window.chowlineReplay() gives the replay file, "
                "window.chowlineSaveReplay() downloads it",
                *options.seed);
        }
        chowline_expose_replay(std::to_string(options.seed.value_or(0)).c_str());
        options.onBuilt = [&game](chowline::content::GameContent&) {
            game.renderer = std::make_unique<engine::GlRenderer>(*game.platform);
            engine::Engine& engine = engine::Engine::Get();
            engine.SetRenderHook([&game, &engine] { game.renderer->Render(engine.scene()); });
        };
        game.run = std::make_unique<chowline::play::GameRun>(*platform, std::move(options));
        game.platform->ExposeState(&StateJson);
        game.platform->OnHidden([&game] {
            // No frame may run again: the open pause menu's switches are saved now, and the
            // data folder is written back before the handler returns.
            game.run->SaveNow();
            EM_ASM({
                if (Module.chowlinePersist) Module.chowlinePersist();
            });
            engine::AnalyticsClient& analytics = engine::AnalyticsClient::Instance();
            analytics.OnBackground();
            analytics.SendBeacon();
        });
    } catch (const chowline::content::ContentError& e) {
        Fail(std::string("The game's content is damaged: ") + e.what());
        return 1;
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
    g_game->platform->RunLoop(&Frame);
    return 0;
}
