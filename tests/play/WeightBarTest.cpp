// The weight bar in the real game shows one mark at each stage end of the level being played.
#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "game/states/PlayState.h"

namespace {

using namespace played;

TEST(WeightBarTest, TheBarMarksEveryStageEndOfTheLevel) {
    chowline::play::RunOptions options;
    options.autoplay = true;
    PlayedGame g(options);
    ASSERT_TRUE(
        g.RunUntil([&] { return g.content().head().ProgressStages() > 0 && g.Is<chowline::PlayState>(); }));
    ASSERT_TRUE(g.RunUntil([&] {
        engine::GameObject* ticks = engine::Engine::Get().scene().Find("StageTicks");
        return ticks && !ticks->children().empty();
    })) << "no marks on the bar";
    const int stages = g.content().head().ProgressStages();
    ASSERT_GT(stages, 1);
    EXPECT_EQ(static_cast<int>(engine::Engine::Get().scene().Find("StageTicks")->children().size()),
              stages - 1);
}

}  // namespace
