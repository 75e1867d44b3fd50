#pragma once
// A short rumble on the device's haptic motor (a phone's vibrator, a game pad's rumble), where one
// exists; otherwise nothing.
#include <memory>

namespace engine::sdl {

class SdlHaptics {
public:
    SdlHaptics();
    ~SdlHaptics();
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    bool available() const { return _device != nullptr; }
    void Vibrate();

private:
    struct Device;
    bool _subsystem = false;
    std::unique_ptr<Device> _device;
};

}  // namespace engine::sdl
