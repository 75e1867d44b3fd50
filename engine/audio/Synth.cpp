#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {
namespace {

constexpr float TwoPi = 2.f * std::numbers::pi_v<float>;

// The shape a note's oscillator maps its phase (in cycles, 0..1) through, to -1..1.
struct Wave {
    enum Kind { Sine, Triangle, Pulse, Noise } kind = Sine;
    float duty = 0.5f;  // Pulse: the part of a cycle that is high
};
constexpr Wave Sine{Wave::Sine};
constexpr Wave Triangle{Wave::Triangle};
constexpr Wave Pulse(float duty) {
    return {Wave::Pulse, duty};
}
// Noise from a small linear congruential generator: the same every run.
constexpr Wave Noise{Wave::Noise};

// One note of a track: where it starts and how many samples it lasts, its pitch glide, gain, wave
// and envelope.
struct NoteSpec {
    std::size_t first = 0, count = 0;
    float length = 0.f, fromHz = 1.f, toHz = 1.f, gain = 0.f, attack = 0.f, decay = 0.f, fade = 0.f;
    Wave wave;
};

// Where a note has got to: its next sample, its oscillator's phase and its noise generator.
struct NoteVoice {
    std::size_t i = 0;
    float phase = 0.f;
    std::uint32_t noise = 0x1234567u;
};

// A track as notes: played into a buffer (Render) or a piece at a time (MusicStream), the same samples.
struct Score {
    int rate = 44100;
    std::size_t size = 0;
    std::vector<NoteSpec> notes;
    float peak = 0.7f;
};

// The note's next sample. The pitch glides exponentially from `fromHz` to `toHz`; the envelope
// attacks over `attack` seconds and then decays exponentially with `decay` (per second); the note
// ends with a short fade so it never clicks.
float NextSample(const NoteSpec& n, NoteVoice& v, int rate) {
    float t = static_cast<float>(v.i) / rate;
    ++v.i;
    float hz = n.fromHz * std::pow(n.toHz / n.fromHz, t / n.length);
    v.phase += hz / rate;
    v.phase -= std::floor(v.phase);
    float env = (t < n.attack ? t / n.attack : 1.f) * std::exp(-n.decay * t);
    if (n.length - t < n.fade) env *= (n.length - t) / n.fade;
    float wave = 0.f;
    switch (n.wave.kind) {
        case Wave::Sine:
            wave = std::sin(TwoPi * v.phase);
            break;
        case Wave::Triangle:
            wave = 4.f * std::abs(v.phase - 0.5f) - 1.f;
            break;
        case Wave::Pulse:
            wave = v.phase < n.wave.duty ? 1.f : -1.f;
            break;
        case Wave::Noise:
            v.noise = v.noise * 1664525u + 1013904223u;
            wave = static_cast<float>(v.noise >> 8) / static_cast<float>(1u << 23) - 1.f;
            break;
    }
    return n.gain * env * wave;
}

std::int16_t ToSample(float s, float scale) {
    return static_cast<std::int16_t>(std::lround(std::clamp(s * scale, -1.f, 1.f) * 32767.f));
}

float ScaleFor(float max, float peak) {
    return max > 0.f ? peak / max : 0.f;
}

// Notes gathered into a score of a fixed length.
class Track {
public:
    Track(int sampleRate, float seconds) {
        _score.rate = sampleRate;
        _score.size = static_cast<size_t>(std::ceil(seconds * sampleRate));
    }

    // Adds a note from `start` for `length` seconds (see NextSample). Samples past the end of the
    // track wrap round to its start, so a loop's last note rings into its first bar.
    void Note(float start, float length, float fromHz, float toHz, float gain, Wave wave,
              float attack = 0.004f, float decay = 6.f) {
        NoteSpec n;
        n.first = static_cast<size_t>(start * _score.rate);
        n.count = static_cast<size_t>(length * _score.rate);
        n.length = length;
        n.fromHz = fromHz;
        n.toHz = toHz;
        n.gain = gain;
        n.attack = attack;
        n.decay = decay;
        n.fade = std::min(0.01f, length * 0.5f);
        n.wave = wave;
        _score.notes.push_back(n);
    }

