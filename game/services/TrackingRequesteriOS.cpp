/*
 * Raises OnTrackingDone from Start, so a handler has to be attached before then to be called.
 */
#include "game/services/TrackingRequesteriOS.h"

namespace chowline::Helpers {

void TrackingRequesteriOS::Start() {
    OnTrackingDone.Invoke();
}

}  // namespace chowline::Helpers
