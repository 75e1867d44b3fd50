// The browser entry: builds the game on the browser backend, once the page has loaded the data
// folder from IndexedDB, and hands the frame loop to the browser, which calls one GameRun step per
// animation frame. The game runs until the page goes; nothing here ever returns it.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentData.h"
#include "content/GameContent.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/head/HeadView.h"
#include "game/settings/GameSettings.h"
#include "game/states/GameState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/world/Game.h"
#include "play/GameRun.h"

namespace {

// The page's one game; it lives as long as the page.
struct WebGame {
    std::unique_ptr<engine::WebPlatform> platform;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<chowline::play::GameRun> run;
};

std::unique_ptr<WebGame> g_game;

void Fail(const std::string& message) {
    engine::Log::Error("{}", message);
    engine::WebPlatform::ShowFatalError(message);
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
    if (const engine::Camera* camera = engine::Camera::main(engine::Engine::Get().scene())) {
        glm::vec3 screen = camera->WorldToScreenPoint(head);
        j["headScreen"] = {screen.x, screen.y};
    }
    j["screen"] = {g_game->platform->ScreenSize().x, g_game->platform->ScreenSize().y};
    j["music"] = content.settings().IsMusicOn();
    j["sound"] = content.settings().IsSoundOn();
    j["vibration"] = content.settings().IsVibrOn();
    j["settingsFile"] = content.settings().FilePath();
    j["gameTime"] = engine::Engine::Get().clock().time();
    j["timeScale"] = engine::Engine::Get().clock().timeScale();
    return j.dump();
}

bool Frame() {
    try {
        if (g_game->run->Step()) return true;
        g_game->run->Finish();
    } catch (const std::exception& e) {
        Fail(std::string("The game stopped: ") + e.what());
    }
    return false;
}

}  // namespace

int main() {
    try {
        g_game = std::make_unique<WebGame>();
        WebGame& game = *g_game;
        game.platform = std::make_unique<engine::WebPlatform>();
        chowline::play::RunOptions options;
        options.onBuilt = [&game](chowline::content::GameContent&) {
            game.renderer = std::make_unique<engine::GlRenderer>(*game.platform);
            engine::Engine& engine = engine::Engine::Get();
            engine.SetRenderHook([&game, &engine] { game.renderer->Render(engine.scene()); });
        };
        game.run = std::make_unique<chowline::play::GameRun>(*game.platform, std::move(options));
        game.platform->ExposeState(&StateJson);
        game.platform->OnPageHide([] { engine::AnalyticsClient::Instance().OnBackground(); });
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
