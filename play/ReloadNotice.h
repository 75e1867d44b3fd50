#pragma once
// The line at the top of the screen that tells a designer what a content reload did: a content
// error (file, line, what is wrong) stays up until a reload succeeds; "Content reloaded" shows for
// a moment and fades. Drawn over everything, on a canvas of its own that takes no input.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
class Scene;
}

namespace chowline::play {

class ReloadNotice : public engine::Component {
public:
    static constexpr float ReloadedShowTime = 2.f;
    static constexpr float FadeTime = 0.4f;
    static constexpr const char* ReloadedText = "Content reloaded";

    // Builds the notice as a new root of `scene`, hidden.
    static ReloadNotice& Build(engine::Scene& scene);

    void ShowError(const std::string& message);
    void ShowReloaded();
    // What it shows now; empty when hidden.
    std::string Shown() const;
    bool ShowsError() const { return _error && !Shown().empty(); }

private:
    void Show(const std::string& text, bool error);

    engine::Ref<engine::ui::CanvasGroup> _group;
    engine::Ref<engine::ui::Label> _label;
    engine::Ref<engine::ui::Image> _plate;
    engine::tween::Sequence _sequence;
    bool _error = false;
};

}  // namespace chowline::play
