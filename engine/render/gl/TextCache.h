#pragma once
// Label text rasterised (text::GlyphFont) into textures, kept while they are in use. A texture is keyed by
// the text (with its colour tags), the pixel size, the wrap width, the alignment of its lines, the
// label's colour and its outline, so a steady frame renders no text at all; entries unused for a few
// seconds go, and a text drawn only briefly (a counter's value) goes once unused, its texture written
// over by the next text of its size, so a counter holds a texture or two. The outline is drawn into
// the picture (text::Outlined), not by the pixels of each frame; glyphs and their outlined pictures
// are made once and kept (GlyphFont, text::GlyphOutlines), so a text that changes every frame (the
// result's count-up) costs copies, not rasterising. A brief outlined text also keeps its picture
// with its texture: the next text written over that texture is made again and uploaded only where
// the two differ (a counter's changed digits).
#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlHandles.h"
#include "engine/render/text/GlyphFont.h"
#include "engine/render/text/GlyphOutlines.h"
#include "engine/ui/Label.h"

namespace engine::gl {

class TextCache {
public:
    // Throws std::runtime_error naming the file when the font cannot be opened.
    explicit TextCache(std::filesystem::path fontFile);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Image {
        GLuint texture = 0;  // premultiplied RGBA, top row first
        glm::ivec2 size{0};  // pixels of the text itself
        int pad = 0;         // pixels the texture has beyond `size` on every side, for the outline
    };
    // The label's text at `pixelSize`, lines broken at spaces to fit `wrapWidth` pixels (0: only at
    // line breaks) and aligned like the label, with the label's outline `outlineTexels` wide (0: none).
    // Null for a label with no visible text.
    const Image* Get(const ui::Label& label, int pixelSize, int wrapWidth, float outlineTexels);
    // The size Get() would give the text (Image::size) without drawing it; zero for no visible text.
    glm::ivec2 Measure(const ui::Label& label, int pixelSize, int wrapWidth);
    // Once per frame: forgets textures that have not been used for a while.
    void EndFrame();
    size_t size() const { return _entries.size(); }
    const std::filesystem::path& fontFile() const { return _file; }

private:
    struct Entry {
        Texture texture;
        glm::ivec2 textureSize{0};
        Image image;
        long firstUsed = 0, lastUsed = 0;
        // What the texture holds, while the text is a brief one (an outlined text's only).
        text::OutlinedPicture picture;
    };
    struct Spare {
        Texture texture;
        glm::ivec2 size{0};
        long since = 0;
        text::OutlinedPicture picture;  // what the texture holds, if kept
    };
    struct Measured {
        glm::ivec2 size{0};
        long lastUsed = 0;
    };
    // The key of a text at a size, written into `_key`.
    const std::string& KeyOf(const ui::Label& label, int pixelSize, int wrapWidth, float outlineTexels);
    bool Render(const ui::Label& label, int pixelSize, int wrapWidth, float outlineTexels, Entry& entry);
    // Puts `picture` into the entry's texture: into the texture it has, only the part given (what
    // changed since the texture got its last picture); else into a texture of a text gone, of the
    // same size, written over in place, or a new one.
    void Upload(const text::RgbaCanvas& picture, Entry& entry, text::OutlinedPicture::Rect part = {});
    // The spare texture of `size` (an empty Spare if there is none), taken out of the spares.
    Spare TakeSpare(glm::ivec2 size);

    std::filesystem::path _file;
    std::unique_ptr<text::GlyphFont> _font;
    text::GlyphOutlines _outlines;
    std::unordered_map<std::string, Entry> _entries;
    std::vector<Spare> _spare;
    std::unordered_map<std::string, Measured> _measured;  // sizes measured in the frame that ended
    std::string _key;                                     // reused so a cache hit does not allocate
    long _frame = 0;
};

}  // namespace engine::gl
