#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// A wait within this many seconds of its end is over, as a tween's end is (TweenNode.h): frame
// steps summed on the float clock can fall a hair short of the wait, which would end it a frame late.
constexpr float kWaitTolerance = 1e-5f;
}  // namespace

void Routine::Resume() {
    if (Done()) return;
    _h.resume();
    if (auto e = _h.promise().error) {
        _h.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitFrame = false;
    h.promise().resumeAt = Time::time() + seconds;
}

bool RoutineHandle::IsRunning() const {
    auto s = _state.lock();
    return s && !s->stopped && !s->routine.Done();
}

RoutineRunner::RoutineRunner() = default;
RoutineRunner::~RoutineRunner() = default;

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    auto state = std::make_shared<RoutineHandle::State>();
    state->owner = Ref<Component>(&owner);
    state->routine = std::move(routine);
    RoutineHandle handle;
    handle._state = state;
    _running.push_back(state);
    // A routine runs at once up to its first wait, as a game engine starts it.
    try {
        state->routine.Resume();
    } catch (...) {
        state->stopped = true;
        throw;
    }
    if (state->routine.Done()) state->stopped = true;
    return handle;
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
    if (auto s = handle._state.lock()) s->stopped = true;
}

void RoutineRunner::StopAll(const Component& owner) {
    for (auto& s : _running)
        if (s->owner.Raw() == &owner) s->stopped = true;
}

void RoutineRunner::Step(float now) {
    _stepList = _running;  // routines may start or stop others while we step
    for (auto& s : _stepList) {
        if (s->stopped) continue;
        Component* owner = s->owner.Get();
        if (!owner || !owner->isActiveAndEnabled()) {
            s->stopped = true;
            continue;
        }
        auto& p = s->routine.Promise();
        if (!p.waitFrame && now < p.resumeAt - kWaitTolerance) continue;
        p.waitFrame = false;
        try {
            s->routine.Resume();
        } catch (...) {
            s->stopped = true;
            _stepList.clear();
            throw;
        }
        if (s->routine.Done()) s->stopped = true;
    }
    _stepList.clear();
    _running.erase(std::remove_if(_running.begin(), _running.end(), [](const auto& s) { return s->stopped; }),
                   _running.end());
}

}  // namespace engine
