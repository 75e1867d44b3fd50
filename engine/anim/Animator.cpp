/*
 * Plays a controller's states and writes the blended result to scene transforms. Binding happens
 * once, on the first Start or Update that succeeds: it resolves the curves' paths to transforms
 * and gives each animated channel a slot in one flat pose array. After that, each Update moves the
 * layers' times and states on, mixes the curves of the current states into that array and copies
 * the animated channels out. Play, SetBool and SetLayerWeight only store values that the next
 * Update reads.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Three neighbouring bits per property: group 0 (position) gives 7, group 1 (Euler angles) 56 and
// group 2 (scale) 448.
constexpr unsigned GroupMask(int group) {
    return 7u << (group * 3);
}

// The difference b - a as an angle in [-180, 180), so blends of Euler angles take the short way round.
float AngleDelta(float a, float b) {
    float d = b - a;
    // Takes off whole turns. From 350 to 10, d is -340, the floor gives -1 and the result is 20.
    return d - 360.f * std::floor((d + 180.f) / 360.f);
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {
    if (!_controller) throw std::invalid_argument("Animator needs a controller");
    // Layers and parameters are stored in the controller's order, so its indices work directly on
    // both vectors. A layer without a default state starts with state -1.
    for (int l = 0; l < _controller->layerCount(); ++l)
        _layers.push_back({_controller->DefaultState(l), 0.f, _controller->layer(l).defaultWeight});
    for (const auto& p : _controller->parameters()) _parameters.push_back(p.defaultValue ? 1 : 0);
}

size_t Animator::CheckLayer(int layer) const {
    if (layer < 0 || layer >= _controller->layerCount())
        throw std::out_of_range(fmt::format("Animator on '{}': controller '{}' has no layer {} (it has {})",
                                            gameObject().name(), _controller->name(), layer,
                                            _controller->layerCount()));
    return static_cast<size_t>(layer);
}

int Animator::ParameterIndex(std::string_view parameter) const {
    int index = _controller->FindParameter(parameter);
    if (index < 0)
        throw std::out_of_range(fmt::format("Animator on '{}': controller '{}' has no parameter '{}'",
                                            gameObject().name(), _controller->name(), parameter));
    return index;
}

// Null when the layer plays nothing, which callers must handle.
const AnimatorState* Animator::StateOf(size_t layer) const {
    int state = _layers[layer].state;
    return state < 0 ? nullptr
                     : &_controller->layer(static_cast<int>(layer)).states[static_cast<size_t>(state)];
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    size_t l = CheckLayer(layer);
    int index = _controller->FindState(layer, state);
    if (index < 0)
        throw std::out_of_range(fmt::format(
            "Animator on '{}': layer {} ('{}') of controller '{}' has no state '{}'", gameObject().name(),
            layer, _controller->layer(layer).name, _controller->name(), state));
    LayerPlay& play = _layers[l];
    // KeepTime is minus infinity, so it must be replaced by 0 before the product below, which
    // would otherwise store an infinite time.
    if (normalizedTime == KeepTime) {
        if (play.state == index) return;
        normalizedTime = 0.f;
    }
    play.state = index;
    // StateOf reads the state set on the line before, so the order matters. Time is kept in
    // seconds: 0.5 of a clip of 2 seconds gives 1.
    play.time = normalizedTime * StateOf(l)->clip->duration();
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Stored as given; Pose clamps it to 0..1, so GetLayerWeight can return a value outside that
    // range.
    _layers[CheckLayer(layer)].weight = weight;
}
float Animator::GetLayerWeight(int layer) const {
    return _layers[CheckLayer(layer)].weight;
}

void Animator::SetBool(std::string_view parameter, bool value) {
    _parameters[static_cast<size_t>(ParameterIndex(parameter))] = value ? 1 : 0;
}
bool Animator::GetBool(std::string_view parameter) const {
    return _parameters[static_cast<size_t>(ParameterIndex(parameter))] != 0;
}

const std::string& Animator::CurrentState(int layer) const {
    // Static, so that the reference returned for an idle layer stays valid.
    static const std::string none;
    const AnimatorState* state = StateOf(CheckLayer(layer));
    return state ? state->name : none;
}

float Animator::NormalizedTime(int layer) const {
    size_t l = CheckLayer(layer);
    const AnimatorState* state = StateOf(l);
    // Time is not stopped at the clip's end, so this passes 1 for clips that do not loop as well.
    return state ? _layers[l].time / state->clip->duration() : 0.f;
}

void Animator::Start() {
    if (!_bound) Bind();
}

void Animator::Update() {
    // Bind sets _bound as its last step, so a bind that threw is tried again here.
    if (!_bound) Bind();
    // Advancing first lets a transition taken in this frame show in this frame's pose.
    Advance(Time::deltaTime());
    Pose();
}

void Animator::Bind() {
    _targets.clear();  // a bind that failed on a missing child starts over
    _bindings.clear();
    _stateBindings.clear();
    // Walks the path one child name at a time and takes the first child with that name. An empty
    // path skips the walk and means the animator's own object.
    auto targetFor = [&](const AnimationClip& clip, const std::string& path) -> size_t {
        GameObject* go = &gameObject();
        std::string_view rest = path;
        while (!rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            GameObject* next = nullptr;
            for (const auto& child : go->children())
                if (child->name() == part) {
                    next = child.get();
                    break;
                }
            if (!next)
                throw std::runtime_error(
                    fmt::format("Animator on '{}': clip '{}' animates '{}', but '{}' has no child '{}'",
                                gameObject().name(), clip.name(), path, go->name(), part));
            go = next;
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
        // One target per transform, so that curves from different clips and layers share its slots
        // and can blend.
        for (size_t t = 0; t < _targets.size(); ++t)
            if (_targets[t].transform.Raw() == &go->transform()) return t;
        _targets.push_back({Ref<Transform>(go->transform()), 0u, {}});
        return _targets.size() - 1;
    };

    for (int l = 0; l < _controller->layerCount(); ++l) {
        std::vector<Range> ranges;
        for (const AnimatorState& state : _controller->layer(l).states) {
            // A state's bindings lie next to each other, so two indices describe them; a clip
            // without curves gets an empty range.
            Range range{_bindings.size(), _bindings.size()};
            for (const AnimationCurve& curve : state.clip->curves()) {
                size_t target = targetFor(*state.clip, curve.path);
                int channel = static_cast<int>(curve.channel);
                // Collected over all states of all layers, so a channel that only one clip
                // animates is written back to its rest value while other states play.
                _targets[target].channels |= 1u << channel;
                bool euler = curve.channel >= AnimChannel::EulerX && curve.channel <= AnimChannel::EulerZ;
                // The pointer aims into the clip's own curve list, so curves must not be added to
                // a clip once it is bound. Target 2 with EulerY (4) gets slot 22.
                _bindings.push_back({&curve, static_cast<int>(target) * AnimChannelCount + channel, euler});
            }
            range.end = _bindings.size();
            ranges.push_back(range);
        }
        _stateBindings.push_back(std::move(ranges));
    }

    for (Target& target : _targets) {
        Transform& t = *target.transform;
        glm::vec3 groups[3] = {t.localPosition(), t.localEulerAngles(), t.localScale()};
        // c / 3 picks the property and c % 3 the axis: channel 7 is scale y.
        for (int c = 0; c < AnimChannelCount; ++c) target.rest[c] = groups[c / 3][c % 3];
    }
    _pose.assign(_targets.size() * AnimChannelCount, 0.f);
    _bound = true;
}

void Animator::Advance(float dt) {
    for (size_t l = 0; l < _layers.size(); ++l) {
        LayerPlay& play = _layers[l];
        const AnimatorState* state = StateOf(l);
        if (state) play.time += dt * _speed * state->speed;
        // Looping clips also count as ended, from the end of their first pass onwards.
        bool ended = state && play.time >= state->clip->duration();
        for (const AnimatorController::Link& link : _controller->Links(static_cast<int>(l))) {
            // A negative from matches any state except the link's own target, which would
            // otherwise restart each frame while the parameter holds.
            bool from = link.from < 0 ? play.state != link.to : play.state == link.from;
            if (!from || (_parameters[static_cast<size_t>(link.parameter)] != 0) != link.value) continue;
            if (link.afterEnd && !ended) continue;
            play.state = link.to;
            play.time = 0.f;
            // The first matching link wins, so their order is their priority, and a layer changes
            // state at most once per frame.
            break;
        }
    }
}

void Animator::Pose() {
    // Starting from rest each frame keeps partial weights from adding up over time.
    for (size_t t = 0; t < _targets.size(); ++t)
        std::copy(std::begin(_targets[t].rest), std::end(_targets[t].rest),
                  _pose.begin() + t * AnimChannelCount);

    for (size_t l = 0; l < _layers.size(); ++l) {
        const AnimatorState* state = StateOf(l);
        float weight = std::clamp(_layers[l].weight, 0.f, 1.f);
        if (!state || weight <= 0.f) continue;
        float time = state->clip->LocalTime(_layers[l].time);
        Range range = _stateBindings[l][static_cast<size_t>(_layers[l].state)];
        for (size_t b = range.begin; b < range.end; ++b) {
            const CurveBinding& binding = _bindings[b];
            float value = binding.curve->Evaluate(time);
            float& pose = _pose[static_cast<size_t>(binding.slot)];
            // Layers build on what earlier ones left in the slot: weight 0.25 moves 4 towards 8 to
            // 5. Full weight copies the value, so an angle of 270 stays 270 instead of coming out
            // as -90.
            if (weight >= 1.f)
                pose = value;
            else if (binding.euler)
                pose += AngleDelta(pose, value) * weight;
            else
                pose += (value - pose) * weight;
        }
    }

    for (size_t t = 0; t < _targets.size(); ++t) {
        Transform* transform = _targets[t].transform.Get();
        if (!transform) continue;  // the animated child was destroyed
        unsigned channels = _targets[t].channels;
        const float* pose = &_pose[t * AnimChannelCount];
        // Channels no clip animates keep whatever other code gave them.
        auto merge = [&](int group, glm::vec3 current) {
            for (int axis = 0; axis < 3; ++axis)
                if (channels & (1u << (group * 3 + axis))) current[axis] = pose[group * 3 + axis];
            return current;
        };
        if (channels & GroupMask(0)) transform->SetLocalPosition(merge(0, transform->localPosition()));
        if (channels & GroupMask(1)) {
            // When all three angles are animated, merge overwrites each axis, so the current
            // angles need not be read and zeros will do.
            bool whole = (channels & GroupMask(1)) == GroupMask(1);
            transform->SetLocalEulerAngles(merge(1, whole ? glm::vec3(0.f) : transform->localEulerAngles()));
        }
        if (channels & GroupMask(2)) transform->SetLocalScale(merge(2, transform->localScale()));
    }
}

}  // namespace engine
