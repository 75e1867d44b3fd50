// The head's weight update: the progress model alone (HeadProgress::SetWeight with the shipped
// level records) and a whole good bite on the composed head (HeadView::Eat: weight, feedback,
// chewing and joy animations).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "PlayingGame.h"
#include "content/ContentData.h"
#include "game/head/HeadProgress.h"
#include "game/head/HeadView.h"
#include "game/world/FoodItem.h"
#include "game/world/Game.h"
#include "game/world/ItemSpawn.h"

namespace {

void BM_HeadProgressSetWeight(benchmark::State& state) {
    auto levels = std::make_shared<const chowline::LevelSettingsArray>(
        chowline::content::ContentData::Load(chowline::content::ContentData::DefaultDir()).levels);
    chowline::HeadProgress progress(levels);
    progress.SetCurrentLevel(5);
    float lastPercent = 0.f;
    int stages = 0;
    progress.OnProgress([&](float percent, int) { lastPercent = percent; })
        .OnCompleteStage([&](int) { ++stages; })
        .OnCompleteProgress([](int) {});
    const int target = progress.TargetWeight();
    int weight = 0;
    long allocations = 0;
    for (auto _ : state) {
        bench::CountAllocations counter;
        progress.SetWeight(weight);
        allocations += counter.Count();
        weight = (weight + 3) % target;
    }
    benchmark::DoNotOptimize(lastPercent);
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadProgressSetWeight)->Unit(benchmark::kNanosecond);

// One bite a frame, as in play; only the bite is timed. The weight goes back to 0 before the
// target so the level never completes.
void BM_HeadViewEat(benchmark::State& state) {
    bench::PlayingGame game;
    game.HoldItems(1);
    chowline::FoodItem* item = game.content().game().Spawner().Items().front();
    chowline::HeadView& head = game.content().head();
    const int nearTarget = 90;  // level 6 of the shipped content targets 100 kg
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (head.Weight() + item->Weight() >= nearTarget) head.ResetProgress();
        game.Reset();
        game.engine().Frame();
        state.ResumeTiming();
        bench::CountAllocations counter;
        head.Eat(*item);
        allocations += counter.Count();
    }
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadViewEat)->Unit(benchmark::kMicrosecond);

}  // namespace
