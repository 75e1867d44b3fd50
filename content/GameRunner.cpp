/*
 * Runs one whole session: loads the content, builds the game in a fresh engine, then steps frames
 * until a limit, a stop request or the engine ends it. Level statistics are gathered by a callback
 * during the loop, and the closing figures are read before the game is torn down.
 */
#include "content/GameRunner.h"

#include "content/AutoPlayer.h"
#include "content/DesktopControls.h"
#include "content/GameContent.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Engine.h"
#include "game/head/HeadView.h"

namespace chowline::content {

RunResult RunGame(engine::Platform& platform, const RunOptions& options) {
    // Loading comes before the engine is created, so a bad data file throws without anything
    // having been built.
    ContentData data = ContentData::Load(options.contentDir.empty() ? ContentData::DefaultDir() : options.contentDir);
    engine::Engine engine(platform, options.seed);
    RunResult result;
    {
        // The inner block destroys the player and then the content while the engine still exists,
        // and before analytics shuts down.
        GameContent content(engine, std::move(data));
        auto& report = engine.scene().CreateObject("LevelReport").AddComponent<LevelReport>();
        report.Setup(content, [&](const LevelStats& s) {
            result.levels.push_back(s);
            if (options.onLevel) options.onLevel(s);
        });
        AutoPlayer player(engine, content);
        if (options.autoplay) player.Install();
        engine.scene().CreateObject("DesktopControls").AddComponent<DesktopControls>().Setup(content);
        if (options.onBuilt) options.onBuilt(content);
        auto& analytics = engine::AnalyticsClient::Instance();
        // A negative limit means no limit, while 0 frames or 0 levels ends the run before the
        // first frame. A frame for which Frame() returns false is not counted.
        while (options.frames < 0 || result.frames < options.frames) {
            if (options.levels >= 0 && report.completed() >= options.levels) break;
            if (options.shouldStop && options.shouldStop()) break;
            if (!engine.Frame()) break;
            ++result.frames;
            if (platform.WentToBackground()) analytics.OnBackground();
            if (options.afterFrame) options.afterFrame();
        }
        // The platform outlives this run, so its input filter is cleared while the player still
        // exists.
        platform.SetInputFilter(nullptr);
        result.gameSeconds = engine.clock().time();
        result.headX = content.head().transform().position().x;
    }
    engine::AnalyticsClient::Instance().Shutdown();
    return result;
}

}  // namespace chowline::content
