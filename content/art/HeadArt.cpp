#include "content/art/HeadArt.h"

#include <string>

#include "content/art/Looks.h"
#include "engine/anim/AnimationClip.h"

namespace chowline::content {

namespace {

using engine::AnimChannel;
using Clip = engine::AnimationClip;

// The head's rig, in the local space of the head object (the face looks down -z, towards the
// camera). A channel is animated by one layer only (a layer holds its last state's values, so a
// second layer on the same channel would pin it), except that the end face, whose weight is 0 or 1,
// takes the jaw, eyes, cheeks and mouth corners over at the end of a level.
//   Body/Torso, Body/Neck          neck layer (fatter torso, taller neck)
//   Body/Top                       neck layer (lifted on the grown neck)
//   Body/Top/Face                  disgust (shake), end face (bob, tilt), neck layer (scale)
//   .../Face/UpperLip, .../LowerLip end face (a wider mouth)
//   .../Face/Jaw                   mouth layer (chewing, a bite), end face (grin)
//   .../Face/Jaw/Chin              neck layer (a fuller chin)
//   .../Face/Full*                 neck layer (the cheeks fill out: pads that carry the cheeks)
//   .../Face/Full*/Cheek*          cheeks layer
//   .../Face/Eye*, .../Face/Brow*  face layer (frown, joy), end face (eyes)
//   .../Face/Corner*               face layer, end face (the grin)
//   .../Face/Jaw/Tongue, .../Face/Sick*  disgust
namespace rig {
constexpr const char* Torso = "Body/Torso";
constexpr const char* Neck = "Body/Neck";
constexpr const char* Top = "Body/Top";
constexpr const char* Face = "Body/Top/Face";
constexpr const char* Jaw = "Body/Top/Face/Jaw";
constexpr const char* Tongue = "Body/Top/Face/Jaw/Tongue";
constexpr const char* Eyes[2] = {"Body/Top/Face/EyeL", "Body/Top/Face/EyeR"};
constexpr const char* Brows[2] = {"Body/Top/Face/BrowL", "Body/Top/Face/BrowR"};
constexpr const char* Fulls[2] = {"Body/Top/Face/FullL", "Body/Top/Face/FullR"};
constexpr const char* Cheeks[2] = {"Body/Top/Face/FullL/CheekL", "Body/Top/Face/FullR/CheekR"};
constexpr const char* Chin = "Body/Top/Face/Jaw/Chin";
constexpr const char* SickDrops[2] = {"Body/Top/Face/SickL", "Body/Top/Face/SickR"};
constexpr const char* UpperLip = "Body/Top/Face/UpperLip";
constexpr const char* LowerLip = "Body/Top/Face/Jaw/LowerLip";
constexpr const char* Corners[2] = {"Body/Top/Face/CornerL", "Body/Top/Face/CornerR"};

// Rest pose values the clips start from and return to.
constexpr float NeckHeight = 0.45f;
constexpr float NeckBottom = -0.98f;
constexpr float NeckRestY = NeckBottom + 0.5f * NeckHeight;
constexpr float BrowY = 0.48f;
constexpr float TongueZ = -0.26f;
constexpr float CornerY = -0.14f;
constexpr float FaceTilt = 20.f;
constexpr float SickY = 0.34f;

// The well-fed pose: the neck this many times as tall (and thicker), its foot staying in the torso
// and the head riding on its top, lifted by (NeckGrowth - 1) * NeckHeight; the weight shows mostly
// in the face, which widens, with cheeks that fill out and a fuller chin.
constexpr float NeckGrowth = 1.6f;
constexpr float Lift = (NeckGrowth - 1.f) * NeckHeight;
constexpr glm::vec3 CheekRest{0.37f, -0.04f, -0.44f};
}  // namespace rig

const glm::vec3 kSkin{0.98f, 0.78f, 0.60f};
const glm::vec3 kCheek{0.98f, 0.52f, 0.50f};
const glm::vec3 kLip{0.80f, 0.22f, 0.28f};
const glm::vec3 kHair{0.36f, 0.2f, 0.1f};
const glm::vec3 kShirt{0.2f, 0.45f, 0.9f};

// Jaw angles: negative opens (the chin swings down and back).
std::shared_ptr<const Clip> ClosingMouth() {
    auto c = std::make_shared<Clip>("ClosingMouth", 0.35f, false);
    c->AddCurve(rig::Jaw, AnimChannel::EulerX, {{0.f, -12.f}, {0.07f, -30.f}, {0.22f, -2.f}, {0.35f, 0.f}});
    return c;
}
std::shared_ptr<const Clip> Chewing() {
    auto c = std::make_shared<Clip>("Chewing", 0.3f, true);
    c->AddCurve(rig::Jaw, AnimChannel::EulerX, {{0.f, 0.f}, {0.15f, -24.f}, {0.3f, 0.f}});
    return c;
}
std::shared_ptr<const Clip> StuffingCheeks() {
    auto c = std::make_shared<Clip>("StuffingCheeks", 0.6f, false);
    for (const char* cheek : rig::Cheeks) {
        c->AddCurve(cheek, AnimChannel::ScaleX, {{0.f, 1.f}, {0.12f, 1.8f}, {0.35f, 1.6f}, {0.6f, 1.f}});
        c->AddCurve(cheek, AnimChannel::ScaleY, {{0.f, 1.f}, {0.12f, 1.5f}, {0.35f, 1.4f}, {0.6f, 1.f}});
        c->AddCurve(cheek, AnimChannel::ScaleZ, {{0.f, 1.f}, {0.12f, 1.6f}, {0.35f, 1.5f}, {0.6f, 1.f}});
    }
    return c;
}
std::shared_ptr<const Clip> Disgust() {
    // A shudder with the tongue pushed out ("bleh") and green drops of sick sweat on the temples.
    auto c = std::make_shared<Clip>("Disgust", 0.8f, false);
    for (const char* drop : rig::SickDrops) {
        for (auto ch : {AnimChannel::ScaleX, AnimChannel::ScaleY, AnimChannel::ScaleZ})
            c->AddCurve(drop, ch, {{0.f, 0.f}, {0.1f, 1.f}, {0.6f, 1.f}, {0.8f, 0.f}});
        c->AddCurve(drop, AnimChannel::PositionY, {{0.f, rig::SickY}, {0.8f, rig::SickY - 0.2f}});
    }
    c->AddCurve(rig::Face, AnimChannel::EulerY,
                {{0.f, 0.f}, {0.1f, 16.f}, {0.25f, -16.f}, {0.4f, 11.f}, {0.55f, -6.f}, {0.7f, 0.f}});
    c->AddCurve(rig::Tongue, AnimChannel::PositionZ,
                {{0.f, rig::TongueZ},
                 {0.12f, rig::TongueZ - 0.3f},
                 {0.6f, rig::TongueZ - 0.3f},
                 {0.8f, rig::TongueZ}});
    c->AddCurve(rig::Tongue, AnimChannel::EulerX, {{0.f, 0.f}, {0.12f, -30.f}, {0.6f, -30.f}, {0.8f, 0.f}});
    return c;
}
std::shared_ptr<const Clip> Frown() {
    auto c = std::make_shared<Clip>("Frown", 0.8f, false);
    const float angle[2] = {-25.f, 25.f};  // inner ends down
    for (int i = 0; i < 2; ++i) {
        c->AddCurve(rig::Brows[i], AnimChannel::EulerZ,
                    {{0.f, 0.f}, {0.12f, angle[i]}, {0.65f, angle[i]}, {0.8f, 0.f}});
        c->AddCurve(rig::Brows[i], AnimChannel::PositionY,
                    {{0.f, rig::BrowY},
                     {0.12f, rig::BrowY - 0.05f},
                     {0.65f, rig::BrowY - 0.05f},
                     {0.8f, rig::BrowY}});
        c->AddCurve(rig::Eyes[i], AnimChannel::ScaleY,
                    {{0.f, 1.f}, {0.12f, 0.75f}, {0.65f, 0.75f}, {0.8f, 1.f}});
        c->AddCurve(rig::Corners[i], AnimChannel::PositionY,
                    {{0.f, rig::CornerY},
                     {0.12f, rig::CornerY - 0.05f},
                     {0.65f, rig::CornerY - 0.05f},
                     {0.8f, rig::CornerY}});
    }
    return c;
}
std::shared_ptr<const Clip> Joy() {
    auto c = std::make_shared<Clip>("Joy", 0.6f, false);
    for (int i = 0; i < 2; ++i) {
        c->AddCurve(rig::Eyes[i], AnimChannel::ScaleY,
                    {{0.f, 1.f}, {0.08f, 0.4f}, {0.45f, 0.4f}, {0.6f, 1.f}});
        c->AddCurve(rig::Brows[i], AnimChannel::PositionY,
                    {{0.f, rig::BrowY},
                     {0.08f, rig::BrowY + 0.08f},
                     {0.45f, rig::BrowY + 0.08f},
                     {0.6f, rig::BrowY}});
        c->AddCurve(rig::Corners[i], AnimChannel::PositionY,
                    {{0.f, rig::CornerY},
                     {0.08f, rig::CornerY + 0.04f},
                     {0.45f, rig::CornerY + 0.04f},
                     {0.6f, rig::CornerY}});
    }
    return c;
}
std::shared_ptr<const Clip> HappyFace() {
    // A bobbing, wide grin with both rows of teeth showing, turned to the camera: cheeks up, mouth
    // corners up, lips stretched.
    auto c = std::make_shared<Clip>("HappyFace", 1.f, true);
    c->AddCurve(rig::Face, AnimChannel::PositionY, {{0.f, 0.f}, {0.5f, 0.08f}, {1.f, 0.f}});
    c->AddCurve(rig::Face, AnimChannel::EulerX, {{0.f, 6.f}});
    c->AddCurve(rig::Face, AnimChannel::EulerZ, {{0.f, -4.f}, {0.5f, 4.f}, {1.f, -4.f}});
    c->AddCurve(rig::Jaw, AnimChannel::EulerX, {{0.f, -12.f}, {0.5f, -17.f}, {1.f, -12.f}});
    for (const char* lip : {rig::UpperLip, rig::LowerLip})
        c->AddCurve(lip, AnimChannel::ScaleX, {{0.f, 1.2f}});
    for (int i = 0; i < 2; ++i) {
        c->AddCurve(rig::Corners[i], AnimChannel::PositionY, {{0.f, rig::CornerY + 0.05f}});
        c->AddCurve(rig::Corners[i], AnimChannel::PositionX, {{0.f, (i == 0 ? -1.f : 1.f) * 0.29f}});
        c->AddCurve(rig::Cheeks[i], AnimChannel::PositionY, {{0.f, 0.05f}});
        c->AddCurve(rig::Eyes[i], AnimChannel::ScaleY, {{0.f, 1.f}});
    }
    return c;
}
std::shared_ptr<const Clip> GrownNeck() {
    // A pose, the head as it looks well fed: a wider, rounder face with full cheeks and a fuller
    // chin, on a thicker and somewhat taller neck, over a fuller torso. The layer weight (the share
    // of the target weight eaten, at most 0.8) blends it in.
    auto c = std::make_shared<Clip>("GrownNeck", 1.f, true);
    c->AddCurve(rig::Neck, AnimChannel::ScaleY, {{0.f, rig::NeckGrowth}});
    c->AddCurve(rig::Neck, AnimChannel::ScaleX, {{0.f, 1.9f}});
    c->AddCurve(rig::Neck, AnimChannel::ScaleZ, {{0.f, 1.9f}});
    c->AddCurve(rig::Neck, AnimChannel::PositionY, {{0.f, rig::NeckRestY + 0.5f * rig::Lift}});
    c->AddCurve(rig::Top, AnimChannel::PositionY, {{0.f, rig::Lift}});
    c->AddCurve(rig::Face, AnimChannel::ScaleX, {{0.f, 1.4f}});
    c->AddCurve(rig::Face, AnimChannel::ScaleY, {{0.f, 1.12f}});
    c->AddCurve(rig::Face, AnimChannel::ScaleZ, {{0.f, 1.25f}});
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.f : 1.f;
        for (auto ch : {AnimChannel::ScaleX, AnimChannel::ScaleY, AnimChannel::ScaleZ})
            c->AddCurve(rig::Fulls[i], ch, {{0.f, 1.9f}});
        // Out and a little down, so the full cheeks round the jaw line.
        c->AddCurve(rig::Fulls[i], AnimChannel::PositionX, {{0.f, side * (rig::CheekRest.x + 0.08f)}});
        c->AddCurve(rig::Fulls[i], AnimChannel::PositionY, {{0.f, rig::CheekRest.y - 0.1f}});
    }
    c->AddCurve(rig::Chin, AnimChannel::ScaleX, {{0.f, 1.45f}});
    c->AddCurve(rig::Chin, AnimChannel::ScaleY, {{0.f, 1.6f}});
    c->AddCurve(rig::Chin, AnimChannel::ScaleZ, {{0.f, 1.2f}});
    c->AddCurve(rig::Torso, AnimChannel::ScaleX, {{0.f, 1.45f}});
    c->AddCurve(rig::Torso, AnimChannel::ScaleZ, {{0.f, 1.45f}});
    return c;
}

void BuildFace(engine::GameObject& face, HeadParts& parts) {
    using engine::Mesh;
    auto skin = Paint("Skin", kSkin);
    auto white = Paint("White", {1, 1, 1});
    auto dark = Paint("Dark", {0.1f, 0.08f, 0.12f});
    auto hair = Paint("Hair", kHair);
    auto lip = Paint("Lip", kLip);

    Part(face, "Skull", Mesh::Sphere(0.62f), skin, {0, 0.1f, 0});
    // Hair: a cap over the crown and the back, its front edge lifted off the forehead.
    Part(face, "Hair", Ellipsoid({1.32f, 0.8f, 1.32f}), hair, {0, 0.56f, 0.1f}, {28, 0, 0});
    for (int s = -1; s <= 1; s += 2) {
        const std::string side = s < 0 ? "L" : "R";
        const float x = static_cast<float>(s);
        Part(face, "Ear" + side, Ellipsoid({0.12f, 0.26f, 0.18f}), skin, {0.62f * x, 0.08f, 0.02f});
        auto& eye =
            Part(face, "Eye" + side, Ellipsoid({0.3f, 0.34f, 0.2f}), white, {0.21f * x, 0.28f, -0.52f});
        // The pupils look up, towards the food coming down the belt.
        auto& pupil = Part(eye, "Pupil", Mesh::Sphere(0.075f), dark, {0.01f * x, 0.04f, -0.08f});
        Part(pupil, "Glint", Mesh::Box(glm::vec3(0.04f)), white, {0.03f, 0.035f, -0.055f});
        Part(face, "Brow" + side, Mesh::Box({0.25f, 0.055f, 0.08f}), dark, {0.22f * x, rig::BrowY, -0.54f});
        // The pad carries the rosy cheek: the neck layer fills the pad out, the cheeks layer
        // puffs the cheek itself.
        engine::GameObject& full =
            Group(face, "Full" + side, {rig::CheekRest.x * x, rig::CheekRest.y, rig::CheekRest.z});
        Part(full, "FullSkin", Ellipsoid({0.36f, 0.3f, 0.26f}), skin, {0.03f * x, -0.02f, 0.05f});
        Part(full, "Cheek" + side, Ellipsoid({0.3f, 0.24f, 0.22f}), Paint("Cheek", kCheek), {0, 0, 0});
    }
    // Hidden (scaled to nothing) until disgust shows them.
    for (int s = -1; s <= 1; s += 2)
        Part(face, s < 0 ? "SickL" : "SickR", Mesh::Cone(0.055f, 0.17f), Paint("Sick", {0.45f, 0.9f, 0.2f}),
             {0.47f * static_cast<float>(s), rig::SickY, -0.36f})
            .transform()
            .SetLocalScale(glm::vec3(0.f));
    Part(face, "Nose", Ellipsoid({0.18f, 0.16f, 0.16f}), Paint("Nose", {0.96f, 0.66f, 0.52f}),
         {0, 0.13f, -0.63f});

    // The mouth: a dark inside behind the lips that shows when the jaw drops.
    Part(face, "MouthInside", Ellipsoid({0.44f, 0.3f, 0.24f}), Paint("MouthInside", {0.35f, 0.05f, 0.08f}),
         {0, -0.23f, -0.48f});
    Part(face, "UpperLip", Ellipsoid({0.5f, 0.1f, 0.16f}), lip, {0, -0.12f, -0.56f});
    for (int s = -1; s <= 1; s += 2)
        Part(face, s < 0 ? "CornerL" : "CornerR", Mesh::Sphere(0.05f), lip,
             {0.24f * static_cast<float>(s), rig::CornerY, -0.52f});
    Part(face, "UpperTeeth", Mesh::Box({0.3f, 0.07f, 0.05f}), white, {0, -0.17f, -0.58f});
    engine::GameObject& jaw = Group(face, "Jaw", {0, -0.12f, -0.16f});
    Part(jaw, "Chin", Ellipsoid({0.6f, 0.3f, 0.5f}), skin, {0, -0.2f, -0.17f});
    Part(jaw, "Tongue", Ellipsoid({0.26f, 0.1f, 0.3f}), Paint("Tongue", {0.95f, 0.42f, 0.5f}),
         {0, -0.09f, rig::TongueZ});
    parts.lowerTeeth = &Part(jaw, "LowerTeeth", Mesh::Box({0.28f, 0.06f, 0.05f}), white, {0, -0.05f, -0.42f});
    Part(jaw, "LowerLip", Ellipsoid({0.46f, 0.11f, 0.16f}), lip, {0, -0.1f, -0.41f});
    parts.lips = &Group(face, "Lips", {0, -0.16f, -0.62f});
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MakeHeadController() {
    using engine::AnimatorLayer;
    std::vector<AnimatorLayer> layers(6);
    layers[0] = {"Mouth", 1.f, "", {{"ClosingMouth", ClosingMouth(), 1.f}, {"Chewing", Chewing(), 1.f}}, {}};
    layers[1] = {"Cheeks", 1.f, "", {{"StuffingCheeks", StuffingCheeks(), 1.f}}, {}};
    layers[2] = {"Disgust", 1.f, "", {{"Disgust", Disgust(), 1.f}}, {}};
    layers[3] = {"Face", 1.f, "", {{"Frown", Frown(), 1.f}, {"Joy", Joy(), 1.f}}, {}};
    layers[4] = {"EndFace", 0.f, "", {{"HappyFace", HappyFace(), 1.f}}, {}};
    layers[5] = {"Neck", 0.f, "GrownNeck", {{"GrownNeck", GrownNeck(), 1.f}}, {}};
    return std::make_shared<const engine::AnimatorController>(
        "Head", std::move(layers), std::vector<engine::AnimatorParameter>{{"IsMultiplierState", false}});
}

HeadParts BuildHeadLooks(engine::GameObject& head, glm::vec3 mouthCenter) {
    using engine::Mesh;
    auto shirt = Paint("Shirt", kShirt);
    engine::GameObject& body = Group(head, "Body");
    // Shoulders as one rounded torso, the collar and the neck's foot sunk into it.
    Part(body, "Torso", Ellipsoid({2.f, 1.1f, 1.2f}), shirt, {0, -1.45f, 0.05f});
    Part(body, "Collar", Mesh::Cylinder(0.34f, 0.14f), Paint("Collar", {0.95f, 0.95f, 0.98f}),
         {0, -0.93f, 0});
    Part(body, "Neck", Mesh::Cylinder(0.22f, rig::NeckHeight), Paint("Skin", kSkin), {0, rig::NeckRestY, 0});
    engine::GameObject& top = Group(body, "Top");
    HeadParts parts;
    // The face tilts up, looking up the belt for the next bite and turned to the camera above.
    BuildFace(Group(top, "Face", {0, 0, 0}, {rig::FaceTilt, 0, 0}), parts);
    // The mouth trigger sits in front of the face where falling food arrives; it stays put while
    // the neck grows, so catching does not change with the weight.
    parts.mouth = &Group(head, "Mouth", mouthCenter);
    return parts;
}

}  // namespace chowline::content
