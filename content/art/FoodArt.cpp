#include "content/art/FoodArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/Looks.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/ParticleFeedback.h"
#include "engine/physics/Collider.h"
#include "game/juice/KeepScreenSize.h"

namespace chowline::content {

namespace {

using engine::GameObject;
using engine::Mesh;

// Food rolls down the belt along its local +z, so +z is the side the player sees.
constexpr float Front = 1.f;

const glm::vec3 kWhite{0.97f, 0.97f, 0.95f};
const glm::vec3 kToxic{0.55f, 1.f, 0.15f};

// `at` is given in multiples of the food's size and scaled here, as in Bubbles. SkullBadge
// differs: it takes a position that is already scaled.
void Shine(GameObject& root, float s, glm::vec3 at) {
    Part(root, "Shine", Mesh::Sphere(0.09f * s), Paint("Shine", {1, 1, 1}), at * s);
}

// Skull and crossbones on the side facing the player: poison at a glance.
void SkullBadge(GameObject& root, float b, glm::vec3 at) {
    // `b` is the badge's size and `at` its place on the food, both already scaled by the caller.
    // All parts hang from this group, so the skull moves as one.
    GameObject& badge = Group(root, "Skull", at);
    auto bone = Paint("Bone", kWhite);
    auto socket = Paint("Socket", {0.08f, 0.05f, 0.1f});
    for (int side = -1; side <= 1; side += 2) {
        // The bones lie 0.15 behind the skull's centre and lean 55 degrees to either side, so they
        // cross behind it. Shaft and knobs are children of the leaning group and can be placed
        // along its upright axis.
        GameObject& crossed = Group(badge, side < 0 ? "BoneA" : "BoneB", {0, -0.12f * b, -0.15f * b * Front},
                                    {0, 0, 55.f * static_cast<float>(side)});
        Part(crossed, "Shaft", Mesh::Cylinder(0.1f * b, 2.f * b), bone, {});
        for (float end : {-1.f, 1.f})  // the knobbly ends, as short crosswise rods
            Part(crossed, "Knob", Mesh::Cylinder(0.12f * b, 0.42f * b), bone, {0, end * 1.f * b, 0},
                 {0, 0, 90});
    }
    // The cranium is 0.3 deep in front of its centre. Sockets and nose are set far enough forward
    // to break through that surface; placed deeper they would vanish inside the bone.
    Part(badge, "Cranium", Ellipsoid(glm::vec3(0.92f, 0.82f, 0.6f) * b), bone, {0, 0.1f * b, 0});
    Part(badge, "Jaw", Mesh::Box(glm::vec3(0.5f, 0.3f, 0.4f) * b), bone, {0, -0.36f * b, 0});
    for (int side = -1; side <= 1; side += 2)
        Part(badge, side < 0 ? "SocketL" : "SocketR", Mesh::Sphere(0.15f * b), socket,
             {0.2f * b * static_cast<float>(side), 0.08f * b, 0.24f * b * Front});
    Part(badge, "NoseHole", Mesh::Cone(0.07f * b, 0.12f * b), socket, {0, -0.12f * b, 0.27f * b * Front},
         {0, 0, 180});
}

void Bubbles(GameObject& root, float s, glm::vec3 at) {
    auto toxic = Paint("Toxic", kToxic);
    Part(root, "BubbleA", Mesh::Sphere(0.1f * s), toxic, at * s);
    Part(root, "BubbleB", Mesh::Sphere(0.065f * s), toxic, (at + glm::vec3(-0.22f, 0.16f, 0.f)) * s);
}

// Above poisoned food: a round sign in the food's colour with a white cross, turned to the camera,
// that keeps its size on the screen down the whole belt and pulses, so poison reads far away.
void WarningSign(GameObject& root, const FoodSpec& f) {
    // The height grows with the food but has a fixed part, so even a small piece keeps the sign
    // clear: size 1 puts it at 0.85. The sign's own parts do not depend on the food's size.
    GameObject& sign = Group(root, "WarningSign", {0, 0.6f * f.size + 0.25f, 0});
    auto& keep = sign.AddComponent<KeepScreenSize>();
    keep.nearDistance = 12.f;
    keep.maxScale = 2.5f;
    GameObject& face = Group(sign, "Face", {}, {90.f, 0, 0});  // the disc's axis towards the camera
    // The disc is smaller than the rim but a little thicker, 0.05 against 0.04, so it stands out
    // in front and leaves a white ring 0.04 wide around it.
    Part(face, "Rim", Mesh::Cylinder(0.22f, 0.04f), Paint("SignRim", kWhite), {});
    // The food's colour is made a quarter brighter and each channel is capped at 1, so 0.9 becomes
    // 1 and 0.4 becomes 0.5.
    Part(face, "Disc", Mesh::Cylinder(0.18f, 0.05f), Paint("Sign", glm::min(f.color * 1.25f, glm::vec3(1.f))),
         {});
    for (float turn : {45.f, -45.f})
        Part(sign, "Cross", Mesh::Box({0.26f, 0.06f, 0.02f}), Paint("SignCross", kWhite),
             {0, 0, 0.03f * Front}, {0, 0, turn});
}

engine::MeshKind KindOf(LookShape shape) {
    switch (shape) {
        case LookShape::Box:
            return engine::MeshKind::Box;
        case LookShape::Cylinder:
            return engine::MeshKind::Cylinder;
        case LookShape::Cone:
            return engine::MeshKind::Cone;
        case LookShape::Sphere:
        case LookShape::Group:
            break;
    }
    return engine::MeshKind::Sphere;
}

// One part of an authored look and the parts inside it; `unit` is the size that 1 stands for.
void BuildPart(GameObject& parent, const LookPart& p, const FoodSpec& f, float unit) {
    GameObject* go = nullptr;
    if (p.shape == LookShape::Group) {
        go = &Group(parent, p.name, p.at * unit, p.turn);
    } else {
        // A part in the food's own colour carries the food's name, so a material shows what it is.
        auto paint = p.ownColor ? Paint(p.name, p.color) : Paint(f.name, f.color * p.tint);
        go = &Part(parent, p.name, Mesh{KindOf(p.shape), p.size * unit}, std::move(paint), p.at * unit,
                   p.turn);
    }
    const float inner = p.scale * unit;
    for (const LookPart& child : p.parts) BuildPart(*go, child, f, inner);
}

// A food without an authored look: its plain shape and colour, with a shine, or a skull and
// bubbles when it is poisoned.
void Plain(GameObject& root, const FoodSpec& f) {
    const float s = f.size;
    // The sphere is the starting value, so the Sphere case has nothing to do and a shape without a
    // case of its own would also come out as a sphere.
    Mesh mesh = Mesh::Sphere(0.5f * s);
    switch (f.shape) {
        case FoodShape::Box:
            mesh = Mesh::Box(glm::vec3(s));
            break;
        case FoodShape::Cylinder:
            mesh = Mesh::Cylinder(0.5f * s, 0.8f * s);
            break;
        case FoodShape::Cone:
            mesh = Mesh::Cone(0.5f * s, s);
            break;
        case FoodShape::Sphere:
            break;
    }
    Part(root, "Body", mesh, Paint(f.name, f.color), {});
    // The fallback must mark poison itself, as no special model does it here: skull and bubbles on
    // poisoned food, a shine on the rest.
    if (f.poisoned) {
        SkullBadge(root, 0.45f * s, {0, 0, 0.5f * s * Front});
        Bubbles(root, s, {0.25f, 0.55f, 0.f});
    } else {
        Shine(root, s, {-0.2f, 0.25f, 0.4f * Front});
    }
}

}  // namespace

void BuildFoodLooks(GameObject& root, const FoodSpec& food) {
    if (food.look.empty()) {
        Plain(root, food);
    } else {
        for (const LookPart& part : food.look) BuildPart(root, part, food, food.size);
    }
    // The collision volume is a small core, not the whole look: the mouth catches what passes
    // close to its line, so a big burger is no easier to catch than a carrot.
    root.AddComponent<engine::SphereCollider>(food.colliderRadius);
    if (food.poisoned) WarningSign(root, food);
    // The bite: a small, quick splash in the food's colour.
    auto& burst = Group(root, "Burst");
    auto& player = burst.AddComponent<engine::FeedbackPlayer>();
    player.Add<engine::ParticleFeedback>(8, glm::vec4(food.color, 1.f), 0.3f);
}

}  // namespace chowline::content
