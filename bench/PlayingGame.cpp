#include "PlayingGame.h"

#include <unistd.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "content/ContentData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/states/GameState.h"
#include "game/states/PlayState.h"
#include "game/world/FoodItem.h"
#include "game/world/Game.h"
#include "game/world/ItemSpawn.h"
#include "play/DesktopControls.h"
#include "play/LevelReport.h"

namespace bench {

ScratchDir::ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "chowline-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    _path = tmpl;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

PlayingGame::PlayingGame(bool autoplay, int level) : _platform(_dir.path()), _autoplay(autoplay) {
    engine::Log::SetQuiet(true);
    _engine = std::make_unique<engine::Engine>(_platform, 7);
    // Saved past the first level with bad food (index 2), as the default level 5 is, the poison
    // hint and its tweens stay out of the steady frames measured.
    _engine->prefs().SetInt(chowline::Game::CurrentLevelKey, level);
    _content = std::make_unique<chowline::content::GameContent>(
        *_engine, chowline::content::ContentData::Load(chowline::content::ContentData::DefaultDir()));
    _engine->scene()
        .CreateObject("LevelReport")
        .AddComponent<chowline::play::LevelReport>()
        .Setup(*_content, [](const chowline::play::LevelStats&) {});
    _player = std::make_unique<chowline::play::AutoPlayer>(*_engine, *_content);
    if (_autoplay) _player->Install();
    _engine->scene()
        .CreateObject("DesktopControls")
        .AddComponent<chowline::play::DesktopControls>()
        .Setup(*_content);
    // Through loading and the menu into play; the drag handlers are live once the slide is over.
    chowline::GameState& screen = _content->gameScreen();
    bool playing = _engine->RunUntil(
        [&] {
            return dynamic_cast<chowline::PlayState*>(screen.States().Current()) &&
                   screen.gameObject().activeInHierarchy();
        },
        60 * 60);
    if (!playing) throw std::runtime_error("the game did not reach play within a minute");
    _engine->RunFrames(30);
    _press = glm::vec2(_platform.ScreenSize()) * glm::vec2(0.5f, 0.32f);
    if (!_autoplay) _platform.PointerDown(_press);
    _engine->RunFrames(2);
}

PlayingGame::~PlayingGame() {
    _platform.SetInputFilter(nullptr);
    _content.reset();
    _engine.reset();
}

void PlayingGame::HoldItems(int count) {
    chowline::ItemSpawn& spawn = _content->game().Spawner();
    spawn.Shuffle();
    for (chowline::FoodItem* item : spawn.Items()) spawn.DestroyItem(*item);
    _engine->RunFrames(60);  // the destroy timers run out
    // Spawn steps of zero: every tick makes an item, from the game's own food choice.
    spawn.SpeedUpSpawn(10);
    spawn.Shuffle();
    for (int i = 0; i < count; ++i) spawn.OnTick();
    spawn.SetCurrentLevel(spawn.CurrentLevel());  // the level's own steps again
    spawn.Shuffle();
    _held.clear();
    int i = 0;
    for (chowline::FoodItem* item : spawn.Items()) {
        // Spread along the first 25 units of the belt (the mouth is past 35).
        glm::vec3 local = item->transform().localPosition();
        local.z += 0.25f * static_cast<float>(i++ % 100);
        item->transform().SetLocalPosition(local);
        _held.push_back({engine::Ref<chowline::FoodItem>(item), local});
    }
    _engine->RunFrames(2);  // every item has made its first (sideways) move
    Reset();
}

void PlayingGame::Reset() {
    for (const Held& h : _held)
        if (chowline::FoodItem* item = h.item.Get()) item->transform().SetLocalPosition(h.local);
    _content->game().Spawner().Shuffle();
    if (_autoplay) return;
    float sway = std::sin(static_cast<float>(_frame++) * 0.05f) * 0.15f;
    _platform.PointerMove(_press + glm::vec2(sway * static_cast<float>(_platform.ScreenSize().x), 0.f));
}

size_t PlayingGame::ItemCount() const {
    return _content->game().Spawner().Count();
}

}  // namespace bench
