// The window backend itself: window size against the device profile, the clock, audio on SDL's
// dummy driver, addresses, and the error without a display.
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <chrono>
#include <thread>

#include "WindowFixture.h"
#include "engine/core/Log.h"

namespace window_test {
namespace {

using ::testing::HasSubstr;

class WindowTest : public WindowFixture {};

TEST_F(WindowTest, OpensAtTheProfileSizeAndPresentsFrames) {
    EXPECT_TRUE(platform->HasWindow());
    EXPECT_EQ(platform->WindowSize(), glm::ivec2(540, 1170));
    EXPECT_EQ(platform->ScreenSize(), glm::ivec2(540, 1170));
    EXPECT_EQ(platform->Viewport(), (engine::PixelRect{0, 0, 540, 1170}));
    EXPECT_FLOAT_EQ(platform->DrawableScale(), 1.f);
    EXPECT_EQ(platform->DataDir(), dir.path());

    engine::Log::Capture log;
    Frame();
    Frame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "First frame presented"));
    ASSERT_TRUE(platform->FirstFrameSeconds().has_value());
    EXPECT_GT(*platform->FirstFrameSeconds(), 0.0);
    float delta = platform->FrameDelta();
    EXPECT_GT(delta, 0.f);
    EXPECT_LE(delta, 0.1f);
    EXPECT_EQ(frame.width, 540);
    EXPECT_EQ(frame.height, 1170);
}

class LargeProfileTest : public WindowFixture {
protected:
    void SetUp() override {
        options.device = *engine::FindDevice("phone-small");  // 720 x 1280 on a 600 x 1200 display
        WindowFixture::SetUp();
    }
};

TEST_F(LargeProfileTest, ScalesTheWindowDownButKeepsTheLogicalScreen) {
    glm::ivec2 window = platform->WindowSize();
    EXPECT_LE(window.x, 600);
    EXPECT_LE(window.y, 1200);
    EXPECT_NEAR(static_cast<float>(window.x) / window.y, 720.f / 1280.f, 0.01f);
    EXPECT_EQ(platform->ScreenSize(), glm::ivec2(720, 1280));
    EXPECT_EQ(platform->SafeArea(), (engine::PixelRect{0, 0, 720, 1280}));
    EXPECT_LT(platform->DrawableScale(), 1.f);
    Frame();
    EXPECT_EQ(frame.width, static_cast<int>(platform->Viewport().width));
}

class AudioTest : public WindowFixture {
protected:
    void SetUp() override {
        options.audio = true;
        WindowFixture::SetUp();
    }
};

TEST_F(AudioTest, SynthesisedSoundsAndMusicPlayOnTheDummyDevice) {
    // SetUp ran with audio: the dummy driver gives a device and every sound loaded without error.
    ASSERT_TRUE(platform->HasAudio());
    engine::Log::Capture log;
    for (auto id : {engine::SoundId::Bite, engine::SoundId::PoisonedBite, engine::SoundId::Tap,
                    engine::SoundId::ButtonClick, engine::SoundId::LevelComplete})
        platform->PlaySound(id);
    EXPECT_FALSE(platform->MusicPlaying());
    platform->SetMusic(true);
    platform->SetMusic(true);
    // The loop is synthesised on a worker: it starts in a frame once it is made.
    // Sixty seconds is only a safety net for a sanitizer build on a busy machine.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !platform->MusicPlaying() && std::chrono::steady_clock::now() < until;) {
        platform->BeginFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(platform->MusicPlaying());
    platform->SetMusic(false);
    EXPECT_FALSE(platform->MusicPlaying());
    platform->Vibrate();  // no motor here: nothing happens
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(WindowTest, WithoutAudioTheGameRunsSilent) {
    EXPECT_FALSE(platform->HasAudio());
    platform->PlaySound(engine::SoundId::Bite);
    platform->SetMusic(true);
    EXPECT_FALSE(platform->MusicPlaying());
}

TEST_F(WindowTest, RefusesAddressesThatAreNotWholeWebOrMailLinks) {
    engine::Log::Capture log;
    std::vector<std::string> failed;
    platform->LinkFailed.Subscribe(
        [&](const std::string& url, const std::string&) { failed.push_back(url); });
    const std::vector<std::string> refused{"file:///etc/passwd", "javascript:alert(1)",
                                           "https://example.com/\nrm -rf", "https://example.com/`id`"};
    for (const auto& url : refused) EXPECT_FALSE(platform->OpenUrl(url)) << url;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
    EXPECT_EQ(failed, refused);  // each one also for the player's message
    // The log line shows the address escaped: one line.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "https://example.com/\\nrm -rf"));
}

TEST_F(WindowTest, ALinkTheDesktopCannotOpenIsReportedFromALaterFrame) {
    // A desktop without a browser: its URL opener (found on PATH) exits 3, as xdg-open does then.
    const auto bin = dir.path() / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 3\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");
    std::vector<std::string> failed;
    platform->LinkFailed.Subscribe(
        [&](const std::string& url, const std::string&) { failed.push_back(url); });
    engine::Log::Capture log;
    ASSERT_TRUE(platform->OpenUrl("https://a.example/terms"));  // started: the answer comes later
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         failed.empty() && std::chrono::steady_clock::now() < until;) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(failed, std::vector<std::string>{"https://a.example/terms"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "found no program to open it (exit status 3)"));
}

TEST_F(WindowTest, DeviceIdIsKeptInTheDataFolder) {
    std::string id = platform->DeviceId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(platform->DeviceId(), id);
    EXPECT_EQ(engine::LoadOrCreateDeviceId(dir.path()), id);
}

TEST(WindowErrors, WithoutADisplayTheErrorSaysToRunHeadless) {
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    TempDir dir;
    engine::SdlPlatformOptions options;
    options.dataDir = dir.path();
    options.audio = false;
    try {
        engine::SdlPlatform platform(options);
        FAIL() << "a window opened without a display";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("--headless"));
    }
}

TEST(WindowErrors, WithoutADisplayTheGameDoesNotRunInvisiblySaysSoAndHowToRunInstead) {
    // No display and no driver asked for: SDL would fall back to a driver that shows nothing.
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    TempDir dir;
    engine::SdlPlatformOptions options;
    options.dataDir = dir.path();
    options.audio = false;
    try {
        engine::SdlPlatform platform(options);
        GTEST_SKIP() << "this machine has a display without X11 or Wayland (a console driver)";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("No display"));
        EXPECT_THAT(e.what(), HasSubstr("--headless"));
        EXPECT_THAT(e.what(), HasSubstr("xvfb-run"));
    }
}

}  // namespace
}  // namespace window_test
