#pragma once
// Frame routines as C++20 coroutines. A routine runs at once up to its first wait, then resumes
// in the frame loop (after the components' updates) when its wait is over on the game clock.
//
//   engine::Routine Blink(Label& l) { co_await engine::WaitForSeconds{0.25f}; l.SetAlpha(0); }
#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;

class Routine {
public:
    struct promise_type {
        float resumeAt = 0.f;    // game time at which to resume
        bool waitFrame = false;  // resume on the next frame whatever the time
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = o._h;
            o._h = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !_h || _h.done(); }
    // Resumes the coroutine; rethrows what it raised.
    void Resume();
    promise_type& Promise() const { return _h.promise(); }
    explicit operator bool() const { return static_cast<bool>(_h); }

private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

// Waits the given seconds of scaled game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitFrame = true; }
    void await_resume() const noexcept {}
};

// The engine's handle of a running routine; empty handles are allowed and do nothing when stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    bool operator==(std::nullptr_t) const { return _state.expired(); }
    explicit operator bool() const { return !_state.expired(); }

private:
    friend class RoutineRunner;
    struct State;
    std::weak_ptr<State> _state;
};

// Owns the running routines and steps them once per frame.
class RoutineRunner {
public:
    RoutineRunner();
    ~RoutineRunner();
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    // Resumes every routine whose wait is over; drops routines whose owner is gone or inactive.
    void Step(float now);
    size_t Count() const { return _running.size(); }

private:
    std::vector<std::shared_ptr<RoutineHandle::State>> _running;
    std::vector<std::shared_ptr<RoutineHandle::State>> _stepList;
};

struct RoutineHandle::State {
    Ref<Component> owner;
    Routine routine;
    bool stopped = false;
};

}  // namespace engine
