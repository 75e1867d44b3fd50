#pragma once
// Objects that the engine can destroy, and weak handles to them that report the destruction.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Object {
public:
    Object() : _token(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<char> Token() const { return _token; }

private:
    std::shared_ptr<char> _token;  // expires when the object is deleted
};

// A handle to an Object that compares to null once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target) _token = static_cast<const Object*>(target)->Token();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _ptr(other.Raw()), _token(other.RawToken()) {}

    T* Get() const { return _token.expired() ? nullptr : _ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }
    // The pointer even if dead; for comparisons of identity only.
    T* Raw() const { return _ptr; }
    const std::weak_ptr<char>& RawToken() const { return _token; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<char> _token;
};

}  // namespace engine
