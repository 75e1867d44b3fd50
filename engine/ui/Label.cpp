/*
 * Rebuilds the plain text and coloured runs together whenever the text changes.
 */
#include "engine/ui/Label.h"

namespace engine::ui {

void Label::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _plain = StripRichText(_text);
    _runs = ParseRichText(_text);
}

}  // namespace engine::ui
