#include "engine/physics/Physics.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace engine {

bool Physics::Pair::operator<(const Pair& o) const {
    std::less<const Collider*> less;
    auto key = [&](const Pair& p) {
        return less(p.a.Raw(), p.b.Raw()) ? std::pair(p.a.Raw(), p.b.Raw()) : std::pair(p.b.Raw(), p.a.Raw());
    };
    auto [lo, hi] = key(*this);
    auto [olo, ohi] = key(o);
    if (lo != olo) return less(lo, olo);
    return less(hi, ohi);
}

void Physics::Gather(Scene& scene) {
    _triggers.clear();
    if (_gatheredScene == &scene && _gatheredVersion == scene.structureVersion()) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            Entry& e = _entries[i];
            e.shape = e.collider->GetWorldShape();
            e.trigger = e.collider->isTrigger();
            if (e.trigger) _triggers.push_back(i);
        }
        return;
    }
    _gatheredScene = &scene;
    _gatheredVersion = scene.structureVersion();
    _entries.clear();
    for (const auto& root : scene.roots()) {
        root->Visit(false, [&](const GameObject& go) {
            if (go.IsDestroyPending()) return true;
            for (const auto& c : go.components()) {
                if (!c->IsCollider() || !c->enabled()) continue;
                auto* collider = static_cast<Collider*>(c.get());
                if (collider->isTrigger()) _triggers.push_back(_entries.size());
                _entries.push_back({collider, collider->GetWorldShape(), collider->isTrigger()});
            }
            return true;
        });
    }
}

void Physics::Step(Scene& scene) {
    // Pairs whose collider was destroyed are forgotten first, so a new collider that happens to
    // reuse a freed address is never mistaken for the old one.
    std::erase_if(_contacts, [](const Pair& p) { return !p.a || !p.b; });

    Gather(scene);
    _current.clear();
    for (size_t ti : _triggers) {
        const Entry& t = _entries[ti];
        for (size_t i = 0; i < _entries.size(); ++i) {
            const Entry& e = _entries[i];
            // Trigger-trigger pairs are tested once, from the earlier trigger.
            if (i == ti || (e.trigger && i < ti)) continue;
            if (!Overlaps(t.shape, e.shape)) continue;
            _current.push_back({Ref<Collider>(t.collider), Ref<Collider>(e.collider)});
        }
    }

    // New overlaps, in the order they were found: scene order of the trigger, then of the other.
    _began.clear();
    for (const Pair& p : _current)
        if (!std::binary_search(_contacts.begin(), _contacts.end(), p)) _began.push_back(p);
    std::sort(_current.begin(), _current.end());
    std::swap(_contacts, _current);

    for (const Pair& p : _began) Deliver(p);
    _began.clear();  // drop the handles now rather than at the next step
}

void Physics::Deliver(const Pair& pair) {
    // Handlers may disable, deactivate or destroy either side; each call checks both are still there.
    if (Collider* a = pair.a.Get()) DeliverTo(*a, pair.b);
    if (Collider* b = pair.b.Get()) DeliverTo(*b, pair.a);
}

void Physics::DeliverTo(Collider& receiver, const Ref<Collider>& other) {
    Ref<GameObject> go(&receiver.gameObject());
    // Index loop: a handler may add components while we walk.
    for (size_t i = 0; go && other && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->isActiveAndEnabled()) c->OnTriggerEnter(*other);
    }
}

}  // namespace engine
