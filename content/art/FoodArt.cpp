/*
 * Builds the look of one piece of food from simple meshes and adds its collider, its bite splash
 * and, on poisoned food, a floating warning sign. BuildFoodLooks picks a model by name and poison
 * flag and falls back to a plain shape for the rest. The models share helpers for the shine, the
 * skull and the bubbles. Model parts are placed around the food's centre as multiples of its size,
 * with the side the player sees at +z.
 */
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

// Colours shared between models: white for bones and the warning sign, the toxic green for bubbles
// and toadstool spots, and the leaf green for apple and carrot.
const glm::vec3 kWhite{0.97f, 0.97f, 0.95f};
const glm::vec3 kToxic{0.55f, 1.f, 0.15f};
const glm::vec3 kLeaf{0.25f, 0.7f, 0.2f};

// `at` is given in multiples of the food's size and scaled here, as in Bubbles. SkullBadge
// differs: it takes a position that is already scaled.
void Shine(GameObject& root, float s, glm::vec3 at) {
    Part(root, "Shine", Mesh::Sphere(0.09f * s), Paint("Shine", {1, 1, 1}), at * s);
}

// The stem is 0.3 long and centred at 0.5, so it runs from 0.35 to 0.65 while the fruit's top is
// at 0.45. Its lower end is sunk in the fruit and no gap shows when it leans.
void Apple(GameObject& root, const FoodSpec& f) {
    const float s = f.size;
    Part(root, "Fruit", Ellipsoid(glm::vec3(1.f, 0.9f, 1.f) * s), Paint(f.name, f.color), {});
    Part(root, "Stem", Mesh::Cylinder(0.035f * s, 0.3f * s), Paint("Stem", {0.4f, 0.25f, 0.1f}),
         {0, 0.5f * s, 0}, {0, 0, 12});
    Part(root, "Leaf", Ellipsoid(glm::vec3(0.36f, 0.06f, 0.18f) * s), Paint("Leaf", kLeaf),
         {0.16f * s, 0.56f * s, 0}, {0, 0, 30});
    Shine(root, s, {-0.22f, 0.22f, 0.36f * Front});
}

void Cheese(GameObject& root, const FoodSpec& f) {
    const float s = f.size;
    Part(root, "Block", Mesh::Box(glm::vec3(1.f, 0.62f, 0.9f) * s), Paint(f.name, f.color), {});
    // Holes: dark discs on the top and the front (discs, not spheres: a belt full of cheese stays
    // cheap to draw).
    auto hole = Paint("Hole", f.color * 0.68f);
    struct Hole {
        glm::vec2 at;  // on the face
        float r;
        bool front;
    };
    // Positions and radii are for a food of size 1. On the top face the second number runs along
    // z, on the front face along y.
    const Hole holes[] = {{{-0.22f, 0.1f}, 0.12f, false},  {{0.24f, -0.2f}, 0.09f, false},
                          {{0.06f, -0.02f}, 0.06f, false}, {{-0.25f, 0.08f}, 0.11f, true},
                          {{0.2f, -0.12f}, 0.08f, true},   {{0.3f, 0.16f}, 0.06f, true}};
    int n = 0;
    for (const Hole& h : holes) {
        // The block is 0.62 high and 0.9 deep, so its faces lie at 0.31 and 0.45, and the numbers
        // must change with it. The front hole at (-0.25, 0.08) ends up at (-0.25, 0.08, 0.45). A
        // disc is 0.02 thick and centred on the face, so half of it stands out and stays visible.
        glm::vec3 at = h.front ? glm::vec3(h.at.x, h.at.y, 0.45f * Front) : glm::vec3(h.at.x, 0.31f, h.at.y);
        Part(root, "Hole" + std::to_string(n++), Mesh::Cylinder(h.r * s, 0.02f * s), hole, at * s,
             h.front ? glm::vec3(90, 0, 0) : glm::vec3(0.f));
    }
}

