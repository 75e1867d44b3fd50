#pragma once
// The game's sounds and its background loop, synthesised in code at start-up (no audio assets):
// mono 16-bit PCM, deterministic for a given sample rate.
#include <cstddef>
#include <cstdint>
#include <memory>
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

// The same loop made a piece at a time as it plays, sample for sample what SynthesizeMusic makes,
// without holding the whole of it (8 s of samples, 0.7 MB at 44.1 kHz): only its notes and where
// each has got to. Making it goes over the loop once, for its loudest sample.
class MusicStream {
public:
    explicit MusicStream(int sampleRate = 44100);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    int sampleRate() const;
    // Samples in one pass of the loop.
    std::size_t size() const;
    // Writes the next `count` samples, going on from the top after the loop's end.
    void Next(std::int16_t* out, std::size_t count);
    // The next sample is the loop's first.
    void Rewind();

private:
    struct State;
    std::unique_ptr<State> _state;
};

// A RIFF/WAVE file image of `pcm` (PCM, 16-bit, mono), for loaders that take WAV bytes.
std::vector<std::uint8_t> EncodeWav(const Pcm& pcm);

}  // namespace engine::audio
