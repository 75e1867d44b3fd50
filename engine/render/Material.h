#pragma once
// A material: a colour and named texture slots, each with a texture name for the renderer and an
// offset and scale in texture repeats. Renderers share one through std::shared_ptr, so a change
// (such as the belt's scrolling offset) shows on every renderer that holds it.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Material {
public:
    // The slot most renderers draw with.
    static constexpr std::string_view MainTex = "_MainTex";

    explicit Material(std::string name = "Material", const glm::vec4& color = glm::vec4(1.f))
        : _name(std::move(name)), _color(color) {}

    const std::string& name() const { return _name; }
    glm::vec4 color() const { return _color; }
    void SetColor(const glm::vec4& c) { _color = c; }

    // The texture a slot shows, by the name the renderer knows it by ("stripes"); empty for none.
    const std::string& GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::string texture);
    const std::string& mainTexture() const { return GetTexture(MainTex); }
    void SetMainTexture(std::string texture) { SetTexture(MainTex, std::move(texture)); }

    // A slot that was never set reads offset (0, 0) and scale (1, 1).
    glm::vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const glm::vec2& offset);
    glm::vec2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, const glm::vec2& scale);

private:
    struct Slot {
        std::string property;
        std::string texture;
        glm::vec2 offset{0.f};
        glm::vec2 scale{1.f};
    };
    const Slot* Find(std::string_view property) const;
    Slot& FindOrAdd(std::string_view property);

    std::string _name;
    glm::vec4 _color;
    std::vector<Slot> _slots;  // a handful at most: a linear search beats a map
};

}  // namespace engine
