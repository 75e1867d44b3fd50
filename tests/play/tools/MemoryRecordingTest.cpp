// A recording kept in memory (the browser's ?record=1) is a replay file: taken mid-run, its text
// replays headless to the lines of the levels finished within it, with the saved files it started from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "play/GameRun.h"
#include "play/LevelReport.h"
#include "play/tools/RecordingPlatform.h"
#include "play/tools/ReplayFile.h"
#include "play/tools/ToolRuns.h"
#include "support/TempDir.h"

namespace {

using namespace chowline;

TEST(MemoryRecording, TakenMidRunItReplaysToTheLinesFinishedWithinIt) {
    TempDir played, replayed;
    // A saved level to start from: the recording must carry it.
    ASSERT_TRUE(engine::WriteFileAtomic(played.path() / "prefs.json", R"({"CurrentLevel": 1})", nullptr));
    engine::HeadlessPlatform device(played.path(), 0.02f);
    tools::RecordingPlatform recorder(device, tools::RecordingHeader(device, 42, "phone", {}));

    std::vector<std::string> lines;
    play::RunOptions options;
    options.seed = 42;
    options.autoplay = true;
    options.onLevel = [&lines](const play::LevelStats& s) { lines.push_back(s.Line()); };
    std::string text;
    {
        play::GameRun run(recorder, options);
        // Two levels, then a few more frames into the third: the recording is taken between frames.
        while (lines.size() < 2 && run.Step()) {
        }
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(run.Step());
        text = recorder.Text(lines);
        run.Finish();
    }
    ASSERT_EQ(lines.size(), 2u);

    tools::ReplayLog log = tools::ParseReplay(text, "memory");
    ASSERT_TRUE(log.end.has_value());
    EXPECT_EQ(log.end->frames, recorder.FramesRecorded());
    EXPECT_EQ(static_cast<long>(log.frames.size()), recorder.FramesRecorded());
    EXPECT_EQ(log.header.files.count("prefs.json"), 1u);

    std::vector<std::string> replayedLines;
    auto outcome = tools::ReplayRecording(
        log, {}, replayed.path(), [&](const play::LevelStats& s) { replayedLines.push_back(s.Line()); });
    EXPECT_TRUE(outcome.problems.empty()) << outcome.problems.front();
    EXPECT_EQ(replayedLines, lines);
    EXPECT_EQ(lines.front().rfind("level 2: ", 0), 0u) << "the recorded saved level was played";
}

}  // namespace
