// A label's picture as the text cache makes it when the text changes: the glyphs of "28 kg" at the
// weight label's size, and the same with its outline drawn in (text::Outlined), so the outline's
// share of a text change shows beside the glyphs'.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/render/text/GlyphFont.h"
#include "engine/render/text/GlyphOutlines.h"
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

// The result's count-up: "YOU GAINED n KG" with n changing every frame, outlined, at the result
// label's size on the desktop's phone window (60) and on a 1170-pixel-wide phone (130). The texture
// upload is not in it. BM_CountUpLabel: the outlined picture of a changed text as the text cache
// makes it, from glyph groups' pictures made once and kept (text::GlyphOutlines over GlyphFont's
// bitmaps), into the picture of the value before last, made again only where the two differ.
// BM_CountUpLabelWhole: the whole picture outlined, as for a text of too many glyphs.
namespace {

const glm::vec4 Dark{0.1f, 0.1f, 0.15f, 1.f};

engine::text::RgbaCanvas CountUpText(const engine::text::GlyphFont& font, int n, int size) {
    return Picture(font.Render("YOU GAINED " + std::to_string(n) + " KG", size));
}

void BM_CountUpLabelWhole(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const float outline = 0.085f * static_cast<float>(size);
    engine::text::GlyphFont font(FontFile);
    int n = 0;
    for (auto _ : state) {
        const engine::text::RgbaCanvas text = CountUpText(font, n++ % 1000, size);
        benchmark::DoNotOptimize(engine::text::Outlined(text, outline, Dark));
    }
}
BENCHMARK(BM_CountUpLabelWhole)->Arg(60)->Arg(130)->Unit(benchmark::kMicrosecond);

void BM_CountUpLabel(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const float outline = 0.085f * static_cast<float>(size);
    engine::text::GlyphFont font(FontFile);
    engine::text::GlyphOutlines outlines;
    // The text cache's two textures of a counter, each written over by the value after next.
    engine::text::OutlinedPicture pictures[2];
    engine::text::RgbaCanvas picture;
    const engine::text::LineMetrics metrics = font.Metrics(size);
    int n = 0, whole = 0;
    for (auto _ : state) {
        const std::string line = "YOU GAINED " + std::to_string(n++ % 1000) + " KG";
        const int width = font.Measure(line, size);
        std::vector<engine::text::InkGlyph> ink;
        for (const engine::text::PlacedGlyph& g : font.Place(line, size))
            ink.push_back(
                {g.x, g.y, g.bitmap, g.glyph, size, 255, 255, 255, 255, 0, 0, width, metrics.height});
        engine::text::OutlinedPicture& into = pictures[n % 2];
        if (!outlines.Picture(ink, width, metrics.lineSkip, outline, Dark, into)) {
            ++whole;
            picture = engine::text::Outlined(CountUpText(font, n, size), outline, Dark);
        }
        benchmark::DoNotOptimize(into.canvas().rgba.data());
    }
    state.counters["outlined_whole"] = whole;  // texts the groups could not give
}
BENCHMARK(BM_CountUpLabel)->Arg(60)->Arg(130)->Unit(benchmark::kMicrosecond);

}  // namespace
