#pragma once
// The real game as play::GameRun builds it (the composed scene from the shipped content, the level
// report and the desktop controls) over a headless platform in a temporary data folder, brought into play:
// the play panel is current and the finger is down, dragging the head to and fro, or the built-in player
// steers.
// HoldItems keeps the spawner at a fixed count of live food items, laid out along the belt short of
// the mouth, so every benchmarked frame sees the same field.
#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <vector>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "play/AutoPlayer.h"

namespace chowline {
class FoodItem;
}

namespace bench {

// A temporary folder, removed with everything in it when this goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

class PlayingGame {
public:
    // `level`: the zero-based saved level to play (5 has poisoned and sideways food).
    explicit PlayingGame(bool autoplay = false, int level = 5);
    ~PlayingGame();

    engine::Engine& engine() { return *_engine; }
    chowline::content::GameContent& content() { return *_content; }

    // Replaces the live items with `count` new ones made by the game's own spawner and food factory
    // and remembers where each lies.
    void HoldItems(int count);
    // Before each measured frame: the items back where HoldItems laid them, the next spawn pushed
    // into the future, and the finger moved a little (the head follows it).
    void Reset();
    size_t ItemCount() const;

private:
    ScratchDir _dir;
    engine::HeadlessPlatform _platform;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<chowline::content::GameContent> _content;
    std::unique_ptr<chowline::play::AutoPlayer> _player;
    bool _autoplay;
    struct Held {
        engine::Ref<chowline::FoodItem> item;
        glm::vec3 local;
    };
    std::vector<Held> _held;
    glm::vec2 _press{0.f};
    long _frame = 0;
};

}  // namespace bench
