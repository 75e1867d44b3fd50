#pragma once
// Mixes the game's mono 16-bit sounds into interleaved stereo 16-bit frames for an audio device: one
// looping music channel and a fixed number of effect channels. When every effect channel is busy the
// oldest effect gives way to the new one rather than the new one being lost. Not thread-safe: the
// device's callback and the game lock around it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/Synth.h"

namespace engine::audio {

class Mixer {
public:
    explicit Mixer(int effectChannels = 15);

    // Plays `sound` once on a free effect channel (or the oldest one). `sound` must outlive its
    // playing; an empty sound is ignored.
    void PlayEffect(const Pcm& sound);
    // Starts `loop` from the top at `volume` (0..1) and repeats it without a seam; while it already
    // plays this changes nothing. `loop` must outlive its playing.
    void StartMusic(const Pcm& loop, float volume);
    // The same for a loop made as it plays, started from its top.
    void StartMusic(MusicStream& loop, float volume);
    void StopMusic();
    bool MusicPlaying() const;
    // Effects still sounding.
    int EffectsPlaying() const;

    // Fills `frames` stereo frames (2 * frames samples) with the sum of every playing channel,
    // clipped to 16 bits; silence when nothing plays.
    void Mix(std::int16_t* out, std::size_t frames);

private:
    struct Voice {
        const Pcm* sound = nullptr;  // nullptr: the channel is free
        std::size_t position = 0;
        int volume = 256;  // of 256
        std::uint64_t started = 0;
    };
    static bool Add(Voice& voice, std::vector<std::int32_t>& sum, std::size_t frames, bool loop);

    Voice _music;
    MusicStream* _stream = nullptr;  // the music when it is made as it plays
    std::vector<std::int16_t> _streamed;
    std::vector<Voice> _effects;
    std::uint64_t _playCount = 0;
    std::vector<std::int32_t> _sum;
};

}  // namespace engine::audio
