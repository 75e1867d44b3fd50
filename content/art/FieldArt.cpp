#include "content/art/FieldArt.h"

#include <string>

#include "content/art/Looks.h"

namespace chowline::content {

namespace {

using engine::GameObject;
using engine::Mesh;

// The lawn lies low enough that the belt, dropped out of view at the end of a level, sinks below it.
constexpr float FloorY = -2.7f;

struct Tree {
    glm::vec3 at;
    float height;
};

void AddTree(GameObject& parent, const std::string& name, const Tree& t,
             const std::shared_ptr<engine::Material>& trunk, const std::shared_ptr<engine::Material>& crown) {
    GameObject& tree = Group(parent, name, t.at);
    Part(tree, "Trunk", Mesh::Cylinder(0.08f * t.height, 0.4f * t.height), trunk, {0, 0.2f * t.height, 0});
    Part(tree, "Crown", Mesh::Cone(0.32f * t.height, 0.75f * t.height), crown, {0, 0.72f * t.height, 0});
}

}  // namespace

void BuildFieldLooks(GameObject& field, const SceneSpec&) {
    Part(field, "Floor", Mesh::Plane(60.f, 80.f), Paint("Floor", {0.4f, 0.66f, 0.4f}), {0, FloorY, 20.f});
    // Hills on the horizon and a few trees along the belt give the field depth.
    GameObject& backdrop = Group(field, "Backdrop");
    const glm::vec3 hillColours[] = {{0.32f, 0.58f, 0.36f}, {0.28f, 0.52f, 0.34f}, {0.36f, 0.62f, 0.38f}};
    const glm::vec4 hills[] = {{-22.f, 60.f, 34.f, 9.f}, {4.f, 66.f, 40.f, 12.f}, {26.f, 58.f, 30.f, 8.f}};
    for (int i = 0; i < 3; ++i) {
        const glm::vec4& h = hills[i];  // x, z, width, height
        Part(backdrop, "Hill" + std::to_string(i), Ellipsoid({h.z, 2.f * h.w, 14.f}),
             Paint("Hill", hillColours[i]), {h.x, FloorY, h.y});
    }
    auto trunk = Paint("Trunk", {0.45f, 0.3f, 0.18f});
    auto crown = Paint("Crown", {0.2f, 0.5f, 0.28f});
    const Tree trees[] = {{{-5.5f, FloorY, 8.f}, 3.2f}, {{6.f, FloorY, 12.f}, 3.6f},
                          {{-7.f, FloorY, 20.f}, 4.f},  {{7.5f, FloorY, 26.f}, 4.2f},
                          {{-6.f, FloorY, 34.f}, 3.8f}, {{5.5f, FloorY, 40.f}, 4.f},
                          {{-12.f, FloorY, 44.f}, 5.f}, {{13.f, FloorY, 46.f}, 5.f}};
    int n = 0;
    for (const Tree& t : trees) AddTree(backdrop, "Tree" + std::to_string(n++), t, trunk, crown);
}

engine::MeshRenderer& BuildBeltLooks(GameObject& conveyor, const SceneSpec& s) {
    const float half = 0.5f * s.beltLength;
    // The band: dark rubber with light cross stripes that scroll towards the head.
    auto band = Paint("Belt", {0.3f, 0.3f, 0.34f});
    band->SetMainTexture("stripes");
    band->SetTextureScale(engine::Material::MainTex, {1.f, s.beltLength / 1.5f});
    auto& belt = Part(conveyor, "Belt", Mesh::Box({s.beltWidth, 0.25f, s.beltLength}), band, {0, -0.125f, 0});
    auto frame = Paint("Frame", {0.85f, 0.33f, 0.2f});
    auto steel = Paint("Steel", {0.72f, 0.74f, 0.78f});
    for (int side = -1; side <= 1; side += 2) {
        const float x = static_cast<float>(side) * (s.beltWidth * 0.5f + 0.08f);
        Part(conveyor, side < 0 ? "RailL" : "RailR", Mesh::Box({0.15f, 0.4f, s.beltLength}), frame,
             {x, 0.f, 0});
        // Legs down to the lawn (local y: the lawn is FloorY in the world).
        const float legTop = -0.25f, legBottom = FloorY - s.beltPosition.y;
        // None at the near end, where they would stand behind the head.
        for (int i = 0; i < 4; ++i) {
            const float z = -half + 8.f + static_cast<float>(i) * (s.beltLength - 10.f) / 3.f;
            Part(conveyor, "Leg", Mesh::Cylinder(0.09f, legTop - legBottom), steel,
                 {x - 0.1f * static_cast<float>(side), 0.5f * (legTop + legBottom), z});
        }
    }
    for (float z : {-half, half})
        Part(conveyor, "Roller", Mesh::Cylinder(0.2f, s.beltWidth + 0.1f), steel, {0, -0.15f, z}, {0, 0, 90});
    // The hatch at the far end that the food comes out of.
    GameObject& hatch = Group(conveyor, "Hatch", {0, 0, half - 1.2f});
    const float w = s.beltWidth + 0.7f;
    Part(hatch, "Roof", Mesh::Box({w, 0.35f, 2.6f}), frame, {0, 1.55f, 0});
    for (int side = -1; side <= 1; side += 2)
        Part(hatch, side < 0 ? "PostL" : "PostR", Mesh::Box({0.35f, 1.6f, 2.6f}), frame,
             {static_cast<float>(side) * 0.5f * (w - 0.35f), 0.65f, 0});
    Part(hatch, "Shadow", Mesh::Box({w - 0.7f, 1.4f, 0.1f}), Paint("Dark", {0.08f, 0.06f, 0.1f}),
         {0, 0.7f, 1.2f});
    return *belt.GetComponent<engine::MeshRenderer>();
}

}  // namespace chowline::content
