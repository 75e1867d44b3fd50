#pragma once
// An animator controller: the shared, authored description of layers, states, transitions and
// boolean parameters that any number of Animators play. Immutable once built.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

struct AnimatorState {
    std::string name{};
    std::shared_ptr<const AnimationClip> clip{};
    float speed = 1.f;  // multiplies the animator's speed while this state plays
};

// Switches a layer to `to` while `parameter` has `value`. An empty `from` means any state (other
// than `to` itself). With `afterEnd` the switch waits until the current state's clip has played
// through once.
struct AnimatorTransition {
    std::string from{};
    std::string to{};
    std::string parameter{};
    bool value = true;
    bool afterEnd = false;
};

struct AnimatorLayer {
    std::string name{};
    float defaultWeight = 1.f;
    std::string defaultState{};  // "" leaves the layer idle until a state is played on it
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};  // tried in order; the first that applies wins
};

struct AnimatorParameter {
    std::string name{};
    bool defaultValue = false;
};

class AnimatorController {
public:
    // A transition with its names resolved to indices; `from` is -1 for any state.
    struct Link {
        int from;
        int to;
        int parameter;
        bool value;
        bool afterEnd;
    };

    // Checks the whole description and throws std::invalid_argument naming the controller, the layer
    // and the offending state, transition or parameter: duplicate names, a default state, transition
    // end or parameter that does not exist, a state without a clip, a non-finite speed or weight.
    AnimatorController(std::string name, std::vector<AnimatorLayer> layers,
                       std::vector<AnimatorParameter> parameters = {});

    const std::string& name() const { return _name; }
    int layerCount() const { return static_cast<int>(_layers.size()); }
    const AnimatorLayer& layer(int index) const { return _layers.at(static_cast<size_t>(index)); }
    const std::vector<AnimatorParameter>& parameters() const { return _parameters; }

    // Index of the named state on a layer, or -1.
    int FindState(int layer, std::string_view state) const;
    // Index of the named parameter, or -1.
    int FindParameter(std::string_view parameter) const;
    // Index of the layer's default state, or -1 when it has none.
    int DefaultState(int layer) const { return _defaultStates.at(static_cast<size_t>(layer)); }
    const std::vector<Link>& Links(int layer) const { return _links.at(static_cast<size_t>(layer)); }

private:
    std::string _name;
    std::vector<AnimatorLayer> _layers;
    std::vector<AnimatorParameter> _parameters;
    std::vector<int> _defaultStates;
    std::vector<std::vector<Link>> _links;
};

}  // namespace engine
