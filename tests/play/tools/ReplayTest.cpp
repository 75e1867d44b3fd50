/*
 * Checks the replay format from text to a running game. Frames are written out and parsed back,
 * faulty texts are matched to their error messages, and a short run is recorded to a file and
 * played again. In that last test the recorder wraps one device and the replay another, with the
 * same WallReader component in both engines, so the clock readings of the two runs can be compared
 * one by one. The recording must be finished before it is loaded.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "play/tools/RecordingPlatform.h"
#include "play/tools/ReplayFile.h"
#include "play/tools/ReplayPlatform.h"
#include "support/TempDir.h"

using namespace chowline::tools;

namespace {

// The cases below edit this text by position: index 19 is the format number, and the closing {}}
// is the empty files object with the header's own brace. Keep both in place when changing it.
const char* kHeader = R"({"chowline_replay":1,"version":"0.1.0","content":"abc","seed":7,"device":"phone",)"
                      R"("screen":{"size":[540,1170],"dpi":230,"safe_area":[0,0,540,1170]},"files":{}})";

TEST(ReplayTest, FramesSurviveTheTextExactly) {
    ReplayHeader h;
    h.version = "0.1.0";
    h.content = "f00d";
    h.seed = 18'446'744'073'709'551'557ull;  // the full unsigned range
    h.device = "tablet";
    h.screen = {{1536, 2048}, 264.f, {0, 10, 1536, 2000}};
    // The length is given because the first byte is zero and would end the string at once: 3 raw
    // bytes and the 7 of {"a":1} make 10.
    h.files["GameSettings"] = std::string("\x00\x01\xff{\"a\":1}", 10);
    ReplayFrame f;
    f.dt = 1.f / 60.f;
    f.pointer = {true, true, false, {270.123f, 1.f / 3.f}};
    f.keys = {engine::Key::Space, engine::Key::Escape};
    f.background = true;
    // The first reading is above 2^53, so passing it through a double would lose its last digits;
    // the second shows that readings may be negative and go backwards.
    f.wall = {1'700'000'000'016'666'668, -5};
    f.screen = ReplayScreen{{1170, 540}, 230.f, {0, 0, 1170, 540}};
    std::string text = HeaderJson(h).dump() + "\n" + FrameJson(f).dump() + "\n" +
                       FrameJson(ReplayFrame{}).dump() + "\n" + EndJson({2, {"level 1: x"}}).dump() + "\n";

    ReplayLog log = ParseReplay(text, "r.jsonl");
    EXPECT_EQ(log.header.seed, h.seed);
    EXPECT_EQ(log.header.device, "tablet");
    EXPECT_EQ(log.header.screen, h.screen);
    EXPECT_EQ(log.header.files, h.files);
    ASSERT_EQ(log.frames.size(), 2u);
    const ReplayFrame& g = log.frames[0];
    EXPECT_EQ(g.dt, f.dt);  // bit for bit
    EXPECT_EQ(g.pointer.position, f.pointer.position);
    EXPECT_TRUE(g.pointer.down && g.pointer.held && !g.pointer.up);
    EXPECT_EQ(g.keys, f.keys);
    EXPECT_TRUE(g.background);
    EXPECT_EQ(g.wall, f.wall);
    EXPECT_EQ(g.screen, f.screen);
    EXPECT_FALSE(log.frames[1].screen.has_value());
    ASSERT_TRUE(log.end.has_value());
    EXPECT_EQ(log.end->levels, std::vector<std::string>{"level 1: x"});
}

TEST(ReplayTest, BadFilesNameTheFileTheLineAndTheFault) {
    const std::string frame = R"({"dt":0.016,"p":[0,0,0,1,2]})";
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "r.jsonl: the file is empty"},
        {R"({"dt":0.016})", "r.jsonl, line 1: this is not a chowline replay"},
        {std::string(kHeader).replace(19, 1, "9"), "line 1: replay format 9 is not known"},
        {R"({"chowline_replay":1,"version":"0.1.0"})", "line 1: \"content\" is missing"},
        {std::string(kHeader).replace(std::string(kHeader).find("{}}"), 3, R"({"../../x":"00"}})"),
         "line 1: \"files\" names \"../../x\", which is not a saved file"},
        {std::string(kHeader).replace(std::string(kHeader).find("{}}"), 3, R"({"prefs.json":"zz"}})"),
         "\"files.prefs.json\" is not hexadecimal bytes"},
        {std::string(kHeader) + "\n" + frame + "\n{\"dt\":0.01,", "line 3: not a JSON line"},
        {std::string(kHeader) + "\n" + R"({"dt":0.016,"p":[0,0,1,2]})",
         "line 2: \"p\" is not a list of 5 values"},
        {std::string(kHeader) + "\n" + R"({"dt":0.016,"p":[0,2,0,1,2]})",
         "line 2: \"p\" (held) is not 0 or 1"},
        {std::string(kHeader) + "\n" + R"({"dt":-1,"p":[0,0,0,1,2]})", "line 2: \"dt\" is negative"},
        {std::string(kHeader) + "\n" + R"({"dt":0.01,"p":[0,0,0,1,2],"k":["enter"]})",
         "unknown key \"enter\""},
        {std::string(kHeader) + "\n" + frame + "\n" + R"({"end":{"frames":2,"levels":[]}})",
         "line 3: the end line counts 2 frames, but 1 frame lines come before it"},
        {std::string(kHeader) + "\n" + R"({"end":{"frames":0,"levels":[]}})" + "\n" + frame,
         "line 3: a line after the end line"},
    };
    for (const auto& c : cases) {
        try {
            // Getting past this call means the text was accepted. Only ReplayError is caught, so
            // an exception of another type fails the test as well.
            ParseReplay(c.text, "r.jsonl");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Reads the wall clock a set number of times each frame, as the tap meter does.
class WallReader : public engine::Component {
public:
    void Update() override {
        // The count goes 1, 2, 0 over successive frames, so a replay has to keep the readings per
        // frame, including frames with none.
        int n = static_cast<int>(engine::Engine::Get().clock().frameCount() % 3);
        for (int i = 0; i < n + extra; ++i)
            seen.push_back(WallNanoseconds(engine::Engine::Get().platform().Wall().Now()));
    }
    int extra = 0;
    std::vector<std::int64_t> seen;
};

TEST(ReplayTest, AReplayHandsBackTheRecordedInputAndWallClockAndNoticesExtraReads) {
    TempDir dir;
    auto file = dir.path() / "r.jsonl";
    std::vector<std::int64_t> recorded;
    std::vector<engine::PointerState> pointers;
    {
        engine::HeadlessPlatform device({}, 1.f / 30.f);
        // From here the wall clock moves only by the Advance calls in the loop, apart from frame
        // time.
        device.SetWallFollowsFrames(false);
        RecordingPlatform recorder(device, file, ReplayHeader{});
        // Writes the frame number into x, so each frame has its own pointer position and a replay
        // shifted by one frame would not match.
        recorder.SetInputFilter([](engine::PointerState& p, std::vector<engine::Key>& keys) {
            p = {true, true, false, {float(engine::Engine::Get().clock().frameCount()), 2.f}};
            keys.push_back(engine::Key::Escape);
        });
        // Declared after the recorder it uses, so it is destroyed first; the readings are copied
        // out before the block ends.
        engine::Engine engine(recorder, 3);
        auto& reader = engine.scene().CreateObject("r").AddComponent<WallReader>();
        for (int i = 0; i < 6; ++i) {
            device.ManualWall().Advance(0.25 + i);  // uneven steps: the replay must not derive them
            device.SetStep(i == 4 ? 0.1f : 1.f / 30.f);
            engine.Frame();
            pointers.push_back(recorder.Pointer());
        }
        recorder.Finish({"level 1: x"});
        recorded = reader.seen;
    }
    ReplayLog log = LoadReplay(file);
    ASSERT_EQ(log.frames.size(), 6u);
    EXPECT_FLOAT_EQ(log.frames[4].dt, 0.1f);
    EXPECT_EQ(log.frames[2].keys, std::vector<engine::Key>{engine::Key::Escape});
    ASSERT_EQ(log.end->levels.size(), 1u);

    for (int extra : {0, 1}) {
        engine::HeadlessPlatform headless;
        ReplayPlatform replay(headless, log);
        engine::Engine engine(replay, 3);
        auto& reader = engine.scene().CreateObject("r").AddComponent<WallReader>();
        reader.extra = extra;
        std::vector<engine::PointerState> seen;
        std::vector<float> times;
        // Frame returns false once the recorded frames run out, which ends the loop after six.
        while (engine.Frame()) {
            seen.push_back(replay.Pointer());
            times.push_back(engine.clock().time());
            EXPECT_TRUE(replay.KeyDown(engine::Key::Escape));
        }
        ASSERT_EQ(seen.size(), 6u);
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].position, pointers[i].position);
        // Each time is taken after its frame, so the difference between neighbours is the later
        // frame's step: index 4 is the long 0.1 one.
        EXPECT_FLOAT_EQ(times[5] - times[4], 1.f / 30.f);
        EXPECT_FLOAT_EQ(times[4] - times[3], 0.1f);
        if (extra == 0) {
            EXPECT_EQ(reader.seen, recorded);
            EXPECT_TRUE(replay.Divergences().empty());
        } else {
            // One extra read makes each of the six frames differ, even those recorded with none: 1
            // against 0. In frame 1 it is 1 + 1 = 2 reads against 1.
            ASSERT_EQ(replay.Divergences().size(), 6u);
            EXPECT_EQ(replay.Divergences()[0],
                      "frame 1: the game read the wall clock 2 times, the recording 1 times");
        }
    }
}

}  // namespace
