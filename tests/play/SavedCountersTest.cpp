// Saved counters edited to the top of the 32-bit range, through the real game: the level number
// and the session count stay there instead of wrapping around, and the player's progress is kept.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "PlayedGame.h"
#include "content/ContentData.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Label.h"
#include "game/states/PlayState.h"
#include "game/world/Game.h"

namespace {

using namespace played;
using namespace chowline;

// This is 2147483647, the number written out in the label and log checks below; adding one to an
// int of this value would overflow.
constexpr int Top = std::numeric_limits<int>::max();

// Returns the properties of the events of one type, in file order. The file is read afresh on each
// call, so a test can ask again while the game goes on writing. A file that can't be opened gives
// an empty list, while a line that isn't complete JSON makes the parser throw.
std::vector<nlohmann::json> Events(const std::filesystem::path& dir, const std::string& type) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "analytics_events.jsonl");
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        auto e = nlohmann::json::parse(line);
        // A line without an event type compares as null here and is passed over.
        if (e["event_type"] == type) out.push_back(e["event_properties"]);
    }
    return out;
}

TEST(SavedCountersTest, CountersAtTheTopOfTheRangeStayThereAndTheProgressIsKept) {
    // Levels are indexed from 0, so five levels would give 4. The same index is expected in the
    // prefs after the level has been completed.
    const int last =
        static_cast<int>(content::ContentData::Load(content::ContentData::DefaultDir()).levels.size()) - 1;
    auto prepare = [&](const std::filesystem::path& dir) {
        engine::Prefs prefs(dir / "prefs.json");
        prefs.SetInt(Game::CurrentLevelKey, last);
        prefs.SetInt(Game::FakeLevelKey, Top);
        prefs.SetInt("session_count", Top);
    };
    play::RunOptions options;
    options.autoplay = true;
    // Declared before the game so that it is there for what the constructor logs.
    engine::Log::Capture log;
    PlayedGame game(options, "", prepare);
    ASSERT_TRUE(game.RunUntil([&] { return game.Is<PlayState>(); }));
    // A state's own work starts 15 frames after its request, so 20 frames leave time for the label
    // to be filled.
    game.Frames(20);
    auto* label = engine::Engine::Get().scene().Find("LevelIndicator");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::ui::Label>()->text(), "Level\n2147483647");

    // The level ends and the next begins on the same number; nothing wrapped, nothing was reset.
    ASSERT_TRUE(game.RunUntil([&] {
        // The number and the play state can both hold in the first level already, so the completed
        // event is what shows that a level has ended. It stands last so that the file is read just
        // in frames where the other two hold.
        return game.content().game().FakeLevel() == Game::MaxFakeLevel && game.Is<PlayState>() &&
               Events(game.dataDir(), "level_completed").size() == 1;
    }));
    // A second Prefs object reads the file itself, so the checks see what was saved and not the
    // running game's memory. The default of -1 makes a missing counter fail.
    engine::Prefs saved(game.dataDir() / "prefs.json");
    EXPECT_EQ(saved.GetInt(Game::CurrentLevelKey, -1), last);
    EXPECT_EQ(saved.GetInt(Game::FakeLevelKey, -1), Top);
    EXPECT_EQ(saved.GetInt("session_count", -1), Top);
    EXPECT_EQ(Events(game.dataDir(), "level_completed")[0]["level_id"], Top);
    // Index 1 is the second start, that of the level after the completed one.
    EXPECT_EQ(Events(game.dataDir(), "level_started").at(1)["level_id"], Top);
    EXPECT_EQ(Events(game.dataDir(), "session_start").at(0)["session_count"], Top);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "\"FakeLevel\" 2147483647 is as high as it goes"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "\"session_count\" 2147483647 is as high as it goes"));
}

}  // namespace