// The layers are stacked from the bottom up and touch or overlap a little, so no daylight shows
// between them: the lower bun reaches from -0.32 to -0.16, the patty from -0.18 to -0.02, and the
// slice begins there. Move one layer and its neighbours must follow.
void Burger(GameObject& root, const FoodSpec& f) {
    const float s = f.size;
    const float w = s;  // across
    auto bun = Paint("Bun", {0.9f, 0.6f, 0.28f});
    Part(root, "BunBottom", Mesh::Cylinder(0.47f * w, 0.16f * s), bun, {0, -0.24f * s, 0});
    Part(root, "Patty", Mesh::Cylinder(0.5f * w, 0.16f * s), Paint(f.name, f.color * 0.6f),
         {0, -0.1f * s, 0});
    // The slice is turned by 45 degrees, so its corners reach about 0.61 from the middle and hang
    // out over the patty's radius of 0.5.
    Part(root, "Cheese", Mesh::Box(glm::vec3(0.86f * w, 0.04f * s, 0.86f * w)),
         Paint("Slice", {1.f, 0.8f, 0.15f}), {0, 0.0f, 0}, {0, 45, 0});
    Part(root, "Lettuce", Mesh::Cylinder(0.52f * w, 0.05f * s), Paint("Lettuce", {0.35f, 0.8f, 0.25f}),
         {0, 0.04f * s, 0});
    Part(root, "Tomato", Mesh::Cylinder(0.44f * w, 0.06f * s), Paint("Tomato", {0.9f, 0.15f, 0.12f}),
         {0, 0.09f * s, 0});
    // A full ellipsoid whose lower half is buried in the layers; what shows is a dome from 0.12 up
    // to 0.37.
    Part(root, "BunTop", Ellipsoid({0.96f * w, 0.5f * s, 0.96f * w}), bun, {0, 0.12f * s, 0});
    auto seed = Paint("Seed", {1.f, 0.96f, 0.82f});
    const glm::vec2 seeds[] = {{0.f, 0.f}, {-0.22f, 0.12f}, {0.2f, 0.16f}, {0.14f, -0.2f}, {-0.16f, -0.18f}};
    for (int i = 0; i < 5; ++i) {
        glm::vec2 p = seeds[i];
        // Lifts each seed onto the dome: 0.12 is its centre, 0.25 its half height, and the root
        // falls off with distance from the middle. The middle seed gets 0.37, the one at (-0.22,
        // 0.12) about 0.33. The max keeps the root's argument from going below zero for a seed
        // placed too far out.
        float y = 0.12f + 0.25f * std::sqrt(std::max(0.f, 1.f - 4.f * glm::dot(p, p) / 0.85f));
        Part(root, "Seed" + std::to_string(i), Mesh::Box(glm::vec3(0.07f, 0.03f, 0.035f) * s), seed,
             glm::vec3(p.x, y, p.y) * s, {0, 40.f * static_cast<float>(i), 0});
    }
}

