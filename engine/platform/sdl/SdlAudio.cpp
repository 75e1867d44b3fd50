#include "engine/platform/sdl/SdlAudio.h"

#include <chrono>
#include <future>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlHandles.h"

namespace engine::sdl {
namespace {

constexpr int MusicChannel = 0;  // reserved: effects never take it
constexpr int EffectChannels = 15;
constexpr int EffectGroup = 1;
constexpr int MusicVolume = MIX_MAX_VOLUME * 2 / 5;
constexpr SoundId AllSounds[] = {SoundId::Bite, SoundId::PoisonedBite, SoundId::Tap, SoundId::ButtonClick,
                                 SoundId::LevelComplete};

const char* SoundName(SoundId id) {
    switch (id) {
        case SoundId::Bite:
            return "Bite";
        case SoundId::PoisonedBite:
            return "PoisonedBite";
        case SoundId::Tap:
            return "Tap";
        case SoundId::ButtonClick:
            return "ButtonClick";
        case SoundId::LevelComplete:
            return "LevelComplete";
    }
    return "?";
}

// Mixer chunks from a WAV image of synthesised PCM, converted by the mixer to the device's own format.
ChunkPtr LoadChunk(const std::vector<std::uint8_t>& wav) {
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    if (!rw) return nullptr;
    return ChunkPtr(Mix_LoadWAV_RW(rw, 1));  // frees rw; the chunk keeps its own converted copy
}

ChunkPtr LoadChunk(const audio::Pcm& pcm) {
    return LoadChunk(audio::EncodeWav(pcm));
}

}  // namespace

struct SdlAudio::Chunks {
    std::array<ChunkPtr, std::size(AllSounds)> effects;
    ChunkPtr music;
    // The loop takes several times longer to synthesise than every effect together: a worker makes
    // it while the game starts, and it starts playing once it is there if it is wanted by then.
    std::future<std::vector<std::uint8_t>> musicWav;
    bool musicWanted = false;
};

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(WithSdlError("No audio device, the game runs silent"));
        return;
    }
    _subsystem = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Info("No audio device, the game runs silent: {}", Mix_GetError());
        return;
    }
    _open = true;
    int rate = 44100;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(1 + EffectChannels);
    Mix_ReserveChannels(1);
    Mix_GroupChannels(MusicChannel + 1, EffectChannels, EffectGroup);
    Mix_Volume(MusicChannel, MusicVolume);

    // Synthesised at the device's rate so the mixer only has to widen mono to its channels.
    _chunks = std::make_unique<Chunks>();
    for (size_t i = 0; i < std::size(AllSounds); ++i) {
        _chunks->effects[i] = LoadChunk(audio::SynthesizeSound(AllSounds[i], rate));
        if (!_chunks->effects[i])
            Log::Error("Could not load the sound effect {}: {}", SoundName(AllSounds[i]), Mix_GetError());
    }
    _chunks->musicWav =
        std::async(std::launch::async, [rate] { return audio::EncodeWav(audio::SynthesizeMusic(rate)); });
}

void SdlAudio::Update() {
    if (!_open || !_chunks->musicWav.valid()) return;
    if (_chunks->musicWav.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    _chunks->music = LoadChunk(_chunks->musicWav.get());
    if (!_chunks->music) Log::Error("Could not load the music loop: {}", Mix_GetError());
    if (_chunks->musicWanted) SetMusic(true);
}

SdlAudio::~SdlAudio() {
    if (_open) {
        if (_chunks->musicWav.valid()) _chunks->musicWav.wait();  // the worker ends before the mixer
        Mix_HaltChannel(-1);
        _chunks.reset();  // chunks go before the device closes
        Mix_CloseAudio();
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(SoundId id) {
    if (!_open) return;
    auto index = static_cast<size_t>(id);
    if (index >= _chunks->effects.size() || !_chunks->effects[index]) return;
    // All effect channels busy: the oldest effect gives way rather than the new one being lost.
    if (Mix_PlayChannel(-1, _chunks->effects[index].get(), 0) < 0) {
        int oldest = Mix_GroupOldest(EffectGroup);
        if (oldest >= 0) Mix_PlayChannel(oldest, _chunks->effects[index].get(), 0);
    }
}

void SdlAudio::SetMusic(bool playing) {
    if (!_open) return;
    _chunks->musicWanted = playing;
    if (!_chunks->music) return;  // still being made: Update starts it
    if (!playing) {
        Mix_HaltChannel(MusicChannel);
    } else if (!Mix_Playing(MusicChannel)) {
        Mix_PlayChannel(MusicChannel, _chunks->music.get(), -1);
    }
}

bool SdlAudio::musicPlaying() const {
    return _open && Mix_Playing(MusicChannel) != 0;
}

void SdlAudio::Pause(bool paused) {
    if (!_open) return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace engine::sdl
