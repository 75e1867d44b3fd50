/*
 * Sets up the analytics client at start-up and passes named events, with optional JSON properties,
 * on to it. The order in StartMe matters: Init has to set _client before an event can go out, and
 * SessionFirst has to read the saved session count before SessionStart raises it. The client
 * pointer is static, so the level events need no instance.
 */
#include "game/services/AmplitudeHelper.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace chowline {

namespace {
constexpr const char* SessionCountKey = "session_count";
}

engine::AnalyticsClient* AmplitudeHelper::_client = nullptr;
engine::AnalyticsClient* AmplitudeHelper::_nextClient = nullptr;

void AmplitudeHelper::Awake() {
    gameObject().KeepAcrossLoads();
}

void AmplitudeHelper::StartMe() {
    Init();
    SessionFirst();
    SessionStart();
}

void AmplitudeHelper::Init() {
    engine::Platform& platform = engine::Engine::Get().platform();
    const engine::AnalyticsSettings settings = engine::LoadAnalyticsSettings(platform.DataDir(), Env);
    _apiKey = settings.apiKey;

    engine::AnalyticsClient& client = _nextClient ? *_nextClient : engine::AnalyticsClient::Instance();
    _client = &client;
    client.SetServerUrl(settings.serverUrl);
    client.SetLogging(true);
    client.SetTrackSessionEvents(true);
    client.SetDataFolder(platform.DataDir());
    client.SetDeviceId(platform.DeviceId());
    // Comes after the setters, so that the client starts with its server, data folder and device
    // id already in place.
    client.Init(_apiKey);  // logs its own errors; a client that stays off records nothing
}

void AmplitudeHelper::SessionFirst() {
    // A count of 0, which is also what a missing key reads as, means that no session has been
    // counted yet.
    if (engine::Engine::Get().prefs().GetInt(SessionCountKey, 0) == 0) SendEvent("session_first");
}

void AmplitudeHelper::SessionStart() {
    engine::Engine& engine = engine::Engine::Get();
    const std::int32_t count = engine.prefs().GetInt(SessionCountKey, 0);
    nlohmann::json props = nlohmann::json::object();
    // The event carries the count from before the increase: the first session reports 0 and stores
    // 1, the second reports 1 and stores 2.
    props["session_count"] = count;
    if (count < std::numeric_limits<std::int32_t>::max())
        engine.prefs().SetInt(SessionCountKey, count + 1);
    else  // an edited count at the top of the range stays there rather than wrapping to negative
        engine::Log::Info("Saved \"{}\" {} is as high as it goes; it stays there", SessionCountKey, count);
    props["custom_id"] = engine.platform().DeviceId();
    SendEvent("session_start", props);
}

void AmplitudeHelper::LogEventLevelStart(int levelId) {
    engine::Log::Info(fmt::format("<color=blue>Level {0} started</color>", levelId + 1));
    // Ids come in counted from 0, so levelId 0 is sent as level 1; the completion event shifts by
    // the same 1, which keeps the two events of a level matched.
    SendEvent("level_started", nlohmann::json{{"level_id", levelId + 1}});
}

void AmplitudeHelper::LogEventLevelComplete(int levelId) {
    engine::Log::Info(fmt::format("<color=blue>Level {0} completed</color>", levelId + 1));
    SendEvent("level_completed", nlohmann::json{{"level_id", levelId + 1}});
}

void AmplitudeHelper::SendEvent(const std::string& eventName) {
    if (_client) _client->LogEvent(eventName);
}

void AmplitudeHelper::SendEvent(const std::string& eventName, const nlohmann::json& eventProps) {
    if (_client) _client->LogEvent(eventName, eventProps);
}

void AmplitudeHelper::UseClient(engine::AnalyticsClient* client) {
    _nextClient = client;
    // Events are dropped from here until the next Init, even if a client was already running.
    _client = nullptr;
}

}  // namespace chowline
