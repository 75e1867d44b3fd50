/*
 * Synthesises the effects and the music loop in C++, hands the samples to the page's ChowlineAudio
 * object, and from then on sends it short commands. The constructor opens the page's audio, asks
 * for its sample rate, then loads the music and after it the effects. _ready is set once all of
 * that has worked; without it the other methods do nothing or report silence.
 */
#include "engine/platform/web/WebAudio.h"

#include <emscripten.h>

#include <cstdint>
#include <iterator>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine::web {
namespace {

// The constructor loads just these, and Play() does not check its id against them, so a new
// SoundId needs an entry here too.
constexpr SoundId AllSounds[] = {SoundId::Bite,        SoundId::PoisonedBite,  SoundId::Tap,
                                 SoundId::ButtonClick, SoundId::LevelComplete, SoundId::StageUp,
                                 SoundId::CountTick,   SoundId::Medal};

// The page's side of the audio (web_audio.js).
EM_JS(int, chowline_audio_open, (), { return ChowlineAudio.open() ? 1 : 0; });
EM_JS(void, chowline_audio_close, (), { ChowlineAudio.close(); });
EM_JS(int, chowline_audio_rate, (), { return ChowlineAudio.rate(); });
// A pointer is a byte address while HEAP16 counts 16-bit samples, hence the shift: address 4096 is
// index 2048. subarray() is a view into the program's memory, not a copy, and the samples are
// freed soon after the call.
EM_JS(int, chowline_audio_add, (int index, const std::int16_t* samples, int count, int rate), {
    var pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
    return (index < 0 ? ChowlineAudio.addMusic(pcm, rate) : ChowlineAudio.addSound(index, pcm, rate)) ? 1 : 0;
});
EM_JS(void, chowline_audio_play, (int index), { ChowlineAudio.play(index); });
EM_JS(void, chowline_audio_set_music, (int playing), { ChowlineAudio.setMusic(!!playing); });
EM_JS(int, chowline_audio_music_playing, (), { return ChowlineAudio.musicPlaying() ? 1 : 0; });
EM_JS(void, chowline_audio_resume, (), { ChowlineAudio.resume(); });
EM_JS(void, chowline_audio_pause, (int paused), { ChowlineAudio.pause(!!paused); });
// contextState() turns these numbers back into words, so the two must change together.
EM_JS(int, chowline_audio_state, (), {
    var state = ChowlineAudio.state();
    return state == 'running' ? 1 : state == 'suspended' ? 2 : state == 'closed' ? 3 : 0;
});

constexpr int MusicIndex = -1;

bool Load(int index, const audio::Pcm& pcm) {
    return chowline_audio_add(index, pcm.samples.data(), static_cast<int>(pcm.samples.size()),
                              pcm.sampleRate) != 0;
}

}  // namespace

WebAudio::WebAudio() {
    if (!chowline_audio_open()) {
        Log::Info("No audio in this browser, the game runs silent");
        return;
    }
    // Made at the context's own rate, so the browser plays the samples as they are.
    int rate = chowline_audio_rate();
    if (rate <= 0) rate = 44100;
    bool loaded = Load(MusicIndex, audio::SynthesizeMusic(rate));
    // Testing loaded before each pass stops at the first failure, so a later success cannot hide
    // it.
    for (size_t i = 0; loaded && i < std::size(AllSounds); ++i)
        loaded = Load(static_cast<int>(AllSounds[i]), audio::SynthesizeSound(AllSounds[i], rate));
    if (!loaded) {
        Log::Error("Could not load the game's sounds; the game runs silent");
        // The destructor closes the audio only when _ready is set, which this path never does.
        chowline_audio_close();
        return;
    }
    _ready = true;
}

WebAudio::~WebAudio() {
    if (_ready) chowline_audio_close();
}

bool WebAudio::ready() const {
    return _ready;
}

void WebAudio::Play(SoundId id) {
    if (_ready) chowline_audio_play(static_cast<int>(id));
}

void WebAudio::SetMusic(bool playing) {
    if (_ready) chowline_audio_set_music(playing ? 1 : 0);
}

bool WebAudio::musicPlaying() const {
    return _ready && chowline_audio_music_playing() != 0;
}

std::string WebAudio::contextState() const {
    if (!_ready) return "none";
    switch (chowline_audio_state()) {
        case 1:
            return "running";
        case 2:
            return "suspended";
        case 3:
            return "closed";
        default:
            return "none";
    }
}

void WebAudio::Unlock() {
    if (_ready) chowline_audio_resume();
}

void WebAudio::Pause(bool paused) {
    if (_ready) chowline_audio_pause(paused ? 1 : 0);
}

}  // namespace engine::web
