// One frame of play with 0, 50 and 200 live food items: input, spawner, food moves, head, belt,
// trigger contacts and tweens, as Engine::Frame runs them. The frame must stay far below 1 % of a
// 60 Hz frame and must not allocate once play is steady.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "PlayingGame.h"

namespace {

void PlayFrames(benchmark::State& state, bool autoplay) {
    bench::PlayingGame game(autoplay);
    game.HoldItems(static_cast<int>(state.range(0)));
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Reset();
        state.ResumeTiming();
        bench::CountAllocations counter;
        bool running = game.engine().Frame();
        allocations += counter.Count();
        benchmark::DoNotOptimize(running);
    }
    state.counters["items"] = static_cast<double>(game.ItemCount());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// A finger held down and dragged to and fro by the platform's scripted pointer.
void BM_PlayFrame(benchmark::State& state) {
    PlayFrames(state, false);
}
BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The built-in player decides the pointer (it projects the food through the camera every frame).
void BM_PlayFrameAutoplay(benchmark::State& state) {
    PlayFrames(state, true);
}
BENCHMARK(BM_PlayFrameAutoplay)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
