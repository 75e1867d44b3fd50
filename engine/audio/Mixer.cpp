/*
 * Keeps voices that point into sound data owned by the caller and, on each Mix call, adds them
 * into a 32-bit buffer before clipping to 16 bits. Music comes either from a whole sound or from a
 * stream, and both kinds take their volume from the one music voice. The Play and Start calls only
 * set voices up; samples are consumed inside Mix.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

Mixer::Mixer(int effectChannels) : _effects(static_cast<std::size_t>(std::max(1, effectChannels))) {}

void Mixer::PlayEffect(const Pcm& sound) {
    if (sound.samples.empty()) return;
    auto free = std::find_if(_effects.begin(), _effects.end(), [](const Voice& v) { return !v.sound; });
    // Play counts start at 1 and grow with each effect, so the smallest one marks the voice to
    // replace.
    if (free == _effects.end())
        free = std::min_element(_effects.begin(), _effects.end(),
                                [](const Voice& a, const Voice& b) { return a.started < b.started; });
    *free = Voice{&sound, 0, 256, ++_playCount};
}

void Mixer::StartMusic(const Pcm& loop, float volume) {
    if (MusicPlaying() || loop.samples.empty()) return;
    // Volume becomes a whole number out of 256, so 0.5 is stored as 128 and a sample of 1000 comes
    // out as 500.
    _music = Voice{&loop, 0, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * 256.f)), 0};
}

void Mixer::StartMusic(MusicStream& loop, float volume) {
    if (MusicPlaying() || loop.size() == 0) return;
    loop.Rewind();
    _stream = &loop;
    _music = Voice{nullptr, 0, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * 256.f)), 0};
}

void Mixer::StopMusic() {
    _music = Voice{};
    _stream = nullptr;
}

bool Mixer::MusicPlaying() const {
    return _music.sound != nullptr || _stream != nullptr;
}

int Mixer::EffectsPlaying() const {
    return static_cast<int>(
        std::count_if(_effects.begin(), _effects.end(), [](const Voice& v) { return v.sound; }));
}

// Adds up to `frames` samples of the voice into `sum`; false once a one-shot voice has ended.
bool Mixer::Add(Voice& voice, std::vector<std::int32_t>& sum, std::size_t frames, bool loop) {
    const auto& samples = voice.sound->samples;
    for (std::size_t i = 0; i < frames; ++i) {
        if (voice.position >= samples.size()) {
            if (!loop) return false;
            voice.position = 0;
        }
        sum[i] += samples[voice.position++] * voice.volume / 256;
    }
    // A one-shot that ends exactly with the block reports its end now, so Mix frees its channel
    // without waiting for another call.
    return loop || voice.position < samples.size();
}

void Mixer::Mix(std::int16_t* out, std::size_t frames) {
    _sum.assign(frames, 0);
    if (_music.sound) Add(_music, _sum, frames, true);
    if (_stream) {
        _streamed.resize(frames);
        _stream->Next(_streamed.data(), frames);
        for (std::size_t i = 0; i < frames; ++i) _sum[i] += _streamed[i] * _music.volume / 256;
    }
    for (Voice& v : _effects)
        if (v.sound && !Add(v, _sum, frames, false)) v = Voice{};
    for (std::size_t i = 0; i < frames; ++i) {
        auto s = static_cast<std::int16_t>(std::clamp<std::int32_t>(_sum[i], -32768, 32767));
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
}

}  // namespace engine::audio
