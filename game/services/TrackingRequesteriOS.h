#pragma once
// Stands for the tracking-permission request at start-up: it asks for nothing itself and signals
// on its first frame that the request is done, so that content can start analytics from there.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace chowline::Helpers {

class TrackingRequesteriOS : public engine::Component {
public:
    // Raises OnTrackingDone (nothing happens when content added no handler).
    void Start() override;

    // Authored: the handlers content wires to the end of the request.
    engine::Event<> OnTrackingDone;
};

}  // namespace chowline::Helpers
