#pragma once
// Sound effects and the looping background music on SDL's own audio device, mixed by the game's
// mixer (engine/audio/Mixer), all synthesised: the effects at start-up, the music as it plays (set up
// on a worker thread, so that it does not hold up the first frame). Without an audio device the
// game runs silent (one information line says so).
#include <memory>

#include "engine/platform/Platform.h"

namespace engine::sdl {

class SdlAudio {
public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // True when a device is open and the sounds are loaded.
    bool ready() const { return _device != 0; }
    void Play(SoundId id);
    // Starts (from the top) or stops the loop; starting it while it plays changes nothing. Asked for
    // before the loop is synthesised, it starts in the first Update after that.
    void SetMusic(bool playing);
    bool musicPlaying() const;
    // Once a frame: starts the music when it has just been set up and it is wanted.
    void Update();
    // Pauses everything while the application is in the background, and resumes it after.
    void Pause(bool paused);

private:
    struct State;
    unsigned _device = 0;  // SDL_AudioDeviceID; 0: silent
    bool _subsystem = false;
    std::unique_ptr<State> _state;
};

}  // namespace engine::sdl