    // The score, to be scaled to a peak of `peak` (of full scale); a silent track stays silent.
    Score Finish(float peak = 0.7f) && {
        _score.peak = peak;
        return std::move(_score);
    }

private:
    Score _score;
};

// Every note played into one buffer, scaled and converted.
Pcm Render(const Score& score) {
    std::vector<float> buffer(score.size, 0.f);
    for (const NoteSpec& n : score.notes) {
        NoteVoice v;
        for (size_t i = 0; i < n.count; ++i)
            buffer[(n.first + i) % buffer.size()] += NextSample(n, v, score.rate);
    }
    float max = 0.f;
    for (float s : buffer) max = std::max(max, std::abs(s));
    const float scale = ScaleFor(max, score.peak);
    Pcm pcm{score.rate, {}};
    pcm.samples.reserve(buffer.size());
    for (float s : buffer) pcm.samples.push_back(ToSample(s, scale));
    return pcm;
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
            t.Note(0.f, 0.05f, 1.f, 1.f, 0.35f, Noise, 0.001f, 50.f);  // the crunch
            return Render(std::move(t).Finish());
        }
        case SoundId::PoisonedBite: {
            Track t(rate, 0.42f);
            t.Note(0.f, 0.4f, 310.f, 90.f, 0.6f, Pulse(0.5f), 0.005f, 5.f);
            t.Note(0.f, 0.4f, 322.f, 94.f, 0.5f, Triangle, 0.005f, 5.f);  // detuned: a sour beat
            return Render(std::move(t).Finish());
        }
        case SoundId::Tap: {
            Track t(rate, 0.06f);
            t.Note(0.f, 0.055f, 1250.f, 1500.f, 0.8f, Sine, 0.002f, 40.f);
            return Render(std::move(t).Finish(0.5f));
        }
        case SoundId::ButtonClick: {
            Track t(rate, 0.05f);
            t.Note(0.f, 0.045f, 950.f, 700.f, 0.8f, Triangle, 0.001f, 60.f);
            return Render(std::move(t).Finish(0.5f));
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
            return Render(std::move(t).Finish());
        }
        case SoundId::StageUp: {
            // Two quick rising notes: a step up.
            Track t(rate, 0.32f);
            t.Note(0.f, 0.1f, Hz(10), Hz(10), 0.6f, Pulse(0.25f), 0.003f, 12.f);
            t.Note(0.09f, 0.22f, Hz(15), Hz(17), 0.6f, Pulse(0.25f), 0.003f, 7.f);
            return Render(std::move(t).Finish(0.6f));
        }
        case SoundId::CountTick: {
            Track t(rate, 0.04f);
            t.Note(0.f, 0.035f, 1800.f, 1700.f, 0.7f, Triangle, 0.001f, 70.f);
            return Render(std::move(t).Finish(0.35f));
        }
        case SoundId::Medal: {
            // A bright bell: a fifth over a shimmer.
            Track t(rate, 0.7f);
            t.Note(0.f, 0.65f, Hz(19), Hz(19), 0.5f, Sine, 0.002f, 5.f);
            t.Note(0.f, 0.65f, Hz(26), Hz(26), 0.35f, Sine, 0.002f, 6.f);
            t.Note(0.f, 0.08f, 1.f, 1.f, 0.15f, Noise, 0.001f, 40.f);
            return Render(std::move(t).Finish(0.65f));
        }
    }
    return Pcm{rate, {}};
}

namespace {

Score MusicScore(int rate) {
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
            if (step % 2 == 1) t.Note(at, 0.04f, 1.f, 1.f, 0.08f, Noise, 0.001f, 70.f);  // off-beat hat
            int note = melody[bar * 8 + step];
            if (note != 99) t.Note(at, Eighth * 1.6f, Hz(note), Hz(note), 0.22f, Pulse(0.25f), 0.006f, 2.5f);
        }
    }
    return std::move(t).Finish(0.6f);
}

}  // namespace

Pcm SynthesizeMusic(int rate) {
    return Render(MusicScore(rate));
}

// The notes of the loop with two voices each: the head plays the note where it starts; the tail
// plays the part that rings past the loop's end, at the loop's start, carrying on from where the
// head's part ended (the same state every pass, kept in `tailStart`).
struct MusicStream::State {
    Score score;
    float scale = 0.f;
    std::size_t position = 0;
    std::vector<NoteVoice> head, tail, tailStart;
    std::vector<float> block;

    explicit State(Score s) : score(std::move(s)) {
        const std::size_t n = score.notes.size();
        head.resize(n);
        tailStart.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const NoteSpec& note = score.notes[k];
            if (note.first + note.count <= score.size) continue;
            for (std::size_t i = note.first; i < score.size; ++i) NextSample(note, tailStart[k], score.rate);
        }
        tail = tailStart;
        block.resize(1024);
    }

    // Fills `block` with the loop's samples [from, from + count), within one pass, each the sum of
    // its notes in the order they were written, as Render adds them up.
    void Mix(std::size_t from, std::size_t count) {
        std::fill_n(block.begin(), count, 0.f);
        const std::size_t to = from + count;
        if (from == 0) tail = tailStart;
        for (std::size_t k = 0; k < score.notes.size(); ++k) {
            const NoteSpec& note = score.notes[k];
            const std::size_t end = note.first + note.count;
            if (end > score.size) {  // the tail, at the loop's start
                for (std::size_t i = from; i < std::min(to, end - score.size); ++i)
                    block[i - from] += NextSample(note, tail[k], score.rate);
            }
            const std::size_t begin = std::max(from, note.first),
                              stop = std::min(to, std::min(end, score.size));
            if (begin >= stop) continue;
            if (begin == note.first) head[k] = NoteVoice{};
            for (std::size_t i = begin; i < stop; ++i)
                block[i - from] += NextSample(note, head[k], score.rate);
        }
    }
};

MusicStream::MusicStream(int sampleRate) : _state(std::make_unique<State>(MusicScore(sampleRate))) {
    State& s = *_state;
    float max = 0.f;
    for (std::size_t at = 0; at < s.score.size; at += s.block.size()) {
        const std::size_t count = std::min(s.block.size(), s.score.size - at);
        s.Mix(at, count);
        for (std::size_t i = 0; i < count; ++i) max = std::max(max, std::abs(s.block[i]));
    }
    s.scale = ScaleFor(max, s.score.peak);
}

MusicStream::~MusicStream() = default;

int MusicStream::sampleRate() const {
    return _state->score.rate;
}

std::size_t MusicStream::size() const {
    return _state->score.size;
}

void MusicStream::Rewind() {
    _state->position = 0;
}

void MusicStream::Next(std::int16_t* out, std::size_t count) {
    State& s = *_state;
    if (s.score.size == 0) {
        std::fill_n(out, count, std::int16_t{0});
        return;
    }
    while (count > 0) {
        const std::size_t piece = std::min({count, s.block.size(), s.score.size - s.position});
        s.Mix(s.position, piece);
        for (std::size_t i = 0; i < piece; ++i) out[i] = ToSample(s.block[i], s.scale);
        out += piece;
        count -= piece;
        s.position = (s.position + piece) % s.score.size;
    }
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
