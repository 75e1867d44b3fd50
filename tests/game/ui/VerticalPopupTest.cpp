/*
 * Follows a popup whose content slides in from below the screen and back out, while the popup's
 * own scale stays at 1. The screen height of 2340 set in the fixture is the distance of the slide,
 * and each direction takes 30 frames of 1/60 s. The journal shows where the hooks fall: the Before
 * hooks when a slide is started, OnShow and OnHide when it has ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "game/ui/VerticalLayout.h"
#include "game/ui/VerticalPopup.h"

using namespace screens_test;

namespace {

// Journals bare hook names without a tag. OnCloseScreen is not overridden, so a closing popup
// leaves BeforeHide and OnHide and nothing after them.
class SlidingPopup : public VerticalPopup {
protected:
    void BeforeShowAnimation() override { journal.push_back("BeforeShow"); }
    void BeforeHideAnimation() override { journal.push_back("BeforeHide"); }
    void OnShow() override { journal.push_back("OnShow"); }
    void OnHide() override { journal.push_back("OnHide"); }
};

class VerticalPopupTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Must precede the slide, whose start at y = -2340 is taken from this height.
        platform.SetScreen({1080, 2340}, 400.f, {0, 0, 1080, 2340});
        const engine::Prefab& prefab = *prefabs.emplace_back(
            std::make_unique<engine::Prefab>("Popup", assets, [](engine::GameObject& r) {
                r.AddComponent<SlidingPopup>();
                engine::GameObject& content = r.scene().CreateObject("Content", &r.transform());
                content.AddComponent<VerticalLayout>();
            }));
        popup = &Factory({&prefab}).Create<SlidingPopup>();
        // The popup's first child is what slides; the popup's own transform stays put.
        content = &popup->transform().GetChild(0);
    }
    float Y() const { return content->localPosition().y; }

    SlidingPopup* popup = nullptr;
    engine::Transform* content = nullptr;
};

TEST_F(VerticalPopupTest, TheContentSlidesUpFromBelowTheScreenAndBackDown) {
    content->SetLocalPosition({40.f, 300.f, 2.f});  // moved while hidden: the slide starts below anyway
    popup->ShowPopup();
    // All three coordinates are reset, not just y: the 40 and the 2 set above are gone as well.
    EXPECT_EQ(content->localPosition(), glm::vec3(0.f, -2340.f, 0.f));
    EXPECT_EQ(journal, (std::vector<std::string>{"BeforeShow"}));
    // One frame short of the end, so the hook must still be waiting.
    engine.RunFrames(29);
    EXPECT_LT(Y(), 0.f);
    EXPECT_GT(Y(), -2340.f * 0.01f);  // eased out: nearly there
    EXPECT_EQ(journal.size(), 1u);
    engine.Frame();  // 0.5 s
    EXPECT_EQ(content->localPosition(), glm::vec3(0.f));
    EXPECT_EQ(journal, (std::vector<std::string>{"BeforeShow", "OnShow"}));
    EXPECT_EQ(popup->transform().localScale(), glm::vec3(1.f));

    engine::Ref<ScreenLayout> ref(popup);
    // Moved off its resting place so that the check after ClosePopup shows the content snapping
    // back to 0 before it slides down.
    content->SetLocalPosition({0.f, 55.f, 0.f});
    popup->ClosePopup();
    EXPECT_EQ(Y(), 0.f);
    engine.RunFrames(29);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // A linear slide would be at 29/30 of the way, or -2262, and fail here; the limit is -2316.6,
    // so the way down has to be eased out too.
    EXPECT_LT(Y(), -2340.f * 0.99f);
    EXPECT_EQ(journal.size(), 3u);  // BeforeHide only
    engine.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"BeforeShow", "OnShow", "BeforeHide", "OnHide"}));
    EXPECT_EQ(ref, nullptr);
}

}  // namespace
