// Composing the whole scene (templates, objects, the seven installers, injection, the screens: the
// content::GameContent constructor) and playing one whole level headless with the built-in player.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "AllocationCounter.h"
#include "PlayingGame.h"
#include "content/ContentData.h"
#include "content/GameContent.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Log.h"
#include "play/GameRunner.h"

namespace {

void BM_ComposeScene(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const auto data = chowline::content::ContentData::Load(chowline::content::ContentData::DefaultDir());
    bench::ScratchDir dir;
    engine::HeadlessPlatform platform(dir.path());
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>(platform, 7);
        auto copy = data;
        state.ResumeTiming();
        auto content = std::make_unique<chowline::content::GameContent>(*engine, std::move(copy));
        state.PauseTiming();
        benchmark::DoNotOptimize(content.get());
        content.reset();
        engine.reset();
        state.ResumeTiming();
    }
    engine::AnalyticsClient::Instance().Shutdown();
}
BENCHMARK(BM_ComposeScene)->Unit(benchmark::kMillisecond);

// play::RunGame as `chowline --headless --autoplay --levels 1` runs it, in a fresh data folder
// each time (so it is always the first level), content loading and composition included.
void BM_OneLevelAutoplay(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    long frames = 0;
    long frameAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<bench::ScratchDir>();
        auto platform = std::make_unique<engine::HeadlessPlatform>(dir->path());
        std::optional<bench::CountAllocations> counter;
        long counted = 0;
        chowline::play::RunOptions run;
        run.seed = 1;
        run.autoplay = true;
        run.levels = 1;
        run.onBuilt = [&](chowline::content::GameContent&) { counter.emplace(); };
        run.afterFrame = [&] { counted = counter->Count(); };
        state.ResumeTiming();
        auto result = chowline::play::RunGame(*platform, run);
        state.PauseTiming();
        counter.reset();
        frames += result.frames;
        frameAllocations += counted;
        platform.reset();
        dir.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(frameAllocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_OneLevelAutoplay)->Unit(benchmark::kMillisecond);

}  // namespace