void Carrot(GameObject& root, const FoodSpec& f) {
    const float s = f.size;
    // Lying across the belt, the tip to one side and a tuft of leaves at the other.
    Part(root, "Root", Mesh::Cone(0.3f * s, 1.4f * s), Paint(f.name, f.color), {-0.1f * s, 0, 0}, {0, 0, 90});
    auto groove = Paint("Groove", f.color * 0.78f);
    for (int i = 0; i < 3; ++i)
        Part(root, "Ring" + std::to_string(i),
             Mesh::Cylinder((0.25f - 0.06f * static_cast<float>(i)) * s, 0.035f * s), groove,
             {(-0.2f - 0.25f * static_cast<float>(i)) * s, 0, 0}, {0, 0, 90});
    auto leaf = Paint("Leaves", kLeaf);
    // Fans three leaves out at the thick end. The cones point up by default; turns of -105, -80
    // and -55 degrees about z lay them towards +x, away from the tip.
    for (int i = -1; i <= 1; ++i) {
        const float k = static_cast<float>(i);
        Part(root, "Leaf" + std::to_string(i + 1), Mesh::Cone(0.09f * s, 0.55f * s), leaf,
             {0.85f * s, 0.08f * s * k + 0.05f * s, 0.1f * s * k}, {0, 25.f * k, 25.f * k - 80.f});
    }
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

void Toadstool(GameObject& root, const FoodSpec& f) {
    const float s = f.size;
    Part(root, "Stalk", Mesh::Cylinder(0.16f * s, 0.55f * s), Paint("Stalk", {0.92f, 0.9f, 0.8f}),
         {0, -0.22f * s, 0});
    Part(root, "Cap", Ellipsoid(glm::vec3(1.05f, 0.6f, 1.05f) * s), Paint(f.name, f.color), {0, 0.1f * s, 0});
    auto spot = Paint("Spot", kToxic);
    const glm::vec3 spots[] = {{0.f, 0.39f, 0.f}, {-0.3f, 0.28f, 0.2f}, {0.28f, 0.3f, 0.18f}};
    for (int i = 0; i < 3; ++i)
        Part(root, "Spot" + std::to_string(i), Ellipsoid(glm::vec3(0.16f, 0.08f, 0.16f) * s), spot,
             glm::vec3(spots[i].x, spots[i].y, spots[i].z * Front) * s);
    // The cap reaches 0.525 forward, so the badge's centre lies at its surface and the front half
    // of the skull stands out.
    SkullBadge(root, 0.4f * s, {0, 0.08f * s, 0.52f * s * Front});
}

void Bottle(GameObject& root, const FoodSpec& f) {
    const float s = f.size;
    auto glass = Paint(f.name, f.color);
    Part(root, "Flask", Mesh::Cylinder(0.36f * s, 0.7f * s), glass, {0, -0.12f * s, 0});
    // As wide as the flask, 0.72 against a radius of 0.36, and centred on its upper rim, so it
    // rounds the edge off towards the neck.
    Part(root, "Shoulder", Ellipsoid(glm::vec3(0.72f, 0.3f, 0.72f) * s), glass, {0, 0.23f * s, 0});
    Part(root, "Neck", Mesh::Cylinder(0.12f * s, 0.3f * s), glass, {0, 0.42f * s, 0});
    Part(root, "Cork", Mesh::Cylinder(0.14f * s, 0.14f * s), Paint("Cork", {0.3f, 0.15f, 0.35f}),
         {0, 0.6f * s, 0});
    // The label's radius is slightly larger than the flask's, 0.375 against 0.36, so it wraps
    // around the glass and the two surfaces do not coincide and flicker.
    Part(root, "Label", Mesh::Cylinder(0.375f * s, 0.4f * s), Paint("Label", {0.2f, 0.1f, 0.25f}),
         {0, -0.12f * s, 0});
    SkullBadge(root, 0.4f * s, {0, -0.1f * s, 0.38f * s * Front});
    Bubbles(root, s, {0.12f, 0.78f, 0.f});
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

// Any other food: its authored shape and colour.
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

// A special model needs both the name, matched exactly, and the expected poison flag. A poisoned
// "Apple" therefore goes to Plain and gets a skull instead of looking harmless, and a "Toadstool"
// that is not poisoned goes there too and carries none. A new special model for poisoned food has
// to add its own skull.
void BuildFoodLooks(GameObject& root, const FoodSpec& food) {
    if (food.name == "Apple" && !food.poisoned) {
        Apple(root, food);
    } else if (food.name == "Cheese" && !food.poisoned) {
        Cheese(root, food);
    } else if (food.name == "Burger" && !food.poisoned) {
        Burger(root, food);
    } else if (food.name == "Carrot" && !food.poisoned) {
        Carrot(root, food);
    } else if (food.name == "Toadstool" && food.poisoned) {
        Toadstool(root, food);
    } else if (food.name == "Bottle" && food.poisoned) {
        Bottle(root, food);
    } else {
        Plain(root, food);
    }
    // The collision volume is a small core, not the whole look: the mouth catches what passes
    // close to its line, so a big burger is no easier to catch than a carrot.
    root.AddComponent<engine::SphereCollider>(food.colliderRadius);
    // Placed after the choice of model, so that every poisoned food gets the sign, special or
    // plain.
    if (food.poisoned) WarningSign(root, food);
    // The bite: a small, quick splash in the food's colour.
    auto& burst = Group(root, "Burst");
    // The player sits on a child of its own at the food's centre, apart from the visible parts.
    // The food's colour is passed on with full opacity.
    auto& player = burst.AddComponent<engine::FeedbackPlayer>();
    player.Add<engine::ParticleFeedback>(8, glm::vec4(food.color, 1.f), 0.3f);
}

}  // namespace chowline::content
