// The tween manager advancing 1000 running tweens (looping moves on 1000 transforms) by one frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

void BM_TweenUpdate(benchmark::State& state) {
    namespace tw = engine::tween;
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& t = engine.scene().CreateObject("Mover").transform();
        // With 1000 movers the targets cycle through 1 to 7 and the durations spread from 0.5 to
        // 1.499 s, so the turning points fall in different frames. Endless loops keep the tweens
        // from finishing, so the load stays the same however many passes run.
        tw::MoveX(t, 1.f + static_cast<float>(i % 7), 0.5f + 0.001f * static_cast<float>(i))
            .SetEase(tw::Ease::InOutSine)
            .SetLoops(-1, tw::LoopType::Yoyo);
    }
    engine::TweenManager& tweens = engine.tweens();
    tweens.BeginFrame();
    tweens.Update(1.f / 60);  // takes the new tweens in
    long allocations = 0;
    for (auto _ : state) {
        // Made anew each pass and read straight after the update, so setup and the warm-up update
        // stay out of the allocation figure.
        bench::CountAllocations counter;
        tweens.Update(1.f / 60);
        allocations += counter.Count();
    }
    state.counters["running"] = tweens.ActiveCount();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
