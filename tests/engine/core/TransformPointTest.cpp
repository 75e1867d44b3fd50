// Points through a chain of rotated, non-uniformly scaled parents: the level-by-level mapping must
// agree with the local-to-world matrix, and the inverse must bring every point back. The world
// rotation and scale a transform keeps, and the short cut of levels that only move, must give what
// a fresh walk of the local values gives, after any change anywhere above.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

// Compares by component with an absolute tolerance, so a failure shows which axis is off.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Two expectations work together here: the matrix gives an independent forward result, and the
// round trip then checks the inverse against the forward mapping.
TEST(TransformPoint, AgreesWithTheMatrixAndRoundTripsThroughParents) {
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    auto& scene = engine.scene();
    auto& root = scene.CreateObject("root").transform();
    auto& mid = scene.CreateObject("mid", &root).transform();
    auto& leaf = scene.CreateObject("leaf", &mid).transform();
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalEulerAngles({10, 200, 30});
    // A different scale on each axis above rotated children produces shear, which a single
    // position, rotation and scale cannot express. The inverse therefore has to undo the levels
    // one by one.
    root.SetLocalScale({2, 1, 0.5f});
    mid.SetLocalPosition({-4, 0.5f, 7});
    mid.SetLocalEulerAngles({0, 180, 0});
    mid.SetLocalScale({1, 3, 1});
    leaf.SetLocalPosition({0.25f, -1, 2});
    leaf.SetLocalEulerAngles({45, 0, 90});
    leaf.SetLocalScale({0.5f, 0.5f, 2});

    // The origin tests the translations alone, since scale and rotation leave it in place; the
    // other points bring in all three.
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(1, -2, 3), glm::vec3(-10, 5, 0.1f)}) {
        glm::vec3 byMatrix = glm::vec3(leaf.localToWorldMatrix() * glm::vec4(p, 1));
        ExpectNear(leaf.TransformPoint(p), byMatrix, 1e-4f);
        ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint(p)), p, 1e-4f);
    }
    // GLM matrices are stored by column, so column 3 is the translation, which is where the leaf's
    // origin lands.
    ExpectNear(leaf.position(), glm::vec3(leaf.localToWorldMatrix()[3]), 1e-4f);
    // This takes a world position, so the local one must be found by mapping back through both
    // parents.
    leaf.SetPosition({5, 6, 7});
    ExpectNear(leaf.position(), {5, 6, 7}, 1e-4f);
}

