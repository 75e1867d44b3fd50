#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {
namespace {

constexpr float TwoPi = 2.f * std::numbers::pi_v<float>;

// A float buffer that voices are mixed into, turned into 16-bit samples at the end.
class Track {
public:
    Track(int sampleRate, float seconds)
        : _rate(sampleRate), _buffer(static_cast<size_t>(std::ceil(seconds * sampleRate)), 0.f) {}

    int rate() const { return _rate; }
    size_t size() const { return _buffer.size(); }

    // Adds a note from `start` for `length` seconds. `wave` maps a phase in cycles (0..1) to -1..1;
    // the pitch glides exponentially from `fromHz` to `toHz`; the envelope attacks over `attack`
    // seconds and then decays exponentially with `decay` (per second); the note ends with a short
    // fade so it never clicks. Samples past the end of the track wrap round to its start, so a loop's
    // last note rings into its first bar.
    template <class Wave>
    void Note(float start, float length, float fromHz, float toHz, float gain, Wave wave,
              float attack = 0.004f, float decay = 6.f) {
        auto first = static_cast<size_t>(start * _rate);
        auto count = static_cast<size_t>(length * _rate);
        float phase = 0.f;
        const float fade = std::min(0.01f, length * 0.5f);
        for (size_t i = 0; i < count; ++i) {
            float t = static_cast<float>(i) / _rate;
            float hz = fromHz * std::pow(toHz / fromHz, t / length);
            phase += hz / _rate;
            phase -= std::floor(phase);
            float env = (t < attack ? t / attack : 1.f) * std::exp(-decay * t);
            if (length - t < fade) env *= (length - t) / fade;
            _buffer[(first + i) % _buffer.size()] += gain * env * wave(phase);
        }
    }

    // Scales to a peak of `peak` (of full scale) and converts; a silent track stays silent.
    Pcm Finish(float peak = 0.7f) const {
        float max = 0.f;
        for (float s : _buffer) max = std::max(max, std::abs(s));
        float scale = max > 0.f ? peak / max : 0.f;
        Pcm pcm{_rate, {}};
        pcm.samples.reserve(_buffer.size());
        for (float s : _buffer)
            pcm.samples.push_back(
                static_cast<std::int16_t>(std::lround(std::clamp(s * scale, -1.f, 1.f) * 32767.f)));
        return pcm;
    }

private:
    int _rate;
    std::vector<float> _buffer;
};

float Sine(float phase) {
    return std::sin(TwoPi * phase);
}
float Triangle(float phase) {
    return 4.f * std::abs(phase - 0.5f) - 1.f;
}
auto Pulse(float duty) {
    return [duty](float phase) { return phase < duty ? 1.f : -1.f; };
}
// Noise from a small linear congruential generator: the same every run.
auto Noise() {
    return [state = 0x1234567u](float) mutable {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
    };
}

// The frequency of a note counted in semitones from A4 (440 Hz).
float Hz(int semitonesFromA4) {
    return 440.f * std::pow(2.f, static_cast<float>(semitonesFromA4) / 12.f);
}

}  // namespace

