/*
 * Validates a controller's layers, states and parameters once, at construction, and turns the
 * names in defaults and transitions into indices, so that playback can follow links without
 * looking up names. The first mistake found throws std::invalid_argument. The name lookups return
 * the first match or -1, and the constructor builds its checks on both.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

AnimatorController::AnimatorController(std::string name, std::vector<AnimatorLayer> layers,
                                       std::vector<AnimatorParameter> parameters)
    : _name(std::move(name)), _layers(std::move(layers)), _parameters(std::move(parameters)) {
    // A repeated name finds its earlier index: a second copy at index 3 of the name at index 1
    // yields 1, not 3, and is refused.
    for (size_t p = 0; p < _parameters.size(); ++p)
        if (FindParameter(_parameters[p].name) != static_cast<int>(p))
            throw std::invalid_argument(fmt::format(
                "Animator controller '{}': parameter '{}' is declared twice", _name, _parameters[p].name));

    for (size_t l = 0; l < _layers.size(); ++l) {
        const AnimatorLayer& layer = _layers[l];
        const int li = static_cast<int>(l);
        auto fail = [&](const std::string& why) {
            throw std::invalid_argument(
                fmt::format("Animator controller '{}', layer {} ('{}'): {}", _name, l, layer.name, why));
        };
        if (!std::isfinite(layer.defaultWeight))
            fail(fmt::format("default weight {} is not finite", layer.defaultWeight));
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const AnimatorState& state = layer.states[s];
            if (FindState(li, state.name) != static_cast<int>(s))
                fail(fmt::format("state '{}' is declared twice", state.name));
            if (!state.clip) fail(fmt::format("state '{}' has no clip", state.name));
            if (!std::isfinite(state.speed))
                fail(fmt::format("state '{}' has speed {}", state.name, state.speed));
        }

        int defaultState = -1;
        if (!layer.defaultState.empty()) {
            defaultState = FindState(li, layer.defaultState);
            if (defaultState < 0)
                fail(fmt::format("default state '{}' is not one of its states", layer.defaultState));
        }
        // Pushed even when it is -1 (no default named), so that the position in the list matches
        // the layer.
        _defaultStates.push_back(defaultState);

        std::vector<Link> links;
        for (const AnimatorTransition& t : layer.transitions) {
            std::string label =
                fmt::format("transition '{}' -> '{}'", t.from.empty() ? "(any)" : t.from, t.to);
            // Here -1 in from means any state, while -1 in to or parameter means an unknown name
            // and is refused below.
            Link link{-1, FindState(li, t.to), FindParameter(t.parameter), t.value, t.afterEnd};
            if (!t.from.empty()) {
                // Checked on the spot, because an unknown name left at -1 would turn into a
                // transition from any state.
                link.from = FindState(li, t.from);
                if (link.from < 0)
                    fail(fmt::format("{}: state '{}' is not one of its states", label, t.from));
            }
            if (link.to < 0) fail(fmt::format("{}: state '{}' is not one of its states", label, t.to));
            if (link.parameter < 0) fail(fmt::format("{}: no parameter '{}'", label, t.parameter));
            // Keeps the declared order, which decides which link Animator takes when several
            // match.
            links.push_back(link);
        }
        _links.push_back(std::move(links));
    }
}

int AnimatorController::FindState(int layer, std::string_view state) const {
    // A negative layer becomes a huge index in the cast, so at() throws std::out_of_range for it
    // too.
    const auto& states = _layers.at(static_cast<size_t>(layer)).states;
    for (size_t s = 0; s < states.size(); ++s)
        if (states[s].name == state) return static_cast<int>(s);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
    for (size_t p = 0; p < _parameters.size(); ++p)
        if (_parameters[p].name == parameter) return static_cast<int>(p);
    return -1;
}

}  // namespace engine
