#pragma once
// Plays one sound on the platform's audio out.
#include "engine/feedback/Feedback.h"
#include "engine/platform/Platform.h"

namespace engine {

class SoundFeedback : public Feedback {
public:
    explicit SoundFeedback(SoundId sound) : _sound(sound) {}
    SoundId sound() const { return _sound; }

protected:
    void OnPlay(GameObject& origin) override;

private:
    SoundId _sound;
};

}  // namespace engine
