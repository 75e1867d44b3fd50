#pragma once
// Starts the analytics client and sends the game's analytics events: the first session of an
// installation, every session start, and each level's start and completion.
//
// StartMe runs once per launch (the scene wires it to the tracking requester's OnTrackingDone).
// The level events are static and go through the one shared client; before StartMe they are
// dropped without a message.
//
//   AmplitudeHelper::LogEventLevelStart(game.FakeLevel());  // "level_started", level_id counted from 1
#include <nlohmann/json.hpp>

#include <string>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/analytics/AnalyticsSettings.h"
#include "engine/core/Component.h"

namespace chowline {

class AmplitudeHelper : public engine::Component {
public:
    // Marks this object to be kept across scene loads.
    void Awake() override;

    // Init, then SessionFirst, then SessionStart. Counts a session each time: once per launch.
    void StartMe();

    static void LogEventLevelStart(int levelId);
    static void LogEventLevelComplete(int levelId);
    // Logs the event on the client once Init has run; does nothing before.
    static void SendEvent(const std::string& eventName);
    static void SendEvent(const std::string& eventName, const nlohmann::json& eventProps);

    // The client the next Init takes: `client`, or the shared AnalyticsClient::Instance() when null
    // (the default). Also forgets the client of an earlier Init, as at launch. For tests, which
    // must hand null back before their client goes.
    static void UseClient(engine::AnalyticsClient* client);

    // The project key, read by Init from the analytics configuration (analytics.json in the data
    // folder, overridden by the environment); it is never built into the game.
    std::string _apiKey;
    // Where Init looks the environment overrides up.
    engine::EnvLookup Env = engine::SystemEnv;

private:
    void Init();
    void SessionFirst();
    void SessionStart();

    static engine::AnalyticsClient* _client;  // empty until Init; the client lives for the run
    static engine::AnalyticsClient* _nextClient;
};

}  // namespace chowline
