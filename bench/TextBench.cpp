// A label's picture as the text cache makes it when the text changes: the glyphs of "28 kg" at the
// weight label's size, and the same with its outline drawn in (text::Outlined), so the outline's
// share of a text change shows beside the glyphs'.
#include <benchmark/benchmark.h>

#include "engine/render/text/GlyphFont.h"
#include "engine/render/text/TextOutline.h"

namespace {

const char* const FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int PixelSize = 60;
constexpr float OutlineTexels = 0.085f * PixelSize;  // the labels' outline at this size

engine::text::RgbaCanvas Picture(const engine::text::Coverage& glyphs) {
    engine::text::RgbaCanvas c{glyphs.width, glyphs.height, {}};
    c.rgba.resize(glyphs.alpha.size() * 4);
    for (size_t i = 0; i < glyphs.alpha.size(); ++i)
        for (int k = 0; k < 4; ++k) c.rgba[i * 4 + static_cast<size_t>(k)] = glyphs.alpha[i];
    return c;
}

void BM_LabelGlyphs(benchmark::State& state) {
    engine::text::GlyphFont font(FontFile);
    for (auto _ : state) benchmark::DoNotOptimize(Picture(font.Render("28 kg", PixelSize)));
}
BENCHMARK(BM_LabelGlyphs)->Unit(benchmark::kMicrosecond);

void BM_LabelGlyphsOutlined(benchmark::State& state) {
    engine::text::GlyphFont font(FontFile);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::text::Outlined(Picture(font.Render("28 kg", PixelSize)),
                                                        OutlineTexels, {0.1f, 0.1f, 0.15f, 1.f}));
}
BENCHMARK(BM_LabelGlyphsOutlined)->Unit(benchmark::kMicrosecond);

}  // namespace
