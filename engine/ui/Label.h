#pragma once
// A text label. The text keeps its rich-text colour tags; the plain text and the coloured runs a
// renderer needs are worked out when the text changes, not every frame.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// What a text does when it is larger than its rect at its font size.
enum class TextOverflow {
    Wrap,    // lines break at spaces to fit the rect's width; a single word too long is scaled down
    Shrink,  // lines break only where the text says; the whole text is drawn smaller until it fits
};

class Label : public Component {
public:
    glm::vec4 color{1.f};   // rgba 0..1; its alpha also fades runs with their own colour
    float fontSize = 36.f;  // pixels
    TextAlignment alignment = TextAlignment::Center;
    TextOverflow overflow = TextOverflow::Wrap;
    // A band of `outlineColor` around every glyph, `outlineWidth` pixels wide (0: none), drawn under
    // the text, so it reads over any background. The band stays inside the rect when the text shrinks.
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    float outlineWidth = 0.f;

    Label() = default;
    explicit Label(std::string text) { SetText(std::move(text)); }

    const std::string& text() const { return _text; }
    // Setting the text it already has does nothing (no reparse, no allocation).
    void SetText(std::string text);
    // The text without colour tags.
    const std::string& PlainText() const { return _plain; }
    const std::vector<TextRun>& Runs() const { return _runs; }

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

private:
    std::string _text;
    std::string _plain;
    std::vector<TextRun> _runs;
};

}  // namespace engine::ui
