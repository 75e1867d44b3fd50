#pragma once
// A non-owning handle to a registered state. States are usually screens or panels, i.e. engine
// objects that the scene may destroy; for those the handle reports null once the object is gone,
// so the controllers never call into a destroyed state. Other states are taken as living as long
// as their controller.
#include <memory>

#include "engine/core/Ref.h"

namespace chowline {

template <class T>
class StateHandle {
public:
    StateHandle() = default;
    StateHandle(T* state) : _state(state) {
        if (auto* object = dynamic_cast<const engine::Object*>(state)) {
            _token = object->Token();
            _tracked = true;
        }
    }

    T* Get() const { return _tracked && _token.expired() ? nullptr : _state; }

private:
    T* _state = nullptr;
    std::weak_ptr<char> _token;
    bool _tracked = false;
};

}  // namespace chowline
