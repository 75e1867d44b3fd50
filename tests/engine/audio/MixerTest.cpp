// The audio mixer: effects play once on both stereo channels and free their channel, the music loops
// without a seam at its volume, a full set of channels gives up the oldest effect, and sums clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

using engine::audio::Mixer;
using engine::audio::Pcm;

Pcm Ramp(std::vector<std::int16_t> samples) {
    return Pcm{44100, std::move(samples)};
}

std::vector<std::int16_t> MixFrames(Mixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(2 * frames, 99);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(MixerTest, AnEffectPlaysOnceOnBothChannelsThenItsChannelIsFree) {
    Mixer mixer(2);
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<std::int16_t>{0, 0, 0, 0}));
    Pcm blip = Ramp({100, -200, 300});
    mixer.PlayEffect(blip);
    EXPECT_EQ(mixer.EffectsPlaying(), 1);
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<std::int16_t>{100, 100, -200, -200}));
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<std::int16_t>{300, 300, 0, 0}));
    EXPECT_EQ(mixer.EffectsPlaying(), 0);
}

TEST(MixerTest, TheMusicLoopsAtItsVolumeAndStartingItAgainChangesNothing) {
    Mixer mixer;
    Pcm loop = Ramp({1000, 2000});
    mixer.StartMusic(loop, 0.5f);
    EXPECT_EQ(MixFrames(mixer, 3), (std::vector<std::int16_t>{500, 500, 1000, 1000, 500, 500}));
    mixer.StartMusic(loop, 0.5f);  // already playing: it goes on where it was
    EXPECT_EQ(MixFrames(mixer, 1), (std::vector<std::int16_t>{1000, 1000}));
    EXPECT_TRUE(mixer.MusicPlaying());
    mixer.StopMusic();
    EXPECT_FALSE(mixer.MusicPlaying());
    EXPECT_EQ(MixFrames(mixer, 1), (std::vector<std::int16_t>{0, 0}));
}

TEST(MixerTest, MusicMadeAsItPlaysStartsFromItsTopAtItsVolume) {
    engine::audio::MusicStream loop(8000);
    std::vector<std::int16_t> top(400);
    loop.Next(top.data(), top.size());
    ASSERT_GT(*std::max_element(top.begin(), top.end()), 1000) << "the loop's first 50 ms are not silent";
    std::vector<std::int16_t> expected;  // both channels at half volume
    for (std::int16_t s : top) expected.insert(expected.end(), 2, static_cast<std::int16_t>(s * 128 / 256));

    Mixer mixer;
    mixer.StartMusic(loop, 0.5f);  // the stream is 400 samples in: starting rewinds it
    EXPECT_TRUE(mixer.MusicPlaying());
    EXPECT_EQ(MixFrames(mixer, 200), std::vector<std::int16_t>(expected.begin(), expected.begin() + 400));
    mixer.StartMusic(loop, 0.5f);  // already playing: it goes on where it was
    EXPECT_EQ(MixFrames(mixer, 200), std::vector<std::int16_t>(expected.begin() + 400, expected.end()));
    Pcm other = Ramp({1000});
    mixer.StartMusic(other, 1.f);  // nor does another loop take over
    EXPECT_NE(MixFrames(mixer, 1), (std::vector<std::int16_t>{1000, 1000}));
    mixer.StopMusic();
    EXPECT_FALSE(mixer.MusicPlaying());
    EXPECT_EQ(MixFrames(mixer, 1), (std::vector<std::int16_t>{0, 0}));
}

TEST(MixerTest, WithEveryChannelBusyTheOldestEffectGivesWay) {
    Mixer mixer(2);
    Pcm a = Ramp(std::vector<std::int16_t>(10, 1)), b = Ramp(std::vector<std::int16_t>(10, 10)),
        c = Ramp(std::vector<std::int16_t>(10, 100));
    mixer.PlayEffect(a);
    mixer.PlayEffect(b);
    mixer.PlayEffect(c);  // takes a's channel
    EXPECT_EQ(mixer.EffectsPlaying(), 2);
    EXPECT_EQ(MixFrames(mixer, 1), (std::vector<std::int16_t>{110, 110}));
}

TEST(MixerTest, LoudSumsClipToSixteenBits) {
    Mixer mixer(3);
    Pcm loud = Ramp({30000, -30000});
    mixer.PlayEffect(loud);
    mixer.PlayEffect(loud);
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<std::int16_t>{32767, 32767, -32768, -32768}));
}

}  // namespace
