#include "engine/platform/web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <array>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine::web {
namespace {

constexpr int EffectSources = 15;
constexpr float MusicGain = 0.4f;  // the desktop mixer plays the loop at 2/5 volume
constexpr SoundId AllSounds[] = {SoundId::Bite,        SoundId::PoisonedBite,  SoundId::Tap,
                                 SoundId::ButtonClick, SoundId::LevelComplete, SoundId::StageUp,
                                 SoundId::CountTick,   SoundId::Medal};

// The page's Web Audio context behind the OpenAL context; 44.1 kHz where it cannot tell.
int ContextRate() {
    int rate = EM_ASM_INT({
        var ctx = (typeof AL != 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
        return ctx ? ctx.sampleRate : 0;
    });
    return rate > 0 ? rate : 44100;
}

// Browsers grant a page the right to start audio on the end of a gesture (touchend, pointerup, click,
// a key), not on touchstart: the context is resumed on each of them, on the whole document and
// before the game's own handlers, which stop the clicks that a touch would make up.
EM_JS(void, chowline_resume_audio_on_gestures, (), {
    if (Module.chowlineAudioGestures) return;
    Module.chowlineAudioGestures = true;
    var resume = function() {
        var ctx = (typeof AL != 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
        if (ctx && ctx.state == 'suspended' && !document.hidden) ctx.resume();
    };
    [ 'touchstart', 'touchend', 'pointerup', 'click', 'keydown' ].forEach(
        function(name) { document.addEventListener(name, resume, {capture : true, passive : true}); });
});

ALuint MakeBuffer(const audio::Pcm& pcm) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), pcm.sampleRate);
    return buffer;
}

}  // namespace

struct WebAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::array<ALuint, std::size(AllSounds)> effects{};
    ALuint music = 0;
    std::array<ALuint, EffectSources> sources{};
    std::array<long, EffectSources> started{};  // when each source last started, for "oldest first"
    long plays = 0;
    ALuint musicSource = 0;

    ~Device() {
        if (context) {
            alSourceStopv(static_cast<ALsizei>(sources.size()), sources.data());
            alSourceStop(musicSource);
            alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
            alDeleteSources(1, &musicSource);
            alDeleteBuffers(static_cast<ALsizei>(effects.size()), effects.data());
            alDeleteBuffers(1, &music);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

WebAudio::WebAudio() {
    auto d = std::make_unique<Device>();
    d->device = alcOpenDevice(nullptr);
    if (!d->device) {
        Log::Info("No audio in this browser, the game runs silent");
        return;
    }
    d->context = alcCreateContext(d->device, nullptr);
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        Log::Info("No audio in this browser, the game runs silent");
        return;
    }
    int rate = ContextRate();
    for (size_t i = 0; i < std::size(AllSounds); ++i)
        d->effects[i] = MakeBuffer(audio::SynthesizeSound(AllSounds[i], rate));
    d->music = MakeBuffer(audio::SynthesizeMusic(rate));
    alGenSources(static_cast<ALsizei>(d->sources.size()), d->sources.data());
    alGenSources(1, &d->musicSource);
    alSourcei(d->musicSource, AL_BUFFER, static_cast<ALint>(d->music));
    alSourcei(d->musicSource, AL_LOOPING, AL_TRUE);
    alSourcef(d->musicSource, AL_GAIN, MusicGain);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Could not load the game's sounds; the game runs silent");
        return;
    }
    _device = std::move(d);
    chowline_resume_audio_on_gestures();
}

WebAudio::~WebAudio() = default;

bool WebAudio::ready() const {
    return _device != nullptr;
}

void WebAudio::Play(SoundId id) {
    if (!_device) return;
    Device& d = *_device;
    auto index = static_cast<size_t>(id);
    if (index >= d.effects.size()) return;
    // A free source, or else the one that started longest ago gives way to the new sound.
    size_t pick = 0;
    for (size_t i = 0; i < d.sources.size(); ++i) {
        ALint state = 0;
        alGetSourcei(d.sources[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            pick = i;
            break;
        }
        if (d.started[i] < d.started[pick]) pick = i;
    }
    ALuint source = d.sources[pick];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(d.effects[index]));
    alSourcePlay(source);
    d.started[pick] = ++d.plays;
}

void WebAudio::SetMusic(bool playing) {
    if (!_device) return;
    Device& d = *_device;
    if (!playing) {
        alSourceStop(d.musicSource);
    } else if (!musicPlaying()) {
        alSourceRewind(d.musicSource);
        alSourcePlay(d.musicSource);
    }
}

bool WebAudio::musicPlaying() const {
    if (!_device) return false;
    ALint state = 0;
    alGetSourcei(_device->musicSource, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

std::string WebAudio::contextState() const {
    if (!_device) return "none";
    int state = EM_ASM_INT({
        var ctx = (typeof AL != 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
        return !ctx ? 0 : ctx.state == 'running' ? 1 : ctx.state == 'suspended' ? 2 : 3;
    });
    return state == 1 ? "running" : state == 2 ? "suspended" : state == 3 ? "closed" : "none";
}

void WebAudio::Unlock() {
    if (!_device) return;
    EM_ASM({
        if (typeof AL != 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx.state == 'suspended')
            AL.currentCtx.audioCtx.resume();
    });
}

void WebAudio::Pause(bool paused) {
    if (!_device) return;
    if (paused) {
        EM_ASM({
            if (typeof AL != 'undefined' && AL.currentCtx) AL.currentCtx.audioCtx.suspend();
        });
    } else {
        Unlock();
    }
}

}  // namespace engine::web
