#include "content/LevelReach.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/ContentData.h"
#include "engine/core/MathUtil.h"

namespace chowline::content {

namespace {

constexpr float FrameStep = 1.f / 60.f;
constexpr float FallingDepth = 33.f;  // FoodItem: beyond this local depth an item falls
constexpr float Gravity = 9.8f;
// Added to the food's own catch radius before a level is called endless: only clear cases warn.
constexpr float CatchMargin = 0.2f;

std::string Duration(double seconds) {
    if (seconds >= 2 * 365 * 86400.0) return fmt::format("{:.3g} years", seconds / (365 * 86400.0));
    if (seconds >= 2 * 86400.0) return fmt::format("{:.3g} days", seconds / 86400.0);
    return fmt::format("{:.3g} hours", seconds / 3600.0);
}

// The highest stage number a level announces before its target (stage-ups stop at the target).
long long HighestStage(const LevelSettings& level) {
    return (static_cast<long long>(level.TargetWeight()) - 1) / level.ProgressStages();
}

float StageSpeed(const LevelSettings& level, long long stage) {
    const float base = level.MovementSpeed();
    return base + base * static_cast<float>(stage) / 10.f;
}

}  // namespace

bool FoodCanReachTheMouth(const ContentData& data, float speed, float radius) {
    const SceneSpec& s = data.scene;
    // Every spawn point rolls its food along world -z at its own height; the head moves only in x,
    // so the mouth's box is met in (y, z).
    const glm::vec3 mouth = s.headPosition + s.mouthCenter;
    const glm::vec3 half = s.mouthSize * 0.5f;
    for (const glm::vec3& spawn : s.spawnPoints) {
        glm::vec3 p{0.f, spawn.y, spawn.z - FallingDepth};  // at the belt's end, about to fall
        float pull = 0.f;
        const glm::vec3 forward{0.f, 0.f, -1.f};
        for (int frame = 0; frame < 100000; ++frame) {
            p = engine::math::MoveTowards(p, p + forward, FrameStep * speed);
            if (spawn.z - p.z > FallingDepth) {
                pull = std::clamp(pull - Gravity * FrameStep, -Gravity, 0.f);
                p = engine::math::MoveTowards(p, p + forward + glm::vec3(0.f, pull, 0.f), FrameStep * speed);
            }
            const float dy = std::max({mouth.y - half.y - p.y, 0.f, p.y - (mouth.y + half.y)});
            const float dz = std::max({mouth.z - half.z - p.z, 0.f, p.z - (mouth.z + half.z)});
            if (dy * dy + dz * dz <= radius * radius) return true;
            if (spawn.z - p.z >= 36.f && p.y - spawn.y <= -6.f) break;  // fallen out of the world
        }
    }
    return false;
}

std::vector<EndlessLevel> FindEndlessLevels(const ContentData& data) {
    std::vector<EndlessLevel> out;
    int heaviest = 0;
    float radius = 0.f;
    for (const FoodSpec& f : data.good) {
        heaviest = std::max(heaviest, f.weight);
        radius = std::max(radius, f.colliderRadius);
    }
    radius += CatchMargin;
    auto warn = [&](size_t index, const char* field, const std::string& value, const std::string& why,
                    bool recordWarned = false) {
        out.push_back({index, field, value, why, recordWarned});
    };

    for (size_t i = 0; i < data.levels.size(); ++i) {
        const LevelSettings& level = data.levels[i];
        const float speed = level.MovementSpeed();
        if (!(speed > 0.f)) {
            warn(i, "_movementSpeed", fmt::format("{}", speed), "the food never rolls towards the head",
                 true);
            continue;
        }
        const glm::ivec2 ratio = level.GoodToBadFoodRatio();
        if (level.IsBadFoodActive() && ratio.x <= 0) {
            warn(i, "_goodToBadFoodRatio", fmt::format("[{},{}]", ratio.x, ratio.y), "only bad food comes",
                 true);
            continue;
        }

        // Far too fast: the food sails over the mouth however the head is placed.
        if (!FoodCanReachTheMouth(data, speed, radius)) {
            warn(i, "_movementSpeed", fmt::format("{}", speed),
                 "at this speed every item flies over the head's mouth");
            continue;
        }
        if (level.IsComplicated()) {
            // Stage-ups speed the food up: find the first stage from which nothing is caught.
            long long lo = 1, hi = HighestStage(level), first = -1;
            while (lo <= hi) {
                const long long mid = lo + (hi - lo) / 2;
                if (FoodCanReachTheMouth(data, StageSpeed(level, mid), radius)) {
                    lo = mid + 1;
                } else {
                    first = mid;
                    hi = mid - 1;
                }
            }
            if (first > 0) {
                warn(
                    i, "_movementSpeed", fmt::format("{}", speed),
                    fmt::format("from stage {} ({} kg) on, the sped-up food ({}) flies over the head's mouth",
                                first, first * level.ProgressStages(), StageSpeed(level, first)));
                continue;
            }
        }

        // Far too slow: the fastest the target can be reached, every good item caught.
        if (heaviest <= 0) {
            warn(i, "_targetWeight", fmt::format("{}", level.TargetWeight()), "no good food weighs anything");
            continue;
        }
        const glm::vec2 steps = level.FoodSpawnTimerSteps();
        double interval = std::min(steps.x, steps.y);
        if (level.IsComplicated())
            interval *= std::max(0.0, 1.0 - static_cast<double>(HighestStage(level)) / 10.0);
        interval = std::max(interval, static_cast<double>(FrameStep));  // one item a frame at most
        const double goodShare =
            level.IsBadFoodActive() && ratio.y > 0
                ? static_cast<double>(ratio.x) / (static_cast<double>(ratio.x) + static_cast<double>(ratio.y))
                : 1.0;
        const double items = std::ceil(static_cast<double>(level.TargetWeight()) / heaviest);
        const double seconds = items / goodShare * interval;
        if (seconds <= EndlessSeconds) continue;
        if (interval > EndlessSeconds)
            warn(i, "_foodSpawnTimerSteps", fmt::format("[{},{}]", steps.x, steps.y),
                 fmt::format("one item every {} at the fastest", Duration(interval)));
        else
            warn(i, "_targetWeight", fmt::format("{}", level.TargetWeight()),
                 fmt::format("{:.0f} items of {} kg needed, one every {:.3g} s at the fastest: {} of play "
                             "even if every good item is caught",
                             items, heaviest, interval, Duration(seconds)));
    }
    return out;
}

std::vector<std::string> EndlessLevelWarnings(const ContentData& data, const std::string& levelsFile) {
    std::vector<std::string> out;
    for (const EndlessLevel& e : FindEndlessLevels(data))
        if (!e.recordWarned)
            out.push_back(
                fmt::format("{}: level {}: field \"{}\" = {}: {}; the level loads, but it is "
                            "practically endless",
                            levelsFile, e.index, e.field, e.value, e.why));
    return out;
}

}  // namespace chowline::content
