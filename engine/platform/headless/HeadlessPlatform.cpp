/*
 * Simulates a device in memory. Scripts set what the next frame should hold, and BeginFrame turns
 * that into the current pointer, keys and background flag. Links and sounds are recorded instead
 * of reaching a system.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(std::filesystem::path dataDir, float fixedStep)
    : _dataDir(std::move(dataDir)), _step(fixedStep) {}

bool HeadlessPlatform::BeginFrame() {
    if (_wallFollows && !_firstFrame) _wall.Advance(_step);
    _firstFrame = false;
    // Runs before the requests are taken, so what the source asks for counts in this same frame.
    if (_source) _source(*this);
    _keys = std::move(_keysNext);
    _keysNext.clear();
    _background = _backgroundNext;
    _backgroundNext = false;
    if (_forced) {
        _pointer = *_forced;
        // Copied into the wanted state so the next frame goes on from here without a false press
        // or release.
        _wantHeld = _forced->held;
        _wantPos = _forced->position;
        _forced.reset();
    } else {
        // Last frame's state after the filters, so a filter that changed held also affects this
        // frame's edges.
        bool was = _pointer.held;
        _pointer.down = _wantHeld && !was;
        _pointer.up = !_wantHeld && was;
        _pointer.held = _wantHeld;
        _pointer.position = _wantPos;
    }
    FilterInput(_pointer, _keys);
    return !_quit;
}

bool HeadlessPlatform::KeyDown(Key k) const {
    return std::find(_keys.begin(), _keys.end(), k) != _keys.end();
}

bool HeadlessPlatform::OpenUrl(const std::string& url) {
    std::string why;
    if (auto refusal = UrlRefusal(url))
        why = *refusal;
    else if (_linksFail)
        why = *_linksFail;
    if (!why.empty()) {
        Log::Error("Could not open the address \"{}\": {}", PrintableText(url), why);
        LinkFailed(url, why);
        return false;
    }
    _opened.push_back(url);
    return true;
}

void HeadlessPlatform::PlaySound(SoundId id) {
    // Past twice the cap, the older half goes: the record stays bounded at a cost of one move per
    // MaxRecordedSounds sounds.
    if (_sounds.size() >= 2 * MaxRecordedSounds)
        _sounds.erase(_sounds.begin(), _sounds.end() - static_cast<std::ptrdiff_t>(MaxRecordedSounds));
    _sounds.push_back(id);
}

std::string HeadlessPlatform::DeviceId() {
    // An empty folder gets a fixed id and no file is touched; either result is cached.
    if (_deviceId.empty())
        _deviceId = _dataDir.empty() ? std::string("00000000-0000-4000-8000-000000000000")
                                     : LoadOrCreateDeviceId(_dataDir);
    return _deviceId;
}

}  // namespace engine
