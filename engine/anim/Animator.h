#pragma once
// The animation state machine on a scene object: plays an AnimatorController's states on its layers
// and poses the transforms that the clips animate. Each frame it advances every layer's state,
// applies the layer's transitions, then poses: it starts from the rest pose (captured when the
// animator starts) and lets each layer in order pull the channels its clip animates towards the
// clip's values by the layer's weight.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator : public Component {
public:
    // Play's start time that leaves a state that is already playing where it is.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    // Throws std::invalid_argument for a null controller.
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& controller() const { return *_controller; }
    int layerCount() const { return _controller->layerCount(); }

    // Plays `state` on `layer` from `normalizedTime` (0 is its start, 1 its end). With KeepTime a
    // state that is already current keeps running and any other state starts from 0. Takes effect
    // in the next Update. Unknown layers and states throw std::out_of_range naming them.
    void Play(std::string_view state, int layer, float normalizedTime = KeepTime);

    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Unknown parameters throw std::out_of_range naming them.
    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;

    // Playback speed of every layer; 1 by default.
    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // The layer's current state, "" while it plays none.
    const std::string& CurrentState(int layer) const;
    // Time in the current state in clip lengths (1.5: half-way through the second pass); 0 while the
    // layer plays none.
    float NormalizedTime(int layer) const;

    void Start() override;
    void Update() override;

private:
    struct LayerPlay {
        int state = -1;
        float time = 0.f;  // seconds of clip time played in the current state
        float weight = 1.f;
    };
    struct Target {
        Ref<Transform> transform;
        unsigned channels = 0;  // bit per AnimChannel that some clip animates
        float rest[AnimChannelCount] = {};
    };
    struct CurveBinding {
        const AnimationCurve* curve;
        int slot;  // target * AnimChannelCount + channel
        bool euler;
    };
    struct Range {
        size_t begin, end;
    };

    size_t CheckLayer(int layer) const;
    int ParameterIndex(std::string_view parameter) const;
    const AnimatorState* StateOf(size_t layer) const;
    // Finds the transforms the controller's clips animate and captures their rest pose.
    void Bind();
    void Advance(float dt);
    void Pose();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerPlay> _layers;
    std::vector<char> _parameters;
    float _speed = 1.f;

    bool _bound = false;
    std::vector<Target> _targets;
    std::vector<CurveBinding> _bindings;
    std::vector<std::vector<Range>> _stateBindings;  // [layer][state] -> range in _bindings
    std::vector<float> _pose;                        // AnimChannelCount per target, reused every frame
};

}  // namespace engine
