/*
 * Checks the arithmetic of the eaten weight and the callbacks that report it, with no engine
 * involved. A recorder turns the callbacks into text lines, and a table of cases compares the
 * lines and the final weight after one action. A change of weight reports progress first, then
 * either a newly reached stage or, at the target, completion. The highest stage reported so far is
 * kept inside the model, so it outlives Reset and a change of level.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/head/HeadProgress.h"
#include "game/settings/LevelSettings.h"

using namespace chowline;

namespace {

// Records every callback as one line, in the order they fire.
struct Recorder {
    std::vector<std::string> lines;
    // The callbacks capture this recorder, so it must be alive and stay in place while `p`
    // reports.
    void Attach(HeadProgress& p) {
        p.OnProgress([this](float percent, int value) {
             lines.push_back(fmt::format("progress {:g} {}", percent, value));
         })
            .OnCompleteStage([this](int stage) { lines.push_back(fmt::format("stage {}", stage)); })
            .OnCompleteProgress([this](int target) { lines.push_back(fmt::format("complete {}", target)); });
    }
};

// A row runs `setup`, drops its lines, then checks `act`. Integer division gives the stage: 23 / 5
// = 4 is reported once, without stages 1 to 3, and 8 / 5 is still 1, so nothing new is said. The
// penalty goes down to a multiple of 20: 57 becomes 40, and 40 stays.
struct ProgressCase {
    const char* name;
    std::function<void(HeadProgress&)> setup;  // its callbacks are not checked
    std::function<void(HeadProgress&)> act;
    std::vector<std::string> expected;
    int weightAfter;
};

// Target 100 and 5 stages: the stage is weight / 5, the stage size (penalty step) 100 / 5 = 20.
const ProgressCase kCases[] = {
    {"first bite", {}, [](HeadProgress& p) { p.Eat(7); }, {"progress 0.07 7", "stage 1"}, 7},
    {"zero bite", {}, [](HeadProgress& p) { p.Eat(0); }, {}, 0},
    {"several stages at once", {}, [](HeadProgress& p) { p.Eat(23); }, {"progress 0.23 23", "stage 4"}, 23},
    {"same stage again",
     [](HeadProgress& p) { p.Eat(7); },
     [](HeadProgress& p) { p.Eat(1); },
     {"progress 0.08 8"},
     8},
    {"last stage below target",
     [](HeadProgress& p) { p.Eat(93); },
     [](HeadProgress& p) { p.Eat(4); },
     {"progress 0.97 97", "stage 19"},
     97},
    {"overshoot clamps and completes without stage",
     [](HeadProgress& p) { p.Eat(97); },
     [](HeadProgress& p) { p.Eat(10); },
     {"progress 1 100", "complete 100"},
     100},
    {"eating at target completes again",
     [](HeadProgress& p) { p.Eat(100); },
     [](HeadProgress& p) { p.Eat(5); },
     {"progress 1 100", "complete 100"},
     100},
    {"negative weight clamps to 0",
     [](HeadProgress& p) { p.Eat(3); },
     [](HeadProgress& p) { p.SetWeight(-5); },
     {"progress 0 0"},
     0},
    {"penalty drops to stage multiple",
     [](HeadProgress& p) { p.Eat(57); },
     [](HeadProgress& p) { p.ResetToNextStage(); },
     {"progress 0.4 40"},
     40},
    {"penalty on a multiple does nothing",
     [](HeadProgress& p) { p.Eat(40); },
     [](HeadProgress& p) { p.ResetToNextStage(); },
     {},
     40},
    {"penalty at 0 does nothing", {}, [](HeadProgress& p) { p.ResetToNextStage(); }, {}, 0},
    {"stage high-water mark survives Reset",
     [](HeadProgress& p) { p.Eat(96); },
     [](HeadProgress& p) {
         // Reset reports nothing. After it 30 / 5 = 6 is below the 96 / 5 = 19 already reached, so
         // no stage line appears.
         p.Reset();
         p.Eat(30);
     },
     {"progress 0.3 30"},
     30},
};

TEST(HeadProgressTest, CallbackOrderAndStageArithmetic) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        HeadProgress progress;
        Recorder rec;
        rec.Attach(progress);
        // An empty function means the case starts from a fresh model; calling it would throw.
        if (c.setup) c.setup(progress);
        rec.lines.clear();
        c.act(progress);
        EXPECT_EQ(rec.lines, c.expected);
        EXPECT_EQ(progress.Weight(), c.weightAfter);
    }
}

TEST(HeadProgressTest, LevelChangeTakesEffectAtOnceAndKeepsTheHighestStage) {
    // The empty object takes the default level, which acts here as target 100 and 5 stages.
    auto levels = std::make_shared<const LevelSettingsArray>(
        LoadLevelSettingsFromText(R"([{}, {"_targetWeight": 50, "_progressStages": 10}])"));
    HeadProgress progress(levels);
    Recorder rec;
    rec.Attach(progress);
    progress.Eat(96);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"progress 0.96 96", "stage 19"}));

    rec.lines.clear();
    progress.SetCurrentLevel(1);
    progress.Reset();
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_EQ(progress.TargetWeight(), 50);
    EXPECT_EQ(progress.ProgressStages(), 10);

    progress.Eat(47);             // stage 4 is not above 19
    progress.ResetToNextStage();  // stage size 5: 47 -> 45
    progress.Eat(10);             // clamps to the new target
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"progress 0.94 47", "progress 0.9 45", "progress 1 50",
                                                   "complete 50"}));
}

TEST(HeadProgressTest, SettersReplaceTheStoredCallback) {
    HeadProgress progress;
    int first = 0, second = 0;
    // There is one slot per callback kind: the second call drops the first function instead of
    // adding to it.
    progress.OnProgress([&](float, int) { ++first; }).OnProgress([&](float, int) { ++second; });
    progress.Eat(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
