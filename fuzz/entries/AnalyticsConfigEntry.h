#pragma once
// Fuzz target "analytics_config": the analytics settings file (analytics.json in the data folder),
// read by engine::LoadAnalyticsSettings and checked by engine::ValidateAnalyticsSettings.
#include <string_view>
#include <vector>

#include "fuzz/entries/FuzzTarget.h"

namespace chowline::fuzz {

// Neither function documents an exception. Value: read with no error line. Refused: the file or a
// field was reported (an error line naming the file) and counts as absent. Either way a refusal
// reason never shows the project key in clear, and an address the check allows is one libcurl
// reads the same way: https, or http to a loopback host.
FuzzOutcome FuzzAnalyticsConfig(std::string_view text);

std::vector<GeneratedInput> OversizedAnalyticsConfigs();

}  // namespace chowline::fuzz
