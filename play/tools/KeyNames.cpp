/*
 * Maps keys to names with one switch and back by comparing each AllKeys entry's name, so a new key
 * needs both a case and a list entry.
 */
#include "play/tools/KeyNames.h"

namespace chowline::tools {

std::string_view KeyName(engine::Key key) {
    switch (key) {
        case engine::Key::Escape:
            return "escape";
        case engine::Key::Space:
            return "space";
        case engine::Key::F5:
            return "f5";
    }
    // Reached only by a value without a case.
    return "?";
}

std::optional<engine::Key> KeyFromName(std::string_view name) {
    for (engine::Key k : AllKeys())
        if (KeyName(k) == name) return k;
    return std::nullopt;
}

const std::vector<engine::Key>& AllKeys() {
    static const std::vector<engine::Key> keys{engine::Key::Escape, engine::Key::Space, engine::Key::F5};
    return keys;
}

}  // namespace chowline::tools
