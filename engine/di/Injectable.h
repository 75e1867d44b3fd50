#pragma once
// Objects that receive their collaborators through a `Construct` method, and the start-up call.
namespace engine::di {

class Container;

// A component (or created object) with `Construct` injection. Each class in the chain adds its own
// override with CHOWLINE_INJECT (engine/di/Container.h), which calls its base's first. The container
// calls InjectDependencies at most once per object.
class Injectable {
public:
    virtual ~Injectable() = default;
    virtual void InjectDependencies(Container& /*container*/) {}
    bool injected() const { return _injected; }

private:
    friend class Container;
    bool _injected = false;
};

// Bound "as its own type and interfaces" as a single object, it is called once by the container after
// the whole scene has been injected and every shared object exists.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace engine::di
