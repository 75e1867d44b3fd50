// The game's feedback, watched frame by frame in headless runs of the real game: weight popups, the
// bar's punch, the stage flash, the result's count-up with its medal, the sound cues, the poison
// hint shown until saved progress is past the first poisoned level, and the poison countdown and warning
// signs placed so that the food coming out of the tunnel stays readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "content/ContentData.h"
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/Prefs.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/platform/Devices.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameResult.h"
#include "game/head/HeadView.h"
#include "game/juice/PoisonHint.h"
#include "game/juice/ResultJuice.h"
#include "game/states/CompleteState.h"
#include "game/states/GameState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PlayState.h"
#include "game/world/FoodItem.h"
#include "game/world/Game.h"
#include "game/world/ItemSpawn.h"
#include "game/world/PoisonedFood.h"
#include "play/GameRun.h"
#include "support/TempDir.h"

namespace {

using namespace chowline;

// Null when no active object has the name, so callers check the result. That makes it fit for
// asking whether something is shown, but an object that may be switched off has to be reached
// through Collect.
engine::GameObject* Named(const char* name) {
    return engine::Engine::Get().scene().Find(name);
}

// Every object called `name` below `root`.
void Collect(engine::GameObject& root, const std::string& name, std::vector<engine::GameObject*>& out) {
    // The root itself can match, and children are walked whether active or not, so hidden objects
    // are found too. Matches are appended to `out` without clearing it, parents before their
    // children.
    if (root.name() == name) out.push_back(&root);
    for (const auto& child : root.children()) Collect(*child, name, out);
}

// Plays from the start of level `levelIndex` (0-based) with the built-in player, calling `watch`
// after every frame from the first frame of play on, until `levels` levels are done.
void PlayLevels(const TempDir& dir, int levelIndex, int levels,
                std::function<void(content::GameContent&)> watch,
                std::vector<engine::SoundId>* sounds = nullptr) {
    // Stored before the run is built, because the game picks its starting level from this file.
    // Other keys in the same folder are left as they were, so a second call with the same dir acts
    // as a relaunch.
    engine::Prefs(dir.path() / "prefs.json").SetInt(Game::CurrentLevelKey, levelIndex);
    // Declared before the run, which works on it by reference, so it outlives the run and can
    // still be asked for its sounds after the last step.
    engine::HeadlessPlatform platform(dir.path());
    play::RunOptions options;
    options.seed = 3;
    options.autoplay = true;
    options.levels = levels;
    // 12000 frames, or 200 s at 60 frames a second: a ceiling that ends the run even if the levels
    // are never completed.
    options.frames = 60 * 200;
    play::GameRun run(platform, options);
    bool playing = false;
    while (run.Step()) {
        // Latches: once the head has started in the play state, `watch` keeps being called through
        // the bonus and result phases too, which the tests below rely on.
        playing = playing || (dynamic_cast<PlayState*>(run.content().gameScreen().States().Current()) &&
                              run.content().head().Started());
        if (playing) watch(run.content());
    }
    if (sounds) *sounds = platform.Sounds();
}

int Count(const std::vector<engine::SoundId>& sounds, engine::SoundId id) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), id));
}

