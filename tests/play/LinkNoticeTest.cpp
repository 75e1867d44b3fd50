// The pause menu of the composed game tells the player when a link cannot be opened.
#include <gtest/gtest.h>

#include "content/ContentData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/states/PauseState.h"
#include "game/ui/ButtonMarkers.h"
#include "game/ui/LinkNotice.h"
#include "play/GameRun.h"
#include "support/TempDir.h"

namespace {

using chowline::LinkNotice;

class LinkNoticeTest : public ::testing::Test {
protected:
    LinkNoticeTest() : platform(dir.path()), run(platform, Options()) {}

    static chowline::play::RunOptions Options() {
        chowline::play::RunOptions o;
        o.seed = 1;
        return o;
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.f); ++i) ASSERT_TRUE(run.Step());
    }
    template <class T>
    T& Find() {
        T* found = engine::Engine::Get().scene().FindObjectOfType<T>(/*includeInactive=*/true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // Into the level, then the pause menu, past its slide-in.
    void Pause() {
        Seconds(3.f);
        Find<chowline::PauseMenuButton>().Hit();
        Seconds(0.5f);
        ASSERT_TRUE(Find<chowline::PauseState>().gameObject().activeInHierarchy());
    }

    TempDir dir;
    engine::HeadlessPlatform platform;
    chowline::play::GameRun run;
};

TEST_F(LinkNoticeTest, ALinkThatCannotBeOpenedShowsTheMessageForAFewSeconds) {
    Pause();
    LinkNotice& notice = Find<LinkNotice>();
    EXPECT_FALSE(notice.IsShowing());
    platform.SetLinksFail("no program for the address");
    engine::Log::Capture log;
    Find<chowline::TermsOfUseButton>().Hit();
    EXPECT_TRUE(notice.IsShowing());
    EXPECT_EQ(notice._label->text(),
              chowline::content::ContentData::Load(chowline::content::ContentData::DefaultDir())
                  .scene.linkFailedText);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);  // and one line in the log
    Seconds(notice._showTime - 0.1f);
    EXPECT_TRUE(notice.IsShowing());
    Seconds(0.2f + LinkNotice::FadeTime);
    EXPECT_FALSE(notice.IsShowing());
}

TEST_F(LinkNoticeTest, ALinkThatOpensShowsNothingAndAMessageGoesWithItsMenu) {
    Pause();
    LinkNotice& notice = Find<LinkNotice>();
    Find<chowline::ContactUsButton>().Hit();
    EXPECT_EQ(platform.OpenedUrls().size(), 1u);
    EXPECT_FALSE(notice.IsShowing());

    platform.SetLinksFail("no program for the address");
    Find<chowline::PrivacyPolicyButton>().Hit();
    EXPECT_TRUE(notice.IsShowing());
    Find<chowline::ContinueGameButton>().Hit();
    Seconds(0.5f);
    // Left with the menu, and not there when the menu comes back.
    EXPECT_FALSE(notice.IsShowing());
    Find<chowline::PauseMenuButton>().Hit();
    Seconds(0.5f);
    EXPECT_FALSE(notice.IsShowing());
    // A failure reported while the menu is away is not shown later either.
    Find<chowline::ContinueGameButton>().Hit();
    Seconds(0.5f);
    platform.LinkFailed("mailto:x@y.z", "late");
    Find<chowline::PauseMenuButton>().Hit();
    Seconds(0.5f);
    EXPECT_FALSE(notice.IsShowing());
}

}  // namespace
