#pragma once
// The game clock: seconds since start in single precision, scaled; the frame duration is the
// scaled delta. Read through the current Engine.

namespace engine {

class Clock {
public:
    float time() const { return _time; }
    float deltaTime() const { return _deltaTime; }
    float unscaledTime() const { return _unscaledTime; }
    float timeScale() const { return _timeScale; }
    void SetTimeScale(float s) { _timeScale = s; }
    long frameCount() const { return _frameCount; }

    // Starts a frame lasting `unscaledDelta` seconds of real (or fixed-step) time.
    void Advance(float unscaledDelta) {
        _deltaTime = unscaledDelta * _timeScale;
        _time += _deltaTime;
        _unscaledTime += unscaledDelta;
        ++_frameCount;
    }

private:
    float _time = 0.f;
    float _deltaTime = 0.f;
    float _unscaledTime = 0.f;
    float _timeScale = 1.f;
    long _frameCount = 0;
};

// Static access to the current engine's clock, as game code reads it.
struct Time {
    static float time();
    static float deltaTime();
};

}  // namespace engine