TEST(JuiceTest, EveryBiteShowsItsChangeRisingFromTheMouthAndPunchesTheBar) {
    TempDir dir;
    std::vector<int> changes, popups;
    // Popups seen, with their first height. Held by handle: a popup freed at the end of its rise can
    // leave its address to the next one, which must still count as new.
    std::vector<std::pair<engine::Ref<engine::GameObject>, float>> startY;
    bool rose = false, faded = false, punched = false;
    float barScale = 0.f;
    int last = 0;
    PlayLevels(dir, 2, 1, [&](content::GameContent& content) {
        const int weight = content.head().Weight();
        // The bite that reaches the target ends play in its own frame; the weight's silent reset
        // at the end of the level is no bite.
        GameLoopState* state = content.gameScreen().States().Current();
        if (weight != last && (dynamic_cast<PlayState*>(state) || dynamic_cast<MultiplierState*>(state)))
            changes.push_back(weight - last);
        last = weight;
        std::vector<engine::GameObject*> found;
        for (const auto& root : engine::Engine::Get().scene().roots()) Collect(*root, "WeightPopup", found);
        for (engine::GameObject* popup : found) {
            auto* label = popup->GetComponent<engine::ui::Label>();
            ASSERT_NE(label, nullptr);
            const float y = popup->transform().localPosition().y;
            auto it = std::find_if(startY.begin(), startY.end(),
                                   [&](const auto& seen) { return seen.first == popup; });
            if (it == startY.end()) {
                it = startY.insert(startY.end(), {engine::Ref<engine::GameObject>(popup), y});
                const std::smatch m = [&] {
                    std::smatch match;
                    std::regex_match(label->text(), match, std::regex(R"(([+-]\d+) kg)"));
                    return match;
                }();
                ASSERT_FALSE(m.empty()) << label->text();
                popups.push_back(std::stoi(m[1]));
                // Outlined as the other text over the world, the weight's figure under the bar.
                const auto* kg = Named("Kg")->GetComponent<engine::ui::Label>();
                EXPECT_EQ(label->outlineColor, kg->outlineColor);
                EXPECT_GT(label->outlineWidth, 0.f);
                EXPECT_GE(label->outlineWidth, kg->outlineWidth)
                    << "a larger text, an outline as wide at least";
            }
            if (y > it->second + 20.f) rose = true;
            if (label->alpha() < 0.5f) faded = true;
        }
        // A popup that has gone leaves its entry, so that a later one made at the same address is
        // seen as new.
        std::erase_if(startY, [&](const auto& entry) {
            return std::find(found.begin(), found.end(), entry.first) == found.end();
        });
        if (engine::GameObject* bar = Named("Progress")) {
            barScale = bar->transform().localScale().x;
            if (barScale > 1.05f) punched = true;
        }
    });
    ASSERT_GE(changes.size(), 3u);
    // One popup per change of weight, in order, gains and losses alike (poison knocks back).
    EXPECT_EQ(popups, changes);
    EXPECT_TRUE(rose);
    EXPECT_TRUE(faded);
    EXPECT_TRUE(punched);
    EXPECT_FLOAT_EQ(barScale, 1.f) << "the bar ends at its size";
}

