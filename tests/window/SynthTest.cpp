// The synthesised sounds: short, audible, unclipped; the music loops for whole bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/Synth.h"

namespace window_test {
namespace {

struct Level {
    int peak = 0;
    double rms = 0.0;
};
Level Measure(const engine::audio::Pcm& pcm) {
    Level l;
    double sum = 0.0;
    for (std::int16_t s : pcm.samples) {
        l.peak = std::max(l.peak, std::abs(static_cast<int>(s)));
        sum += static_cast<double>(s) * s;
    }
    l.rms = pcm.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(pcm.samples.size()));
    return l;
}

TEST(Synth, EffectsAreShortAudibleAndUnclipped) {
    struct Case {
        engine::SoundId id;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {engine::SoundId::Bite, 0.05f, 0.3f},         {engine::SoundId::PoisonedBite, 0.2f, 0.6f},
        {engine::SoundId::Tap, 0.02f, 0.15f},         {engine::SoundId::ButtonClick, 0.02f, 0.15f},
        {engine::SoundId::LevelComplete, 0.5f, 1.2f}, {engine::SoundId::StageUp, 0.15f, 0.5f},
        {engine::SoundId::CountTick, 0.02f, 0.1f},    {engine::SoundId::Medal, 0.3f, 1.f},
    };
    for (const Case& c : cases) {
        auto pcm = engine::audio::SynthesizeSound(c.id, 44100);
        EXPECT_EQ(pcm.sampleRate, 44100);
        EXPECT_GE(pcm.Seconds(), c.minSeconds) << static_cast<int>(c.id);
        EXPECT_LE(pcm.Seconds(), c.maxSeconds) << static_cast<int>(c.id);
        Level l = Measure(pcm);
        EXPECT_GT(l.peak, 8000) << static_cast<int>(c.id);
        EXPECT_LT(l.peak, 32000) << static_cast<int>(c.id) << " leaves headroom";
        EXPECT_GT(l.rms, 500.0) << static_cast<int>(c.id);
        // It fades out instead of stopping with a click.
        EXPECT_LT(std::abs(pcm.samples.back()), 200) << static_cast<int>(c.id);
    }
    // The same sound twice is the same samples; another sample rate gives its own length.
    EXPECT_EQ(engine::audio::SynthesizeSound(engine::SoundId::Bite).samples,
              engine::audio::SynthesizeSound(engine::SoundId::Bite).samples);
    EXPECT_NEAR(engine::audio::SynthesizeSound(engine::SoundId::Bite, 22050).Seconds(),
                engine::audio::SynthesizeSound(engine::SoundId::Bite, 44100).Seconds(), 0.001f);
}

TEST(Synth, MusicIsFourBarsThatLoopWithoutAJump) {
    auto pcm = engine::audio::SynthesizeMusic(48000);
    EXPECT_EQ(pcm.samples.size(), 8u * 48000u);  // four bars of 4/4 at 120 beats per minute
    Level l = Measure(pcm);
    EXPECT_GT(l.rms, 1500.0);
    EXPECT_LT(l.peak, 32000);
    // Where the loop wraps, the step between the last and the first sample is no bigger than the
    // biggest step inside the track.
    int maxStep = 0;
    for (size_t i = 1; i < pcm.samples.size(); ++i)
        maxStep = std::max(maxStep, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
    EXPECT_LE(std::abs(pcm.samples.front() - pcm.samples.back()), maxStep);
}

TEST(Synth, TheLoopMadeAsItPlaysIsTheSynthesisedLoopSampleForSample) {
    const auto whole = engine::audio::SynthesizeMusic(22050);
    engine::audio::MusicStream stream(22050);
    EXPECT_EQ(stream.sampleRate(), 22050);
    ASSERT_EQ(stream.size(), whole.samples.size());
    // Pieces of uneven sizes, across the loop's end twice.
    std::vector<std::int16_t> played(2 * whole.samples.size() + 1500);
    const std::size_t pieces[] = {1, 1024, 333, 4096, 7, 50000};
    for (std::size_t at = 0, k = 0; at < played.size(); ++k) {
        std::size_t n = std::min(pieces[k % std::size(pieces)], played.size() - at);
        stream.Next(played.data() + at, n);
        at += n;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < played.size(); ++i)
        differing += played[i] != whole.samples[i % whole.samples.size()];
    EXPECT_EQ(differing, 0u);
    // Rewound in the middle of a pass, it starts again from the top.
    stream.Rewind();
    std::vector<std::int16_t> again(3000);
    stream.Next(again.data(), again.size());
    EXPECT_TRUE(std::equal(again.begin(), again.end(), whole.samples.begin()));
}

TEST(Synth, WavImageDescribesTheSamples) {
    engine::audio::Pcm pcm{22050, {0, 1000, -1000, 32767, -32768}};
    auto wav = engine::audio::EncodeWav(pcm);
    ASSERT_EQ(wav.size(), 44u + 10u);
    auto u32 = [&](size_t at) {
        return static_cast<std::uint32_t>(wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24);
    };
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(40), 10u);
    EXPECT_EQ(wav[44 + 6], 0xff);  // 32767, little end first
    EXPECT_EQ(wav[44 + 7], 0x7f);
}

}  // namespace
}  // namespace window_test
