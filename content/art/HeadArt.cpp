#include "content/art/HeadArt.h"

#include "content/art/Looks.h"
#include "engine/anim/AnimationClip.h"

namespace chowline::content {

namespace {

using engine::AnimChannel;
using Clip = engine::AnimationClip;

const glm::vec3 kSkin{0.98f, 0.78f, 0.60f};
const glm::vec3 kCheek{0.98f, 0.55f, 0.50f};
const glm::vec3 kLip{0.80f, 0.22f, 0.28f};

std::shared_ptr<const Clip> ClosingMouth() {
    auto c = std::make_shared<Clip>("ClosingMouth", 0.35f, false);
    c->AddCurve("Body/Top/Jaw", AnimChannel::EulerX, {{0.f, 28.f}, {0.2f, 2.f}, {0.35f, 0.f}});
    return c;
}
std::shared_ptr<const Clip> Chewing() {
    auto c = std::make_shared<Clip>("Chewing", 0.3f, true);
    c->AddCurve("Body/Top/Jaw", AnimChannel::EulerX, {{0.f, 0.f}, {0.15f, 22.f}, {0.3f, 0.f}});
    return c;
}
std::shared_ptr<const Clip> StuffingCheeks() {
    auto c = std::make_shared<Clip>("StuffingCheeks", 0.5f, false);
    for (const char* side : {"Body/Top/CheekL", "Body/Top/CheekR"})
        for (auto ch : {AnimChannel::ScaleX, AnimChannel::ScaleY, AnimChannel::ScaleZ})
            c->AddCurve(side, ch, {{0.f, 1.f}, {0.15f, 1.45f}, {0.5f, 1.f}});
    return c;
}
std::shared_ptr<const Clip> Disgust() {
    auto c = std::make_shared<Clip>("Disgust", 0.6f, false);
    c->AddCurve("Body/Top", AnimChannel::EulerY,
                {{0.f, 0.f}, {0.1f, 18.f}, {0.25f, -18.f}, {0.4f, 12.f}, {0.6f, 0.f}});
    c->AddCurve("Body/Top/Skull", AnimChannel::ScaleY, {{0.f, 1.f}, {0.15f, 0.92f}, {0.6f, 1.f}});
    return c;
}
std::shared_ptr<const Clip> Frown() {
    auto c = std::make_shared<Clip>("Frown", 0.8f, false);
    c->AddCurve("Body/Top/BrowL", AnimChannel::EulerZ, {{0.f, 0.f}, {0.15f, -25.f}, {0.65f, -25.f}, {0.8f, 0.f}});
    c->AddCurve("Body/Top/BrowR", AnimChannel::EulerZ, {{0.f, 0.f}, {0.15f, 25.f}, {0.65f, 25.f}, {0.8f, 0.f}});
    return c;
}
std::shared_ptr<const Clip> Joy() {
    auto c = std::make_shared<Clip>("Joy", 0.6f, false);
    for (const char* eye : {"Body/Top/EyeL", "Body/Top/EyeR"})
        c->AddCurve(eye, AnimChannel::ScaleY, {{0.f, 1.f}, {0.1f, 0.45f}, {0.45f, 0.45f}, {0.6f, 1.f}});
    c->AddCurve("Body/Top/BrowL", AnimChannel::PositionY, {{0.f, 0.42f}, {0.1f, 0.5f}, {0.6f, 0.42f}});
    c->AddCurve("Body/Top/BrowR", AnimChannel::PositionY, {{0.f, 0.42f}, {0.1f, 0.5f}, {0.6f, 0.42f}});
    return c;
}
std::shared_ptr<const Clip> HappyFace() {
    auto c = std::make_shared<Clip>("HappyFace", 1.f, true);
    c->AddCurve("Body/Top", AnimChannel::PositionY, {{0.f, 0.f}, {0.5f, 0.08f}, {1.f, 0.f}});
    c->AddCurve("Body/Top/Jaw", AnimChannel::EulerX, {{0.f, 12.f}, {0.5f, 16.f}, {1.f, 12.f}});
    for (const char* eye : {"Body/Top/EyeL", "Body/Top/EyeR"})
        c->AddCurve(eye, AnimChannel::ScaleY, {{0.f, 0.5f}, {1.f, 0.5f}});
    return c;
}
std::shared_ptr<const Clip> GrownNeck() {
    // A pose: the neck three times as tall and the head lifted on it; the layer weight blends it in.
    auto c = std::make_shared<Clip>("GrownNeck", 1.f, true);
    c->AddCurve("Body/Neck", AnimChannel::ScaleY, {{0.f, 3.2f}});
    c->AddCurve("Body/Neck", AnimChannel::PositionY, {{0.f, -0.15f}});
    c->AddCurve("Body/Top", AnimChannel::PositionY, {{0.f, 0.9f}});
    c->AddCurve("Body/Top/Skull", AnimChannel::ScaleX, {{0.f, 1.25f}});
    c->AddCurve("Body/Top/Skull", AnimChannel::ScaleZ, {{0.f, 1.25f}});
    return c;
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

HeadParts BuildHeadLooks(engine::GameObject& head, float mouthRadius) {
    using engine::Mesh;
    auto skin = Paint("Skin", kSkin);
    auto white = Paint("White", {1, 1, 1});
    auto dark = Paint("Dark", {0.12f, 0.1f, 0.12f});
    engine::GameObject& body = Group(head, "Body");
    Part(body, "Shoulders", Mesh::Box({1.9f, 0.5f, 0.9f}), Paint("Shirt", {0.2f, 0.45f, 0.9f}), {0, -1.25f, 0});
    Part(body, "Neck", Mesh::Cylinder(0.22f, 0.5f), skin, {0, -0.85f, 0});
    engine::GameObject& top = Group(body, "Top");
    Part(top, "Skull", Mesh::Sphere(0.62f), skin, {0, 0.1f, 0});
    for (int s = -1; s <= 1; s += 2) {
        const char* side = s < 0 ? "L" : "R";
        auto& eye = Part(top, std::string("Eye") + side, Mesh::Sphere(0.13f), white, {0.22f * s, 0.25f, -0.52f});
        Part(eye, "Pupil", Mesh::Sphere(0.06f), dark, {0, 0, -0.1f});
        Part(top, std::string("Brow") + side, Mesh::Box({0.24f, 0.05f, 0.05f}), dark, {0.22f * s, 0.42f, -0.55f});
        Part(top, std::string("Cheek") + side, Mesh::Sphere(0.16f), Paint("Cheek", kCheek), {0.38f * s, -0.08f, -0.42f});
    }
    Part(top, "UpperLip", Mesh::Box({0.42f, 0.07f, 0.1f}), Paint("Lip", kLip), {0, -0.16f, -0.56f});
    Part(top, "UpperTeeth", Mesh::Box({0.3f, 0.06f, 0.05f}), white, {0, -0.21f, -0.56f});
    engine::GameObject& jaw = Group(top, "Jaw", {0, -0.2f, -0.2f});
    Part(jaw, "Chin", Mesh::Box({0.5f, 0.16f, 0.5f}), skin, {0, -0.12f, -0.12f});
    auto& lowerTeeth = Part(jaw, "LowerTeeth", Mesh::Box({0.28f, 0.05f, 0.05f}), white, {0, -0.02f, -0.36f});
    Part(jaw, "LowerLip", Mesh::Box({0.42f, 0.06f, 0.1f}), Paint("Lip", kLip), {0, -0.08f, -0.38f});
    // The mouth trigger sits in front of the face where falling food arrives.
    engine::GameObject& mouth = Group(head, "Mouth", {0, 0.2f, -0.6f});
    (void)mouthRadius;
    return {&mouth, &lowerTeeth};
}

}  // namespace chowline::content