Pcm SynthesizeSound(SoundId id, int rate) {
    switch (id) {
        case SoundId::Bite: {
            Track t(rate, 0.16f);
            t.Note(0.f, 0.14f, 620.f, 240.f, 0.8f, Pulse(0.35f), 0.002f, 18.f);
            t.Note(0.f, 0.05f, 1.f, 1.f, 0.35f, Noise(), 0.001f, 50.f);  // the crunch
            return t.Finish();
        }
        case SoundId::PoisonedBite: {
            Track t(rate, 0.42f);
            t.Note(0.f, 0.4f, 310.f, 90.f, 0.6f, Pulse(0.5f), 0.005f, 5.f);
            t.Note(0.f, 0.4f, 322.f, 94.f, 0.5f, Triangle, 0.005f, 5.f);  // detuned: a sour beat
            return t.Finish();
        }
        case SoundId::Tap: {
            Track t(rate, 0.06f);
            t.Note(0.f, 0.055f, 1250.f, 1500.f, 0.8f, Sine, 0.002f, 40.f);
            return t.Finish(0.5f);
        }
        case SoundId::ButtonClick: {
            Track t(rate, 0.05f);
            t.Note(0.f, 0.045f, 950.f, 700.f, 0.8f, Triangle, 0.001f, 60.f);
            return t.Finish(0.5f);
        }
        case SoundId::LevelComplete: {
            Track t(rate, 0.95f);
            const int notes[] = {3, 7, 10, 15};  // C5, E5, G5, C6
            for (int i = 0; i < 4; ++i) {
                float start = 0.11f * static_cast<float>(i);
                float length = i == 3 ? 0.6f : 0.16f;
                t.Note(start, length, Hz(notes[i]), Hz(notes[i]), 0.6f, Pulse(0.25f), 0.004f,
                       i == 3 ? 3.5f : 8.f);
                t.Note(start, length, Hz(notes[i] - 12), Hz(notes[i] - 12), 0.3f, Triangle, 0.004f, 4.f);
            }
            return t.Finish();
        }
        case SoundId::StageUp: {
            // Two quick rising notes: a step up.
            Track t(rate, 0.32f);
            t.Note(0.f, 0.1f, Hz(10), Hz(10), 0.6f, Pulse(0.25f), 0.003f, 12.f);
            t.Note(0.09f, 0.22f, Hz(15), Hz(17), 0.6f, Pulse(0.25f), 0.003f, 7.f);
            return t.Finish(0.6f);
        }
        case SoundId::CountTick: {
            Track t(rate, 0.04f);
            t.Note(0.f, 0.035f, 1800.f, 1700.f, 0.7f, Triangle, 0.001f, 70.f);
            return t.Finish(0.35f);
        }
        case SoundId::Medal: {
            // A bright bell: a fifth over a shimmer.
            Track t(rate, 0.7f);
            t.Note(0.f, 0.65f, Hz(19), Hz(19), 0.5f, Sine, 0.002f, 5.f);
            t.Note(0.f, 0.65f, Hz(26), Hz(26), 0.35f, Sine, 0.002f, 6.f);
            t.Note(0.f, 0.08f, 1.f, 1.f, 0.15f, Noise(), 0.001f, 40.f);
            return t.Finish(0.65f);
        }
    }
    return Pcm{rate, {}};
}

Pcm SynthesizeMusic(int rate) {
    // Four bars of 4/4 at 120 beats per minute over C, A minor, F and G; eighth notes of 0.25 s.
    constexpr float Eighth = 0.25f;
    Track t(rate, 32 * Eighth);
    const int roots[4] = {-21, -24, -28, -26};  // C3, A2, F2, G2
    const int chords[4][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
    const int melody[32] = {15, 99, 14, 12, 10, 99, 12, 99, 12, 99, 10, 7, 3,  99, 7,  99,
                            8,  99, 10, 12, 15, 99, 12, 10, 14, 12, 10, 7, 10, 99, 99, 99};
    for (int bar = 0; bar < 4; ++bar) {
        for (int step = 0; step < 8; ++step) {
            float at = static_cast<float>(bar * 8 + step) * Eighth;
            int bass = roots[bar] + (step % 4 == 2 ? 7 : 0);  // root, root, fifth, root
            t.Note(at, Eighth * 0.9f, Hz(bass), Hz(bass), 0.55f, Triangle, 0.003f, 3.f);
            int arp = chords[bar][step % 3];
            t.Note(at + Eighth * 0.5f, Eighth * 0.45f, Hz(arp), Hz(arp), 0.12f, Pulse(0.125f), 0.002f, 9.f);
            if (step % 2 == 1) t.Note(at, 0.04f, 1.f, 1.f, 0.08f, Noise(), 0.001f, 70.f);  // off-beat hat
            int note = melody[bar * 8 + step];
            if (note != 99) t.Note(at, Eighth * 1.6f, Hz(note), Hz(note), 0.22f, Pulse(0.25f), 0.006f, 2.5f);
        }
    }
    return t.Finish(0.6f);
}

std::vector<std::uint8_t> EncodeWav(const Pcm& pcm) {
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    out.reserve(44 + dataBytes);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(pcm.sampleRate));
    u32(static_cast<std::uint32_t>(pcm.sampleRate) * 2);  // bytes per second
    u16(2);                                               // block align
    u16(16);                                              // bits per sample
    tag("data");
    u32(dataBytes);
    for (std::int16_t s : pcm.samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine::audio
