/*
 * Passes one play call and the frame's tick to the owned effects; a burst already started ages on
 * after `Active` is cleared.
 */
#include "engine/feedback/FeedbackPlayer.h"

#include "engine/core/Time.h"

namespace engine {

void FeedbackPlayer::PlayFeedbacks() {
    for (const auto& f : _feedbacks)
        if (f->Active) f->Play(gameObject());
}

void FeedbackPlayer::Update() {
    float dt = Time::deltaTime();
    for (const auto& f : _feedbacks) f->Advance(dt);
}

}  // namespace engine
