#include "engine/render/text/GlyphFont.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/FileIO.h"

namespace engine::text {
namespace {

// Even a font of every script stays well below this.
constexpr std::size_t MaxFontBytes = 64u << 20;

// The bytes of a font file, which stb_truetype reads in place. Mapped read-only where the system
// can: only the pages of the tables and glyphs the game uses become resident, shared with the page
// cache, instead of a private copy of the whole file (0.7 MB for the labels' font). Read whole where
// it cannot (a file whose size is not known beforehand, the browser's file system). Font packages
// replace their files rather than rewriting them in place, so a mapped font stays as it was opened.
class FontBytes {
public:
    explicit FontBytes(const std::filesystem::path& file) {
#ifndef __EMSCRIPTEN__
        Map(file);
#endif
        if (_mapped) return;
        auto bytes = ReadFile(file, MaxFontBytes);
        if (!bytes) throw std::runtime_error("Cannot read the font " + file.string());
        _read = std::move(*bytes);
    }
    ~FontBytes() {
        if (_mapped) ::munmap(_mapped, _size);
    }
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;

    const unsigned char* data() const {
        return static_cast<const unsigned char*>(_mapped ? _mapped : static_cast<const void*>(_read.data()));
    }
    std::size_t size() const {
        return _mapped ? _size : _read.size();
    }

private:
    // Leaves `_mapped` null when the file is not a regular file of a known size within the cap, or
    // cannot be mapped; reading it then says what is wrong.
    void Map(const std::filesystem::path& file) {
        int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            static_cast<std::uintmax_t>(st.st_size) <= MaxFontBytes) {
            void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                _mapped = map;
                _size = static_cast<std::size_t>(st.st_size);
            }
        }
        ::close(fd);
    }

    void* _mapped = nullptr;
    std::size_t _size = 0;
    std::string _read;
};

}  // namespace

struct GlyphFont::Face {
    explicit Face(const std::filesystem::path& file) : bytes(file) {}
    FontBytes bytes;  // stb_truetype reads the font in place: kept for the face's life
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units

    float Scale(int pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    }
};

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? b & 0x1f : extra == 2 ? b & 0x0f : b & 0x07;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3f);
        }
        static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < Least[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
        out.push_back(ok ? cp : U'\xfffd');
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

GlyphFont::GlyphFont(const std::filesystem::path& file) : _file(file), _face(std::make_unique<Face>(file)) {
    const unsigned char* data = _face->bytes.data();
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&_face->info, data, offset))
        throw std::runtime_error("The font " + file.string() + " is not a TrueType font");
    stbtt_GetFontVMetrics(&_face->info, &_face->ascent, &_face->descent, &_face->lineGap);
}

GlyphFont::~GlyphFont() = default;

LineMetrics GlyphFont::Metrics(int pixelSize) const {
    float scale = _face->Scale(pixelSize);
    LineMetrics m;
    m.ascent = static_cast<int>(std::ceil(static_cast<float>(_face->ascent) * scale));
    int below = static_cast<int>(std::ceil(static_cast<float>(-_face->descent) * scale));
    m.height = std::max(1, m.ascent + below);
    m.lineSkip = std::max(
        1, static_cast<int>(
               std::ceil(static_cast<float>(_face->ascent - _face->descent + _face->lineGap) * scale)));
    return m;
}

namespace {
// Pen positions in whole pixels, as a hinting renderer places them: each advance and kerning pair
// is rounded, so a text is as wide as the sum of its letters wherever it is cut.
struct Pen {
    const stbtt_fontinfo& info;
    float scale;
    int x = 0;
    int previous = 0;

    int Place(char32_t cp) {
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (previous)
            x += static_cast<int>(std::lround(stbtt_GetGlyphKernAdvance(&info, previous, glyph) * scale));
        previous = glyph;
        return glyph;
    }
    void Advance(int glyph) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        x += static_cast<int>(std::lround(static_cast<float>(advance) * scale));
    }
};
}  // namespace

int GlyphFont::Measure(std::string_view utf8, int pixelSize) const {
    Pen pen{_face->info, _face->Scale(pixelSize)};
    for (char32_t cp : DecodeUtf8(utf8)) pen.Advance(pen.Place(cp));
    return pen.x;
}

const GlyphBitmap& GlyphFont::Bitmap(int glyph, int pixelSize) const {
    constexpr std::size_t MaxBitmaps = 4096;
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pixelSize)) << 32) |
                              static_cast<std::uint32_t>(glyph);
    auto it = _bitmaps.find(key);
    if (it != _bitmaps.end()) return it->second;
    if (_bitmaps.size() >= MaxBitmaps) _bitmaps.clear();
    const float scale = _face->Scale(pixelSize);
    GlyphBitmap b;
    int x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_face->info, glyph, scale, scale, &b.x0, &b.y0, &x1, &y1);
    b.width = std::max(0, x1 - b.x0);
    b.height = std::max(0, y1 - b.y0);
    if (b.width > 0 && b.height > 0) {
        b.alpha.assign(static_cast<size_t>(b.width) * b.height, 0);
        stbtt_MakeGlyphBitmap(&_face->info, b.alpha.data(), b.width, b.height, b.width, scale, scale, glyph);
    }
    return _bitmaps.emplace(key, std::move(b)).first->second;
}

std::vector<PlacedGlyph> GlyphFont::Place(std::string_view utf8, int pixelSize) const {
    const int ascent = Metrics(pixelSize).ascent;
    Pen pen{_face->info, _face->Scale(pixelSize)};
    std::vector<PlacedGlyph> out;
    for (char32_t cp : DecodeUtf8(utf8)) {
        int glyph = pen.Place(cp);
        const GlyphBitmap& b = Bitmap(glyph, pixelSize);
        if (b.width > 0 && b.height > 0) out.push_back({glyph, pen.x + b.x0, ascent + b.y0, &b});
        pen.Advance(glyph);
    }
    return out;
}

bool GlyphFont::HasGlyph(char32_t cp) const {
    return stbtt_FindGlyphIndex(&_face->info, static_cast<int>(cp)) != 0;
}

Coverage GlyphFont::Render(std::string_view utf8, int pixelSize) const {
    LineMetrics m = Metrics(pixelSize);
    Coverage out;
    out.width = Measure(utf8, pixelSize);
    out.height = m.height;
    if (out.width <= 0) return out;
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (const PlacedGlyph& g : Place(utf8, pixelSize)) {
        const GlyphBitmap& b = *g.bitmap;
        // Neighbouring letters may overlap (kerning, bearings): the stronger coverage wins.
        for (int gy = 0; gy < b.height; ++gy) {
            int y = g.y + gy;
            if (y < 0 || y >= out.height) continue;
            for (int gx = 0; gx < b.width; ++gx) {
                int x = g.x + gx;
                if (x < 0 || x >= out.width) continue;
                std::uint8_t& d = out.alpha[static_cast<size_t>(y) * out.width + x];
                d = std::max<std::uint8_t>(d, b.alpha[static_cast<size_t>(gy) * b.width + gx]);
            }
        }
    }
    return out;
}

}  // namespace engine::text
