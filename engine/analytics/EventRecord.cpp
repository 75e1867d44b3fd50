/*
 * Turns an event into a single line of JSON and checks such a line when it is read back. The two
 * directions share no state but must agree on six keys and their types: a key required in parsing
 * but not written would get every new line refused.
 */
#include "engine/analytics/EventRecord.h"

#include "engine/serial/JsonDocument.h"

namespace engine {

std::string MakeUuid(std::mt19937_64& rng) {
    const char* digits = "0123456789abcdef";
    std::uint64_t hi = rng(), lo = rng();
    // These four bits become digit 12 counted from 0, the first of the third group.
    hi = (hi & ~0xF000ull) | 0x4000ull;                         // version 4: random
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 10xx
    std::string id;
    id.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        std::uint64_t word = i < 16 ? hi : lo;
        // Highest digit first: i = 17 takes `lo` shifted right by 60 - 4 * 1 = 56 bits.
        id += digits[(word >> (60 - 4 * (i % 16))) & 0xF];
    }
    return id;
}

EventRecord MakeEventRecord(const std::string& eventType, const nlohmann::json& properties,
                            const std::string& deviceId, std::int64_t sessionId, std::int64_t timeMs,
                            std::string insertId) {
    nlohmann::json event = {{"event_type", eventType}, {"event_properties", properties},
                            {"device_id", deviceId},   {"session_id", sessionId},
                            {"time", timeMs},          {"insert_id", insertId}};
    // `event` holds its own copy of the id, so moving it here is fine. Newlines inside strings are
    // escaped, which keeps the record on one line; the default error handler would throw on bad
    // UTF-8.
    return {std::move(insertId), event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

std::optional<EventRecord> ParseEventRecord(const std::string& line) {
    auto event = engine::serial::ParseJson(line, /*allowExceptions=*/false);
    if (event.is_discarded() || !event.is_object()) return std::nullopt;
    auto has = [&](const char* key, auto check) {
        auto it = event.find(key);
        return it != event.end() && check(*it);
    };
    bool complete = has("event_type", [](const auto& v) { return v.is_string(); }) &&
                    has("event_properties", [](const auto& v) { return v.is_object(); }) &&
                    has("device_id", [](const auto& v) { return v.is_string(); }) &&
                    has("session_id", [](const auto& v) { return v.is_number_integer(); }) &&
                    has("time", [](const auto& v) { return v.is_number_integer(); }) &&
                    has("insert_id", [](const auto& v) {
                        // 32 digits plus 4 dashes, as MakeUuid builds it.
                        return v.is_string() && v.template get<std::string>().size() == 36;
                    });
    if (!complete) return std::nullopt;
    // Keeps the line as read, so extra keys survive.
    return EventRecord{event["insert_id"].get<std::string>(), line};
}

}  // namespace engine
