#pragma once
// One analytics event as it is stored and sent: a JSON object on one line with event_type,
// event_properties, device_id, session_id, time (milliseconds since 1970) and insert_id (a random
// UUID that lets the server drop a copy it already has).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace engine {

struct EventRecord {
    std::string insertId;
    std::string json;  // the whole object, one line, no newline
};

// A random (version 4) UUID in lowercase.
std::string MakeUuid(std::mt19937_64& rng);

// The stored form of an event. Strings that are not valid UTF-8 are repaired, not rejected.
EventRecord MakeEventRecord(const std::string& eventType, const nlohmann::json& properties,
                            const std::string& deviceId, std::int64_t sessionId, std::int64_t timeMs,
                            std::string insertId);

// The record read back from one stored line, or nullopt when the line is not a complete event.
std::optional<EventRecord> ParseEventRecord(const std::string& line);

}  // namespace engine
