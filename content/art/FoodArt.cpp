#include "content/art/FoodArt.h"

#include "content/art/Looks.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/ParticleFeedback.h"
#include "engine/physics/Collider.h"

namespace chowline::content {

namespace {
engine::Mesh MeshOf(const FoodSpec& f) {
    switch (f.shape) {
        case FoodShape::Box: return engine::Mesh::Box(glm::vec3(f.size));
        case FoodShape::Cylinder: return engine::Mesh::Cylinder(f.size * 0.5f, f.size * 0.8f);
        case FoodShape::Cone: return engine::Mesh::Cone(f.size * 0.5f, f.size);
        case FoodShape::Sphere: break;
    }
    return engine::Mesh::Sphere(f.size * 0.5f);
}
}  // namespace

void BuildFoodLooks(engine::GameObject& root, const FoodSpec& food) {
    root.AddComponent<engine::MeshRenderer>(MeshOf(food), Paint(food.name, food.color));
    root.AddComponent<engine::SphereCollider>(food.size * 0.5f);
    auto& burst = Group(root, "Burst");
    auto& player = burst.AddComponent<engine::FeedbackPlayer>();
    player.Add<engine::ParticleFeedback>(12, glm::vec4(food.color, 1.f), 0.5f);
    if (food.poisoned) {
        auto white = Paint("Cross", {0.95f, 0.95f, 0.95f});
        float s = food.size;
        Part(root, "CrossA", engine::Mesh::Box({s * 0.7f, s * 0.12f, s * 0.12f}), white, {0, 0, -s * 0.5f}, {0, 0, 45});
        Part(root, "CrossB", engine::Mesh::Box({s * 0.7f, s * 0.12f, s * 0.12f}), white, {0, 0, -s * 0.5f}, {0, 0, -45});
        auto toxic = Paint("Toxic", {0.45f, 1.f, 0.2f});
        Part(root, "BubbleA", engine::Mesh::Sphere(s * 0.12f), toxic, {s * 0.3f, s * 0.55f, 0});
        Part(root, "BubbleB", engine::Mesh::Sphere(s * 0.08f), toxic, {-s * 0.2f, s * 0.7f, 0});
    } else {
        Part(root, "Shine", engine::Mesh::Sphere(food.size * 0.12f), Paint("Shine", {1, 1, 1}),
             {food.size * 0.2f, food.size * 0.25f, -food.size * 0.4f});
    }
}

}  // namespace chowline::content
