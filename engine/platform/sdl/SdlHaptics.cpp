/*
 * Opens the first haptic device that supports rumble when constructed and holds it until
 * destruction, so a vibration is one call on an open device, or nothing when none was found.
 */
#include "engine/platform/sdl/SdlHaptics.h"

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlHandles.h"

namespace engine::sdl {

struct SdlHaptics::Device {
    HapticPtr haptic;
};

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;  // no haptics on this system: vibrations do nothing
    _subsystem = true;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        HapticPtr haptic(SDL_HapticOpen(i));
        if (!haptic || SDL_HapticRumbleSupported(haptic.get()) != SDL_TRUE) continue;
        if (SDL_HapticRumbleInit(haptic.get()) != 0) continue;
        Log::Info("Vibrations use {}", SDL_HapticName(i) ? SDL_HapticName(i) : "the haptic device");
        _device = std::make_unique<Device>(Device{std::move(haptic)});
        return;
    }
}

SdlHaptics::~SdlHaptics() {
    // The device closes first, because SDL_HapticClose needs the haptic subsystem still running.
    _device.reset();
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Vibrate() {
    if (_device) SDL_HapticRumblePlay(_device->haptic.get(), 0.6f, 60);
}

}  // namespace engine::sdl