// The world values walked afresh from the local ones, with the full mapping at every level.
glm::quat WalkedRotation(const engine::Transform& t) {
    // Multiplies from the root down, the parent's rotation on the left. The grouping matters as
    // well as the order, because the test compares the floats exactly.
    return t.parent() ? WalkedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
// The product is taken per axis and ignores rotation, so under turned, unevenly scaled parents it
// is not the full shape of the matrix.
glm::vec3 WalkedScale(const engine::Transform& t) {
    return t.parent() ? WalkedScale(*t.parent()) * t.localScale() : t.localScale();
}
// Goes from the transform up to the root, and at each level scales, then rotates, then moves. For
// `below`, which only moves by (0, 0.75, 0), the first step takes (1, -2, 3) to (1, -1.25, 3).
glm::vec3 WalkedPoint(const engine::Transform& t, glm::vec3 p) {
    for (const engine::Transform* l = &t; l; l = l->parent())
        p = l->localPosition() + l->localRotation() * (l->localScale() * p);
    return p;
}

// The changes build on one another: each starts from the hierarchy the previous one left, so
// moving or removing an entry changes what the later ones test.
TEST(TransformPoint, KeptWorldValuesFollowEveryChangeAboveThem) {
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    auto& scene = engine.scene();
    auto& root = scene.CreateObject("root").transform();
    // Sits between a rotated root and a rotated, scaled middle, so a short cut taken here must
    // still leave the levels on both sides fully applied.
    auto& group = scene.CreateObject("group", &root).transform();  // only moves
    auto& mid = scene.CreateObject("mid", &group).transform();
    auto& leaf = scene.CreateObject("leaf", &mid).transform();
    auto& below = scene.CreateObject("below", &leaf).transform();  // only moves
    // Starts outside the chain, with its own turn and scale, so that moving the middle under it
    // changes everything the middle inherits.
    auto& other = scene.CreateObject("other").transform();
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalEulerAngles({10, 200, 30});
    group.SetLocalPosition({0.5f, 0, -2});
    mid.SetLocalEulerAngles({0, 180, 0});
    mid.SetLocalScale({1, 3, 1});
    leaf.SetLocalPosition({0.25f, -1, 2});
    below.SetLocalPosition({0, 0.75f, 0});
    other.SetLocalEulerAngles({0, 0, 90});
    other.SetLocalScale({2, 2, 2});

    struct Change {
        std::string what;
        std::function<void()> apply;
    } changes[] = {
        {"nothing", [] {}},
        {"the root's local rotation",
         [&] { root.SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0))); }},
        {"the root's Euler angles",
         [&] {
             root.SetLocalEulerAngles({-20, 5, 0});
         }},
        {"a group's scale",
         [&] {
             // The group stops being a level that only moves, so a short cut chosen earlier must
             // be dropped for everything below it.
             group.SetLocalScale({1, 0.5f, 2});
         }},
        {"the group's scale back to one",
         [&] {
             // Now it only moves again, and values kept while it was scaled must not linger.
             group.SetLocalScale({1, 1, 1});
         }},
        {"the group turned",
         [&] {
             group.SetLocalEulerAngles({0, 45, 0});
         }},
        {"the group's turn undone", [&] { group.SetLocalRotation(glm::quat(1, 0, 0, 0)); }},
        {"the middle's world rotation", [&] { mid.SetRotation(glm::angleAxis(1.f, glm::vec3(1, 0, 0))); }},
        {"the middle's world Euler angles",
         [&] {
             // A world setter has to divide out the parents' rotation to get the local one, and
             // the transforms below must still notice the change.
             mid.SetEulerAngles({0, 90, 10});
         }},
        {"the leaf's own rotation",
         [&] {
             leaf.SetLocalEulerAngles({45, 0, 90});
         }},
        {"the middle re-parented, keeping its world values", [&] { mid.SetParent(&other, true); }},
        {"the middle re-parented, keeping its local values", [&] { mid.SetParent(&group, false); }},
        {"the leaf moved to the root", [&] { leaf.SetParent(nullptr, true); }},
        {"the leaf under the middle again", [&] { leaf.SetParent(&mid, false); }},
        {"the leaf's place among its siblings", [&] { leaf.SetAsFirstSibling(); }},
        {"a new object above",
         [&] {
             auto& inserted = scene.CreateObject("inserted", &root).transform();
             inserted.SetLocalScale({0.5f, 0.5f, 0.5f});
             // Keeping local values lets the new parent's scale through, so the world scale of the
             // group and of everything under it is halved. None of their own local values change,
             // which makes this a change seen only from above.
             group.SetParent(&inserted, false);
         }},
    };
    // The components differ in size and sign, so swapped axes or a lost sign would show.
    const glm::vec3 point(1, -2, 3);
    // Each change is checked on all five transforms, including those it should leave alone, such
    // as the root when the leaf is moved.
    for (const Change& c : changes) {
        // Read everything first, so each transform keeps its values before the change.
        for (engine::Transform* t : {&root, &group, &mid, &leaf, &below}) {
            (void)t->rotation();
            (void)t->lossyScale();
        }
        // Nothing is read between the change and the checks, so the first read afterwards is the
        // one that must notice outdated values.
        c.apply();
        for (engine::Transform* t : {&root, &group, &mid, &leaf, &below}) {
            const std::string where = c.what + ", " + t->gameObject().name();
            // Exact equality, with no tolerance: the kept value has to come from the same
            // multiplications in the same order as the fresh walk.
            EXPECT_EQ(t->rotation(), WalkedRotation(*t)) << where;
            EXPECT_EQ(t->lossyScale(), WalkedScale(*t)) << where;
            // Equal, as floats compare: the short cut may differ only in the sign of a zero.
            EXPECT_EQ(t->TransformPoint(point), WalkedPoint(*t, point)) << where;
            // A transform's own rotation and scale do not move its origin, so its local position
            // is mapped through the parent only.
            EXPECT_EQ(t->position(),
                      t->parent() ? WalkedPoint(*t->parent(), t->localPosition()) : t->localPosition())
                << where;
            // The inverse takes a different path through the arithmetic and cannot be expected to
            // match to the last bit, so this check has a tolerance.
            ExpectNear(t->InverseTransformPoint(t->TransformPoint(point)), point, 1e-4f);
        }
    }
}

}  // namespace
