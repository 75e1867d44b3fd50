/*
 * Takes one copy of the inner platform's pointer and keys per frame, passes it through FilterInput
 * and answers KeyDown from it, so input holds until the next BeginFrame.
 */
#include "play/tools/ForwardingPlatform.h"

#include <algorithm>

#include "play/tools/KeyNames.h"

namespace chowline::tools {

bool ForwardingPlatform::BeginFrame() {
    _deltaKnown = false;
    if (!_inner.BeginFrame()) return false;
    _pointer = _inner.Pointer();
    _keys.clear();
    for (engine::Key key : AllKeys())
        if (_inner.KeyDown(key)) _keys.push_back(key);
    FilterInput(_pointer, _keys);
    return true;
}

float ForwardingPlatform::FrameDelta() {
    // The flag is cleared in BeginFrame, so repeated calls within a frame agree.
    if (!_deltaKnown) {
        _delta = _inner.FrameDelta();
        _deltaKnown = true;
    }
    return _delta;
}

bool ForwardingPlatform::KeyDown(engine::Key key) const {
    return std::find(_keys.begin(), _keys.end(), key) != _keys.end();
}

}  // namespace chowline::tools
