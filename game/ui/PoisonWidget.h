#pragma once
// The poison countdown: a fill bar and "<caption>: <value>". Shown only while `percent` > 0.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/Widget.h"

namespace chowline {

class PoisonWidget : public Widget {
public:
    // Shows this widget's object when `percent` > 0 and hides it otherwise, fills the bar to
    // `percent` clamped to 0..1 and writes "{_poisonText}: {value}". std::logic_error when a
    // control is not set.
    void Format(float percent, int value);

    // Authored.
    engine::Ref<engine::ui::Label> _pointValue;
    engine::Ref<engine::ui::Image> _progressBar;
    std::string _poisonText;
};

}  // namespace chowline
