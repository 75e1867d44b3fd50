/*
 * Ties each target's name to its entry function and its generator of large inputs, and finds
 * targets by name. A target missing from the table is reached neither by the fuzzer's start-up
 * lookup nor by the tool that writes the oversized inputs.
 */
#include "fuzz/entries/FuzzTarget.h"

#include <array>

#include "fuzz/entries/AnalyticsConfigEntry.h"
#include "fuzz/entries/AnalyticsQueueEntry.h"
#include "fuzz/entries/ContentFileEntries.h"
#include "fuzz/entries/ContentPackEntry.h"
#include "fuzz/entries/LevelDataEntry.h"
#include "fuzz/entries/LinkEntry.h"
#include "fuzz/entries/PrefsEntry.h"
#include "fuzz/entries/ReplayEntry.h"
#include "fuzz/entries/ScriptEntry.h"
#include "fuzz/entries/SettingsFileEntry.h"

namespace chowline::fuzz {

// Callers build the message even when the check holds, so building it must be valid for good
// values too.
void Require(bool holds, const std::string& what) {
    if (!holds) throw BrokenPromise(what);
}

std::span<const FuzzTarget> FuzzTargets() {
    // Static storage keeps the table alive for the whole run, so the returned span and the
    // pointers FindFuzzTarget takes into it stay valid.
    static constexpr std::array targets{
        FuzzTarget{"settings_file", FuzzSettingsFile, OversizedSettingsFiles},
        FuzzTarget{"level_data", FuzzLevelData, OversizedLevelData},
        FuzzTarget{"prefs", FuzzPrefs, OversizedPrefs},
        FuzzTarget{"analytics_queue", FuzzAnalyticsQueue, OversizedAnalyticsQueues},
        FuzzTarget{"analytics_config", FuzzAnalyticsConfig, OversizedAnalyticsConfigs},
        FuzzTarget{"link", FuzzLink, OversizedLinks},
        FuzzTarget{"script", FuzzScript, OversizedScripts},
        FuzzTarget{"food_data", FuzzFoodData, OversizedFoodData},
        FuzzTarget{"scene_data", FuzzSceneData, OversizedSceneData},
        FuzzTarget{"replay", FuzzReplay, OversizedReplays},
        FuzzTarget{"content_pack", FuzzContentPack, OversizedContentPacks},
    };
    return targets;
}

const FuzzTarget* FindFuzzTarget(std::string_view name) {
    for (const auto& target : FuzzTargets())
        if (target.name == name) return &target;
    return nullptr;
}

}  // namespace chowline::fuzz
