/*
 * Looks texture slots up by linear search: getters fall back to defaults when a slot is missing
 * and leave the material unchanged, while setters create the slot first.
 */
#include "engine/render/Material.h"

namespace engine {
namespace {
// Outlives every material, so GetTexture can return a reference even when no slot matches.
const std::string NoTexture;
}  // namespace

const Material::Slot* Material::Find(std::string_view property) const {
    for (const auto& s : _slots)
        if (s.property == property) return &s;
    return nullptr;
}

Material::Slot& Material::FindOrAdd(std::string_view property) {
    for (auto& s : _slots)
        if (s.property == property) return s;
    // The new slot starts with the getters' fallback values, so setting one attribute leaves the
    // others reading as before. Growing the vector can move the slots, which invalidates
    // references GetTexture returned earlier.
    _slots.push_back(Slot{std::string(property), {}, glm::vec2(0.f), glm::vec2(1.f)});
    return _slots.back();
}

const std::string& Material::GetTexture(std::string_view property) const {
    const Slot* s = Find(property);
    return s ? s->texture : NoTexture;
}

void Material::SetTexture(std::string_view property, std::string texture) {
    FindOrAdd(property).texture = std::move(texture);
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    const Slot* s = Find(property);
    return s ? s->offset : glm::vec2(0.f);
}

void Material::SetTextureOffset(std::string_view property, const glm::vec2& offset) {
    FindOrAdd(property).offset = offset;
}

glm::vec2 Material::GetTextureScale(std::string_view property) const {
    const Slot* s = Find(property);
    return s ? s->scale : glm::vec2(1.f);
}

void Material::SetTextureScale(std::string_view property, const glm::vec2& scale) {
    FindOrAdd(property).scale = scale;
}

}  // namespace engine
