#pragma once
// The game's sounds and its background loop, synthesised in code at start-up (no audio assets):
// mono 16-bit PCM, deterministic for a given sample rate.
#include <cstdint>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine::audio {

struct Pcm {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono

    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};

// A short effect for `id`: a chomp, a sour buzz, a blip, a click or a rising fanfare.
Pcm SynthesizeSound(SoundId id, int sampleRate = 44100);

// A small chiptune loop (four bars) that repeats without a seam.
Pcm SynthesizeMusic(int sampleRate = 44100);

// A RIFF/WAVE file image of `pcm` (PCM, 16-bit, mono), for loaders that take WAV bytes.
std::vector<std::uint8_t> EncodeWav(const Pcm& pcm);

}  // namespace engine::audio
