/*
 * The constructor checks the templates once, so the lookup in the header can dereference its
 * entries without testing them. The two helpers turn a lost root or a copy without its screen
 * class into std::logic_error.
 */
#include "game/ui/ScreenFactory.h"

#include <fmt/format.h>

#include <stdexcept>

#include "game/ui/ScreenLayout.h"

namespace chowline {

ScreenFactory::ScreenFactory(engine::di::Container& container, const ScreenTemplates& templates,
                             engine::Transform& screenRoot)
    : _templates(templates), _screenRoot(screenRoot), _container(container) {
    // Walks the factory's own copy of the list, so later changes to the caller's vector do not get
    // past this check.
    for (size_t i = 0; i < _templates.size(); ++i) {
        const engine::Prefab* prefab = _templates[i];
        if (!prefab) throw std::invalid_argument(fmt::format("ScreenFactory: screen template {} is null", i));
        if (!prefab->prototype().GetComponent<ScreenLayout>())
            throw std::invalid_argument(
                fmt::format("ScreenFactory: screen template {} ('{}') has no ScreenLayout on its root", i,
                            prefab->name()));
    }
}

engine::Transform& ScreenFactory::ScreenRoot() const {
    // Looked up on each call, because the root can be destroyed while the factory lives on.
    engine::Transform* root = _screenRoot.Get();
    if (!root) throw std::logic_error("ScreenFactory: the screen root has been destroyed");
    return *root;
}

void ScreenFactory::ThrowBuilderMismatch(const engine::Prefab& prefab, const std::string& type) {
    throw std::logic_error(fmt::format(
        "ScreenFactory: template '{}' made a copy without the {} its prototype has", prefab.name(), type));
}

}  // namespace chowline
