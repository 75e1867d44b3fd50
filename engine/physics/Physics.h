#pragma once
// Trigger contacts, stepped once per frame after the updates, routines and tweens.
//
// Each step gathers the active, enabled colliders of the scene (objects scheduled for destruction
// drop out), tests every pair with at least one trigger for overlap, and for each pair that
// overlaps now but did not in the previous step calls OnTriggerEnter on every active, enabled
// component of both objects, each with the other side's collider: the trigger's object first (of
// two triggers, the earlier in scene order), new contacts in scene order. A pair that stays overlapping
// does not fire again; one that separates (or drops out) and overlaps again fires again.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Scene;
class Collider;
class GameObject;

class Physics {
public:
    void Step(Scene& scene);

    // Pairs overlapping as of the last step (for diagnostics and tests).
    size_t ContactCount() const { return _contacts.size(); }

private:
    struct Entry {
        Collider* collider;
        WorldShape shape;
        bool trigger;
    };
    // A pair in the order it was found (the trigger first; of two triggers, the earlier in the
    // scene). It is the same pair whichever way round: look-ups order it by address.
    struct Pair {
        Ref<Collider> a, b;
        bool operator<(const Pair& o) const;
    };

    void Gather(Scene& scene);
    void Deliver(const Pair& pair);
    static void DeliverTo(Collider& receiver, const Ref<Collider>& other);

    // Reused every step so a steady frame does not allocate.
    std::vector<Entry> _entries;
    std::vector<size_t> _triggers;  // indices into _entries
    // The scene and structure the colliders in _entries were found in: while they stay the same only
    // the shapes are brought up to date.
    const Scene* _gatheredScene = nullptr;
    std::uint64_t _gatheredVersion = 0;
    std::vector<Pair> _contacts;  // sorted; overlapping as of the last step
    std::vector<Pair> _current;
    std::vector<Pair> _began;
};

}  // namespace engine