TEST(JuiceTest, StageMarksFlashWithACueAndTheResultCountsUpToTheScoreBeforeTheMedalPops) {
    TempDir dir;
    const auto data = content::ContentData::Load(content::ContentData::DefaultDir());
    const LevelSettings& level = data.levels.at(0);
    const int stageSize = level.TargetWeight() / level.ProgressStages();
    // Starts with 0 so that back() is valid and the first bite has a weight to be compared with.
    // Later zeros are not recorded, which keeps the end-of-level reset out of the list.
    std::vector<int> weights{0};
    std::vector<std::string> texts;
    int flashes = 0;
    bool flashOn = false, medalSmall = false, sparks = false;
    float medalScale = -1.f;
    int score = -1;
    std::vector<engine::SoundId> sounds;
    engine::Ref<engine::ui::Image> flashImage;
    PlayLevels(
        dir, 0, 1,
        [&](content::GameContent& content) {
            const int weight = content.head().Weight();
            if (weight != weights.back() && weight != 0) weights.push_back(weight);
            // Looked up while the play panel is shown (look-ups see active objects only).
            if (!flashImage)
                if (engine::GameObject* go = Named("StageFlash"))
                    flashImage = go->GetComponent<engine::ui::Image>();
            engine::ui::Image* flash = flashImage.Get();
            const bool on = flash && flash->enabled() && flash->alpha() > 0.f;
            // Counts the change from off to on, so a flash lasting many frames counts once.
            if (on && !flashOn) ++flashes;
            flashOn = on;
            if (dynamic_cast<CompleteState*>(content.gameScreen().States().Current())) {
                engine::GameObject* resultObject = Named("Result");
                auto* result = resultObject ? resultObject->GetComponent<engine::ui::Label>() : nullptr;
                // Stores a text only when it differs from the last one stored, so a number that
                // stands still for several frames does not break the strictly rising check below.
                if (result && result->alpha() > 0.f && (texts.empty() || texts.back() != result->text()))
                    texts.push_back(result->text());
                score = content.result().Score;
                for (const char* name : {"Snack", "Feast", "Banquet"}) {
                    engine::GameObject* go = Named(name);
                    auto* medal = go ? go->GetComponent<engine::ui::Image>() : nullptr;
                    // Only an enabled medal image is measured. medalSmall remembers that a small
                    // scale was seen at some time, while medalScale ends as the scale in the last
                    // frame measured.
                    if (!medal || !medal->enabled()) continue;
                    const float s = medal->transform().localScale().x;
                    if (s < 0.5f) medalSmall = true;
                    medalScale = s;
                }
                if (Named("Spark")) sparks = true;
            }
        },
        &sounds);

    int marks = 0;
    // Whole-number division gives the stage a weight lies in. With a stage size of 10, 8 to 12
    // goes from stage 0 to 1 and counts, while 12 to 15 does not. A jump over two marks counts
    // once, a mark climbed again after a loss counts again, and reaching the target itself is left
    // out.
    for (size_t i = 1; i < weights.size(); ++i)
        if (weights[i] < level.TargetWeight() && weights[i] / stageSize > weights[i - 1] / stageSize) ++marks;
    ASSERT_GT(marks, 0);
    EXPECT_EQ(flashes, marks);
    EXPECT_EQ(Count(sounds, engine::SoundId::StageUp), marks);

    ASSERT_GT(score, 0);
    ASSERT_GE(texts.size(), 5u) << "the number counts up";
    // Below zero so that a count starting at 0 passes the first comparison.
    int previous = -1;
    for (const std::string& text : texts) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, std::regex(R"(YOU GAINED (\d+) KG)"))) << text;
        const int n = std::stoi(m[1]);
        EXPECT_GT(n, previous) << "never counts down";
        EXPECT_LE(n, score);
        previous = n;
    }
    EXPECT_EQ(texts.back(), ResultJuice::ResultText(score));
    EXPECT_TRUE(medalSmall) << "the medal starts small";
    EXPECT_FLOAT_EQ(medalScale, 1.f) << "and lands on its size";
    EXPECT_TRUE(sparks);
    EXPECT_EQ(Count(sounds, engine::SoundId::Medal), 1);
    EXPECT_GE(Count(sounds, engine::SoundId::CountTick), 5);
}

TEST(JuiceTest, TheCountEasesUpAndIsExactFromItsEnd) {
    // Half way through, 171 already shows 128, three quarters of the score (128.25) without its
    // fraction: the count is fast first and slow at the end. Past the end it stays at the score, a
    // score of 0 stays 0, and a zero duration gives the full score at once.
    const struct {
        int score;
        float elapsed, duration;
        int shown;
    } cases[] = {{171, 0.f, 0.9f, 0},   {171, 0.45f, 0.9f, 128}, {171, 0.9f, 0.9f, 171},
                 {171, 5.f, 0.9f, 171}, {0, 0.3f, 0.9f, 0},      {171, 0.1f, 0.f, 171}};
    for (const auto& c : cases)
        EXPECT_EQ(ResultJuice::CountAt(c.score, c.elapsed, c.duration), c.shown)
            << c.score << " at " << c.elapsed << " of " << c.duration;
    // The largest score stays in range on the way up.
    const int big = std::numeric_limits<int>::max();
    // The largest int rounds up to 2147483648 as a float, which no longer fits an int, so careless
    // arithmetic near the end of the count would show here.
    EXPECT_LT(ResultJuice::CountAt(big, 0.899f, 0.9f), big);
    // Divides before multiplying, because big * 99 would overflow.
    EXPECT_GT(ResultJuice::CountAt(big, 0.899f, 0.9f), big / 100 * 99);
    EXPECT_EQ(ResultJuice::ResultText(42), "YOU GAINED 42 KG");
}

