/*
 * Holds keyframe curves and samples them over time. AddCurve refuses empty, unordered or
 * non-finite keys, because Evaluate reads the first and last key unchecked and searches between
 * them by halving. LocalTime turns running play time into the clip time at which the curves are
 * evaluated.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {
// Indexed by the enum value in both directions, so the order must match AnimChannel.
constexpr std::array<std::string_view, AnimChannelCount> ChannelNames = {
    "localPosition.x",    "localPosition.y", "localPosition.z", "localEulerAngles.x", "localEulerAngles.y",
    "localEulerAngles.z", "localScale.x",    "localScale.y",    "localScale.z",
};
}  // namespace

std::string_view AnimChannelName(AnimChannel channel) {
    return ChannelNames.at(static_cast<size_t>(channel));
}

std::optional<AnimChannel> ParseAnimChannel(std::string_view name) {
    for (size_t i = 0; i < ChannelNames.size(); ++i)
        if (ChannelNames[i] == name) return static_cast<AnimChannel>(i);
    return std::nullopt;
}

float AnimationCurve::Evaluate(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than the time. The returns above leave a finite time strictly
    // between the end keys, so this key and the one before it both exist. With keys at 0, 1 and 3,
    // time 1.5 lies between 1 and 3 and u is 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float u = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

AnimationClip::AnimationClip(std::string name, float duration, bool looping)
    : _name(std::move(name)), _duration(duration), _looping(looping) {
    // LocalTime takes a remainder by the duration and Animator divides by it, so zero must not get
    // through.
    if (!(std::isfinite(duration) && duration > 0.f))
        throw std::invalid_argument(fmt::format(
            "Animation clip '{}': duration {} must be a positive number of seconds", _name, duration));
}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimChannel channel, std::vector<Keyframe> keys) {
    auto fail = [&](const std::string& why) {
        throw std::invalid_argument(fmt::format("Animation clip '{}', curve '{}' {}: {}", _name, path,
                                                AnimChannelName(channel), why));
    };
    if (keys.empty()) fail("has no keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!std::isfinite(keys[i].time) || !std::isfinite(keys[i].value))
            fail(fmt::format("key {} is not a finite number", i));
        if (i > 0 && !(keys[i].time > keys[i - 1].time))
            fail(fmt::format("key {} at time {} does not come after time {}", i, keys[i].time,
                             keys[i - 1].time));
    }
    // This last check still comes before the push, so a refused curve leaves the clip as it was.
    for (const auto& c : _curves)
        if (c.path == path && c.channel == channel) fail("is animated twice");
    _curves.push_back({std::move(path), channel, std::move(keys)});
    return *this;
}

float AnimationClip::LocalTime(float playedTime) const {
    if (_looping) {
        float t = std::fmod(playedTime, _duration);
        // fmod keeps the sign of the played time: with a duration of 2, -0.5 stays -0.5 and
        // becomes 1.5 here.
        return t < 0.f ? t + _duration : t;
    }
    return std::clamp(playedTime, 0.f, _duration);
}

}  // namespace engine
