#pragma once
// A TrueType font rasterised with stb_truetype: line metrics, text widths and grey-scale coverage of
// UTF-8 text at a pixel size. The labels of both window backends are drawn with it, so the desktop
// and the browser show the same letters from the same font file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::text {

// Pixels at one size: the baseline's distance from the top of a line, a line's height and the
// distance from one line's top to the next.
struct LineMetrics {
    int ascent = 0;
    int height = 0;
    int lineSkip = 0;
};

// Coverage of one run of text: 0 (none) to 255 (full), top row first.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

// One glyph's coverage at one size, as stb_truetype rasterises it: `width` x `height` texels whose
// top left lies (x0, y0) from the pen on the baseline.
struct GlyphBitmap {
    int x0 = 0, y0 = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
};

// A glyph of a line of text: its bitmap's top left in the line's picture (Render's coordinates).
struct PlacedGlyph {
    int glyph = 0;  // the font's glyph index
    int x = 0, y = 0;
    const GlyphBitmap* bitmap = nullptr;  // valid while the font lives
};

class GlyphFont {
public:
    // Reads the font file. Throws std::runtime_error naming the file when it cannot be read or is
    // not a TrueType font.
    explicit GlyphFont(const std::filesystem::path& file);
    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    // The size is the em square in pixels (a font "size" as text renderers take it).
    LineMetrics Metrics(int pixelSize) const;
    // The pen's advance over `utf8` in pixels, kerning included. Invalid bytes count as U+FFFD.
    int Measure(std::string_view utf8, int pixelSize) const;
    // The text drawn on one line: Measure() wide, Metrics().height high, baseline at the ascent.
    // Glyphs are rasterised once per size and kept, so a changing text costs the copies only.
    Coverage Render(std::string_view utf8, int pixelSize) const;
    // Where Render puts each glyph of `utf8` that has pixels (bitmaps may reach past the line).
    std::vector<PlacedGlyph> Place(std::string_view utf8, int pixelSize) const;
    // Whether the font has a glyph of its own for `cp` (not the missing glyph's box).
    bool HasGlyph(char32_t cp) const;

    const std::filesystem::path& file() const { return _file; }

private:
    struct Face;
    const GlyphBitmap& Bitmap(int glyph, int pixelSize) const;

    std::filesystem::path _file;
    std::unique_ptr<Face> _face;
    // Rasterised glyphs by glyph index and size. Emptied when it grows past a bound (labels whose
    // size is animated would otherwise keep every size they passed through).
    mutable std::unordered_map<std::uint64_t, GlyphBitmap> _bitmaps;
};

// The code points of `utf8`; a byte that starts no valid sequence becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);

}  // namespace engine::text