TEST(JuiceTest, TheFirstPoisonedItemBringsAHintOnceAndPlayGoesOnUnderIt) {
    TempDir dir;
    bool shown = false, poisonSeen = false, playedWhileShown = false;
    int weightWhenShown = -1;
    PlayLevels(dir, 2, 1, [&](content::GameContent& content) {
        std::vector<FoodItem*> items;
        content.game().Spawner().CopyItems(items);
        const bool poisonNow = std::any_of(items.begin(), items.end(), [](FoodItem* i) {
            return dynamic_cast<PoisonedFood*>(i) != nullptr;
        });
        engine::GameObject* hint = Named("PoisonHint");
        const bool hintOn = hint && hint->activeInHierarchy();
        poisonSeen = poisonSeen || poisonNow;
        if (hintOn && !poisonSeen) ADD_FAILURE() << "the hint came before any poison";
        if (hintOn && !shown) {
            shown = true;
            weightWhenShown = content.head().Weight();
        }
        if (shown && content.head().Weight() != weightWhenShown) playedWhileShown = true;
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(playedWhileShown) << "the hint does not stop play";

    // The next launch on the same installation, saved past that level, plays poison without it.
    const int saved = engine::Prefs(dir.path() / "prefs.json").GetInt(Game::CurrentLevelKey);
    ASSERT_EQ(saved, 3);
    bool again = false;
    PlayLevels(dir, saved, 1, [&](content::GameContent&) {
        engine::GameObject* hint = Named("PoisonHint");
        if (hint && hint->activeInHierarchy()) again = true;
    });
    EXPECT_FALSE(again);
}

// Whether the poison hint comes up in a run of `levels` levels from saved preferences `saved`.
bool HintShownInRun(const TempDir& dir, const std::map<std::string, int>& saved, int levels) {
    engine::Prefs prefs(dir.path() / "prefs.json");
    for (const auto& [key, value] : saved) prefs.SetInt(key, value);
    bool shown = false;
    PlayLevels(dir, saved.at(Game::CurrentLevelKey), levels, [&](content::GameContent&) {
        engine::GameObject* hint = Named("PoisonHint");
        shown = shown || (hint && hint->activeInHierarchy());
    });
    return shown;
}

TEST(JuiceTest, ThePoisonHintIsDecidedBySavedProgressAndSavesNothingOfItsOwn) {
    // Level index 2 is the first with bad food; poison rides the belt in every level from there.
    const struct {
        const char* what;
        std::map<std::string, int> saved;
        int levels;
        bool shown;
    } cases[] = {
        {"saved at the first level with bad food", {{Game::CurrentLevelKey, 2}}, 1, true},
        {"reaching it within the run", {{Game::CurrentLevelKey, 1}}, 2, true},
        {"saved past it: poison has been met", {{Game::CurrentLevelKey, 3}}, 1, false},
        {"saved at the last level", {{Game::CurrentLevelKey, 9}, {Game::FakeLevelKey, 4}}, 1, false},
        // An entry written by an older build is not read, and stays as it was.
        {"an older build's entry", {{Game::CurrentLevelKey, 2}, {"PoisonHintShown", 1}}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        EXPECT_EQ(HintShownInRun(dir, c.saved, c.levels), c.shown);

        const auto text = engine::ReadFile(dir.path() / "prefs.json", TestFileCap);
        ASSERT_TRUE(text);
        std::string why;
        const auto values = engine::Prefs::Parse(*text, &why);
        ASSERT_TRUE(values) << why;
        for (const auto& [key, value] : *values) {
            const bool ours =
                key == Game::CurrentLevelKey || key == Game::FakeLevelKey || key == "session_count";
            if (ours) continue;
            const auto before = c.saved.find(key);
            if (before == c.saved.end())
                ADD_FAILURE() << "a new saved key: " << key;
            else
                EXPECT_EQ(value, before->second) << key << " was changed";
        }
        auto level = [](const std::map<std::string, int>& keys) {
            auto at = [&](const char* key) { return keys.count(key) ? keys.at(key) : 0; };
            return at(Game::CurrentLevelKey) + at(Game::FakeLevelKey);
        };
        EXPECT_EQ(level(*values), level(c.saved) + c.levels) << "every level was played";
    }
}

// The screen rectangle of a box mesh as the main camera sees it.
engine::PixelRect Projected(const engine::MeshRenderer& box) {
    const engine::Camera& camera = *engine::Camera::main();
    const engine::Transform& t = box.transform();
    // Half the box's size in world units. The object's rotation is not applied, so the result fits
    // boxes aligned with the world axes.
    const glm::vec3 half = 0.5f * box.mesh().size * t.lossyScale();
    glm::vec2 lo(1e9f), hi(-1e9f);
    // The three low bits of i choose the side on x, y and z: i = 5 (binary 101) is +x, -y, +z. All
    // eight corners are needed, since perspective draws the near and far faces at different sizes.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = t.position() + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                          i & 4 ? half.z : -half.z);
        const glm::vec3 p = camera.WorldToScreenPoint(corner);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
    // Strict comparisons, so rectangles that merely share an edge do not overlap: x 0 with width
    // 10 and x 10 are apart.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(JuiceTest, ThePoisonCountdownLeavesTheTunnelMouthInSightAndFarPoisonKeepsItsSignLarge) {
    for (const engine::DeviceProfile& device : engine::KnownDevices()) {
        SCOPED_TRACE(device.name);
        TempDir dir;
        engine::Prefs(dir.path() / "prefs.json").SetInt(Game::CurrentLevelKey, 2);
        engine::HeadlessPlatform platform(dir.path());
        // Set before the run is built, so the game starts on this device's screen.
        platform.SetDevice(device);
        play::RunOptions options;
        options.seed = 3;
        options.autoplay = true;
        options.frames = 60 * 20;
        play::GameRun run(platform, options);
        bool checkedTunnel = false;
        // Starting values that any measurement replaces. If no poisoned food is measured near the
        // end, nearSign stays at 1e9 and the last check fails instead of passing unproven.
        float farSign = 0.f, nearSign = 1e9f;
        while (run.Step()) {
            if (!dynamic_cast<PlayState*>(run.content().gameScreen().States().Current())) continue;
            if (!checkedTunnel && engine::Engine::Get().clock().time() > 5.f) {
                checkedTunnel = true;
                // The countdown hides itself while no poison runs: found through its panel.
                std::vector<engine::GameObject*> found;
                Collect(run.content().gameScreen().gameObject(), "Poison", found);
                ASSERT_EQ(found.size(), 1u);
                auto* poison = found[0]->GetComponent<engine::ui::RectTransform>();
                for (const char* part : {"Shadow", "Roof"}) {
                    engine::GameObject* go = Named(part);
                    ASSERT_NE(go, nullptr) << part;
                    const engine::PixelRect mouth = Projected(*go->GetComponent<engine::MeshRenderer>());
                    EXPECT_FALSE(Overlap(poison->ScreenRect(), mouth)) << part;
                }
            }
            // The sign's height on the screen over poisoned food, far down the belt and near its end.
            std::vector<FoodItem*> items;
            run.content().game().Spawner().CopyItems(items);
            for (FoodItem* item : items) {
                if (!dynamic_cast<PoisonedFood*>(item)) continue;
                const float z = item->transform().position().z;
                std::vector<engine::GameObject*> signs;
                Collect(item->gameObject(), "WarningSign", signs);
                ASSERT_EQ(signs.size(), 1u);
                const engine::Transform& sign = signs[0]->transform();
                const engine::Camera& camera = *engine::Camera::main();
                const glm::vec3 up(0.f, 0.22f * sign.lossyScale().y, 0.f);
                // The distance on screen between a point above and a point below the sign's
                // centre, scaled with the sign. Dividing by the screen's height turns pixels into
                // a share of the screen, so one limit serves all devices.
                const float size = (camera.WorldToScreenPoint(sign.position() + up).y -
                                    camera.WorldToScreenPoint(sign.position() - up).y) /
                                   static_cast<float>(device.size.y);
                // Keeps the largest size beyond z 25 and the smallest between 0 and 5; food in
                // between, or past the end at z 0 or less, is not used.
                if (z > 25.f) farSign = std::max(farSign, size);
                if (z < 5.f && z > 0.f) nearSign = std::min(nearSign, size);
            }
        }
        EXPECT_TRUE(checkedTunnel);
        ASSERT_GT(farSign, 0.f) << "no poisoned food came down the belt";
        // Far down the belt the sign keeps most of the size it has near the end.
        EXPECT_GT(farSign, 0.6f * nearSign);
    }
}

}  // namespace
