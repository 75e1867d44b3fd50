#include "play/tools/ReplayPlatform.h"

#include <fmt/format.h>

namespace chowline::tools {

engine::WallClock::TimePoint ReplayPlatform::ReplayClock::Now() const {
    if (_reads && _next < _reads->size()) {
        _last = (*_reads)[_next++];
    } else {
        ++_extra;  // keeps handing out the last instant
    }
    return WallFromNanoseconds(_last);
}

void ReplayPlatform::ReplayClock::Load(const std::vector<std::int64_t>* reads) {
    _reads = reads;
    _next = 0;
    _extra = 0;
}

ReplayPlatform::ReplayPlatform(engine::Platform& inner, const ReplayLog& log)
    : ForwardingPlatform(inner), _log(log), _screen(log.header.screen) {
    // Reads made while the game is built belong to the first frame's line.
    if (!_log.frames.empty()) _clock.Load(&_log.frames.front().wall);
}

bool ReplayPlatform::BeginFrame() {
    if (_played >= static_cast<long>(_log.frames.size())) return false;
    _inner.BeginFrame();  // the headless platform's own bookkeeping; its input is not used
    _frame = &_log.frames[static_cast<std::size_t>(_played)];
    if (_frame->screen) _screen = *_frame->screen;
    _pointer = _frame->pointer;
    _keys = _frame->keys;
    return true;
}

void ReplayPlatform::EndFrame() {
    _inner.EndFrame();
    if (!_frame) return;
    long frame = ++_played;
    if (_clock.Extra() > 0 || _clock.Unread() > 0)
        _divergences.push_back(
            fmt::format("frame {}: the game read the wall clock {} times, the recording {} times", frame,
                        _frame->wall.size() - _clock.Unread() + _clock.Extra(), _frame->wall.size()));
    std::size_t next = static_cast<std::size_t>(_played);
    _clock.Load(next < _log.frames.size() ? &_log.frames[next].wall : nullptr);
}

}  // namespace chowline::tools
