#include "engine/platform/sdl/SdlAudio.h"

#include <array>
#include <chrono>
#include <future>

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/LibraryMessages.h"
#include "engine/platform/sdl/SdlHandles.h"

namespace engine::sdl {
namespace {

constexpr int SampleRate = 44100;
constexpr int EffectChannels = 15;
constexpr float MusicVolume = 0.4f;
constexpr SoundId AllSounds[] = {SoundId::Bite,        SoundId::PoisonedBite,  SoundId::Tap,
                                 SoundId::ButtonClick, SoundId::LevelComplete, SoundId::StageUp,
                                 SoundId::CountTick,   SoundId::Medal};

}  // namespace

struct SdlAudio::State {
    audio::Mixer mixer{EffectChannels};
    std::array<audio::Pcm, std::size(AllSounds)> effects;
    // The loop is made as it plays (it would be 0.7 MB of samples held whole). Setting it up goes
    // over the loop once, several times longer than making every effect: a worker does that while
    // the game starts, and it starts playing once it is there if it is wanted by then.
    std::unique_ptr<audio::MusicStream> music;
    std::future<std::unique_ptr<audio::MusicStream>> musicMaking;
    bool musicWanted = false;

    static void Callback(void* self, Uint8* stream, int bytes) {
        static_cast<State*>(self)->mixer.Mix(reinterpret_cast<std::int16_t*>(stream),
                                             static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t)));
    }
};

// Locks the device's callback out while the mixer's channels change.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : _device(device) { SDL_LockAudioDevice(_device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(_device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID _device;
};

SdlAudio::SdlAudio() : _state(std::make_unique<State>()) {
    RouteLibraryMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(WithSdlError("No audio device, the game runs silent"));
        return;
    }
    _subsystem = true;
    // Stereo 16-bit at 44.1 kHz: SDL converts if the device wants another format.
    SDL_AudioSpec want{};
    want.freq = SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &State::Callback;
    want.userdata = _state.get();
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        Log::Info(WithSdlError("No audio device, the game runs silent"));
        return;
    }
    for (std::size_t i = 0; i < std::size(AllSounds); ++i)
        _state->effects[i] = audio::SynthesizeSound(AllSounds[i], SampleRate);
    _state->musicMaking =
        std::async(std::launch::async, [] { return std::make_unique<audio::MusicStream>(SampleRate); });
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudio::~SdlAudio() {
    if (_device != 0) SDL_CloseAudioDevice(_device);  // the callback stops before the sounds go
    if (_state->musicMaking.valid()) _state->musicMaking.wait();
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(SoundId id) {
    if (_device == 0) return;
    auto index = static_cast<std::size_t>(id);
    if (index >= _state->effects.size()) return;
    DeviceLock lock(_device);
    _state->mixer.PlayEffect(_state->effects[index]);
}

void SdlAudio::Update() {
    State& s = *_state;
    if (_device == 0 || !s.musicMaking.valid()) return;
    if (s.musicMaking.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    s.music = s.musicMaking.get();
    if (s.musicWanted) SetMusic(true);
}

void SdlAudio::SetMusic(bool playing) {
    if (_device == 0) return;
    State& s = *_state;
    s.musicWanted = playing;
    if (!s.music) return;  // still being made: Update starts it
    DeviceLock lock(_device);
    if (playing)
        s.mixer.StartMusic(*s.music, MusicVolume);
    else
        s.mixer.StopMusic();
}

bool SdlAudio::musicPlaying() const {
    if (_device == 0) return false;
    DeviceLock lock(_device);
    return _state->mixer.MusicPlaying();
}

void SdlAudio::Pause(bool paused) {
    if (_device != 0) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

}  // namespace engine::sdl
