#pragma once
// One vibration of the device.
#include "engine/feedback/Feedback.h"

namespace engine {

class HapticFeedback : public Feedback {
protected:
    void OnPlay(GameObject& origin) override;
};

}  // namespace engine
