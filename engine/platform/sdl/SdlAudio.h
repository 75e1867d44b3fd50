#pragma once
// Sound effects and the looping background music through SDL2_mixer, all synthesised at start-up:
// the effects at once, the music on a worker thread, so that making it does not hold up the first
// frame.
// Without an audio device the game runs silent (one information line says so).
#include <array>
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
    bool ready() const { return _open; }
    void Play(SoundId id);
    // Starts (from the top) or stops the loop; starting it while it plays changes nothing. Asked for
    // before the loop is synthesised, it starts in the first Update after that.
    void SetMusic(bool playing);
    // Once a frame: starts the music when its synthesis has just finished and it is wanted.
    void Update();
    bool musicPlaying() const;
    // Pauses everything while the application is in the background, and resumes it after.
    void Pause(bool paused);

private:
    struct Chunks;
    bool _open = false;
    bool _subsystem = false;
    std::unique_ptr<Chunks> _chunks;
};

}  // namespace engine::sdl
