/*
 * Turns one input into the files of a scratch queue folder, loads them through engine::EventQueue
 * and holds each loaded event against the raw bytes it came from. The first queue is loaded,
 * checked and given one probe event, then destroyed before a second queue opens the same folder
 * and must end with that probe. Error lines captured during the first load choose between Refused
 * and Value, while a failed check leaves as BrokenPromise.
 */
#include "fuzz/entries/AnalyticsQueueEntry.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/analytics/EventQueue.h"
#include "engine/analytics/EventRecord.h"
#include "engine/core/Log.h"
#include "fuzz/entries/ScratchFolder.h"

namespace chowline::fuzz {

namespace {

constexpr std::size_t Capacity = 8;  // small, so that short inputs reach the capacity too
constexpr const char* ProbeId = "00000000-0000-4000-8000-00000000f022";

// Line `n` (from 0) of `text`, when the text has a newline after it.
std::optional<std::string_view> WholeLine(std::string_view text, std::uint64_t n) {
    std::size_t start = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        const auto nl = text.find('\n', start);
        if (nl == std::string_view::npos) return std::nullopt;
        start = nl + 1;
    }
    const auto nl = text.find('\n', start);
    if (nl == std::string_view::npos) return std::nullopt;
    return text.substr(start, nl - start);
}

std::string Event(int n) {
    // The id ends in `n` padded to 12 digits, so no two generated events share one.
    return engine::MakeEventRecord("level_start", {{"level", n}}, "device-1", 1700000000000,
                                   1700000000000 + n, fmt::format("00000000-0000-4000-8000-{:012}", n))
        .json;
}

}  // namespace

FuzzOutcome FuzzAnalyticsQueue(std::string_view input) {
    const auto nul = input.find('\0');
    // Without a NUL no `acked` file is written at all, while a NUL as the first byte writes an
    // empty one, so both cases can be reached.
    const std::string_view segment = nul == std::string_view::npos ? input : input.substr(nul + 1);
    const auto folder = FreshScratchFolder() / "analytics_queue";
    std::filesystem::create_directory(folder);
    WriteScratchFile(folder / "00000001.jsonl", segment);
    if (nul != std::string_view::npos) WriteScratchFile(folder / "acked", input.substr(0, nul));

    // The capture must exist before Load runs, or the error lines that decide the outcome would be
    // missed.
    engine::Log::Capture log;
    bool reported = false;
    {
        engine::EventQueue queue(folder, Capacity);
        Require(queue.Load(), "the queue did not load from a writable folder");
        Require(queue.Size() <= Capacity, fmt::format("{} events loaded past the capacity", queue.Size()));
        const auto entries = queue.Front(queue.Size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            Require(e.pos.segment == 1, fmt::format("an event loaded from segment {}", e.pos.segment));
            // WholeLine's nullopt compares unequal to any text, so an event placed on a missing or
            // unfinished line fails here too.
            Require(WholeLine(segment, e.pos.line) == std::string_view(e.record.json),
                    fmt::format("event {} is not the whole stored line {}", i, e.pos.line));
            Require(i == 0 || (entries[i - 1].pos < e.pos && entries[i - 1].seq + 1 == e.seq),
                    "events loaded out of order");
        }
        // Read before Append, so that only errors from loading count as a refusal.
        reported = log.Count(engine::LogLevel::Error) > 0;
        queue.Append(
            {ProbeId,
             engine::MakeEventRecord("probe", nlohmann::json::object(), "device-1", 1, 2, ProbeId).json});
    }
    // The next launch must find the event appended after loading.
    engine::EventQueue again(folder, Capacity);
    Require(again.Load(), "the queue did not load again");
    const auto entries = again.Front(again.Size());
    Require(!entries.empty() && entries.back().record.insertId == ProbeId,
            "an event appended after loading was lost by the next launch");
    return reported ? FuzzOutcome::Refused : FuzzOutcome::Value;
}

std::vector<GeneratedInput> OversizedAnalyticsQueues() {
    std::string many;
    for (int i = 0; i < 50'000; ++i) many += Event(i) + "\n";
    const std::string deep = R"({"event_type": "x", "event_properties": {"a": )" + std::string(100'000, '[') +
                             std::string(100'000, ']') + "}}\n";
    return {
        {"ok-acked-near-the-end", std::string("1 49995\n") + '\0' + many},
        {"bad-50000-events-past-capacity", many},
        {"bad-deep-properties", deep + Event(1) + "\n"},
        {"bad-4mib-line-without-newline", Event(1) + "\n" + std::string(4 << 20, 'x')},
    };
}

}  // namespace chowline::fuzz
