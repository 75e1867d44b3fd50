#pragma once
// A tween of one value of type V, read and written through a getter/setter pair and stopped for good
// when its owner object is destroyed (the owner is checked before every read and write).
#include <functional>
#include <memory>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/PortableMath.h"
#include "engine/tween/TweenNode.h"

namespace engine::tween::detail {

// Value at eased fraction `e` (0..1) of the way: linear for numbers and vectors, the shorter arc
// for rotations.
inline float Interpolate(float a, float b, float e) {
    return a + (b - a) * e;
}
inline glm::vec3 Interpolate(const glm::vec3& a, const glm::vec3& b, float e) {
    return a + (b - a) * e;
}
inline glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float e) {
    return portable::Slerp(a, b, e);
}

template <class V>
class ValueNode final : public Node {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(V)>;

    ValueNode(std::weak_ptr<char> owner, Getter get, Setter set, V end, float duration)
        : _owner(std::move(owner)),
          _get(std::move(get)),
          _set(std::move(set)),
          _end(end),
          _duration(duration) {}

protected:
    bool Begin() override {
        if (_owner.expired()) return false;
        _start = _get();
        return true;
    }

    bool Render(double /*from*/, double to, bool /*silent*/) override {
        if (_owner.expired()) return Abort();
        if (to >= _duration)
            _set(_end);  // lands exactly on the end value
        else if (to <= 0)
            _set(_start);
        else
            _set(Interpolate(_start, _end, EaseValue(ease, static_cast<float>(to / _duration))));
        return true;
    }

    double PassLength() const override { return _duration; }

private:
    std::weak_ptr<char> _owner;
    Getter _get;
    Setter _set;
    V _start{};
    V _end;
    float _duration;
};

}  // namespace engine::tween::detail
