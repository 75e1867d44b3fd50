#pragma once
// The records behind the container's bindings. Users meet them only through BindingBuilder.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/di/Declare.h"
#include "engine/di/Injectable.h"

namespace engine::di {

class Container;

namespace detail {

// One binding: where its object comes from, whom it is for and whether it is shared.
class RecordBase {
public:
    explicit RecordBase(const std::type_info& boundType) : type(boundType) {}
    virtual ~RecordBase() = default;
    RecordBase(const RecordBase&) = delete;
    RecordBase& operator=(const RecordBase&) = delete;

    // The bound object as a type-erased pointer to the bound class, created if needed; null (with
    // `whyNot` set) when the binding cannot give one.
    virtual void* Obtain(Container& container, std::string& whyNot) = 0;
    // A single object that the container creates and has not created yet.
    virtual bool PendingSingle() const = 0;
    // A fresh object on every resolve.
    virtual bool Transient() const = 0;

    const std::type_info& type;
    const std::type_info* consumer = nullptr;             // when set, only this class sees the binding
    IInitializable* (*asInitializable)(void*) = nullptr;  // set when offered with its interfaces
};

// One type under which a binding is offered.
struct Offer {
    RecordBase* record;
    void* (*cast)(void* object);  // pointer to the bound class -> pointer to the offered type
};

// Classes the container may build: plain (components live in scenes), concrete, with declared
// constructor arguments or a default constructor.
template <class T>
concept Creatable = !std::is_abstract_v<T> && !std::is_base_of_v<Component, T> &&
                    (requires { typename T::Inject; } || std::is_default_constructible_v<T>);

template <class T>
struct InterfaceList {
    using type = Interfaces<>;
};
template <class T>
requires requires {
    typename T::Interfaces;
}
struct InterfaceList<T> {
    using type = typename T::Interfaces;
};

enum class Source { None, New, Instance, Value, Lookup };

template <class T>
class Record final : public RecordBase {
public:
    Record() : RecordBase(typeid(T)) {}
    void* Obtain(Container& container, std::string& whyNot) override;  // in Container.h
    bool PendingSingle() const override { return source == Source::New && single && !object; }
    bool Transient() const override { return source == Source::New && !single; }

    // Points at an object the container does not create; engine objects are watched for destruction.
    void Point(T* target) {
        object = target;
        if constexpr (std::is_base_of_v<Object, T>) {
            tracked = target != nullptr;
            if (target) token = static_cast<const Object*>(target)->Token();
        }
    }

    Source source = Creatable<T> ? Source::New : Source::None;
    bool single = false;
    bool lookupInactive = false;
    T* object = nullptr;
    bool tracked = false;
    std::weak_ptr<char> token;
};

}  // namespace detail
}  // namespace engine::di
