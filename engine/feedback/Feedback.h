#pragma once
// One effect of a feedback bundle (a sound, a vibration, a particle burst). Effects are owned by a
// FeedbackPlayer; each can be switched off on its own through `Active`.
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

class Feedback : public Object {
public:
    // Switched-off effects are skipped when their player plays its bundle.
    bool Active = true;

    // Plays the effect at `origin` (the player's object) and counts the play.
    void Play(GameObject& origin) {
        ++_playCount;
        OnPlay(origin);
    }
    // How many times the effect has played.
    int playCount() const { return _playCount; }

    // Called by the player once per frame with the frame's duration, for effects that last.
    virtual void Advance(float /*dt*/) {}

protected:
    virtual void OnPlay(GameObject& origin) = 0;

private:
    int _playCount = 0;
};

}  // namespace engine
