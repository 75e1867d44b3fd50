#pragma once
// Keyframed animation clips: each curve drives one channel of one transform below the animator.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The transform channels a curve can drive: local position, local Euler angles (degrees) and local
// scale, one axis each. The order groups them by property (x, y, z within each).
enum class AnimChannel { PositionX, PositionY, PositionZ, EulerX, EulerY, EulerZ, ScaleX, ScaleY, ScaleZ };
inline constexpr int AnimChannelCount = 9;

// "localPosition.x", "localEulerAngles.y", "localScale.z", as authored content names them.
std::string_view AnimChannelName(AnimChannel channel);
std::optional<AnimChannel> ParseAnimChannel(std::string_view name);

struct Keyframe {
    float time = 0.f;  // seconds from the clip's start
    float value = 0.f;
};

struct AnimationCurve {
    std::string path{};  // child names below the animator's object, "Head/Jaw"; "" is the object itself
    AnimChannel channel = AnimChannel::PositionX;
    std::vector<Keyframe> keys{};  // strictly increasing times, at least one

    // Linear between keys; the first and last values hold outside them.
    float Evaluate(float time) const;
};

class AnimationClip {
public:
    // Throws std::invalid_argument naming the clip when the duration is not positive and finite.
    AnimationClip(std::string name, float duration, bool looping);

    // Throws std::invalid_argument naming the clip, path and channel when the keys are empty, their
    // times are not strictly increasing, or the channel of that path already has a curve.
    AnimationClip& AddCurve(std::string path, AnimChannel channel, std::vector<Keyframe> keys);

    const std::string& name() const { return _name; }
    float duration() const { return _duration; }
    bool looping() const { return _looping; }
    const std::vector<AnimationCurve>& curves() const { return _curves; }

    // The time within the clip after `playedTime` seconds of play: wrapped when the clip loops,
    // held at the last frame (and at the first for negative times) when it does not.
    float LocalTime(float playedTime) const;

private:
    std::string _name;
    float _duration;
    bool _looping;
    std::vector<AnimationCurve> _curves;
};

}  // namespace engine
