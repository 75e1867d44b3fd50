/*
 * Steps one GameRun until Step() returns false, then returns what Finish() hands back.
 */
#include "play/GameRunner.h"

#include "play/GameRun.h"

namespace chowline::play {

RunResult RunGame(engine::Platform& platform, const RunOptions& options) {
    GameRun run(platform, options);
    while (run.Step()) {
    }
    return run.Finish();
}

}  // namespace chowline::play
