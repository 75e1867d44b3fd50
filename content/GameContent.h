#pragma once
// The authored game: builds the one scene (entry, installers, screen root and screen templates, the
// playing field with conveyor, spawn points and head, the camera, the inputs, analytics) from the
// content data, then composes it, which starts the first level's route.
#include <memory>
#include <vector>

#include "content/ContentData.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"

namespace chowline {
class Game;
class GameResult;
class GameSettings;
class GameState;
class HeadView;
}  // namespace chowline

namespace engine::di {
class Container;
}

namespace chowline::content {

class GameContent {
public:
    // Builds and composes the scene in `engine` (its platform's data folder holds the saved files).
    // `startsAnalytics`: false when the game is built again within a launch (a content reload),
    // which must not count or report another session.
    GameContent(engine::Engine& engine, ContentData data, bool startsAnalytics = true);
    // Removes the scene it built (its objects refer to the templates owned here).
    ~GameContent();
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    const ContentData& data() const { return _data; }
    engine::di::Container& container() const;
    Game& game() const;
    HeadView& head() const;
    GameState& gameScreen() const;
    GameResult& result() const;
    GameSettings& settings() const { return *_settings; }

private:
    void BuildTemplates();
    void BuildScene();

    engine::Engine& _engine;
    ContentData _data;
    engine::Scene _assets{false};
    std::vector<std::unique_ptr<engine::Prefab>> _good, _bad, _screens;
    std::shared_ptr<GameSettings> _settings;
    engine::GameObject* _entry = nullptr;
    bool _startsAnalytics = true;
};

}  // namespace chowline::content
