#pragma once
// Fuzz target "analytics_queue": the stored analytics event queue, read by engine::EventQueue::Load.
// The input is the queue folder's files: when it holds a NUL byte, the bytes before the first one
// are the `acked` file; the rest is segment 00000001.jsonl.
#include <string_view>
#include <vector>

#include "fuzz/entries/FuzzTarget.h"

namespace chowline::fuzz {

// Load documents no exception; damage is skipped and reported as error lines. Value: loaded with
// no error line. Refused: loaded with damage reported. Either way every loaded event must be a
// whole stored line at or after the acked position, within the capacity, and an event appended
// after loading must load again on the next launch.
FuzzOutcome FuzzAnalyticsQueue(std::string_view input);

std::vector<GeneratedInput> OversizedAnalyticsQueues();

}  // namespace chowline::fuzz
