#pragma once
// The built-in mesh shapes a renderer draws. Every shape is centred on its object's origin and
// `size` is the full extent of its local bounding box:
//   Box       edge lengths x, y, z
//   Sphere    diameters along x, y, z (unequal ones give an ellipsoid)
//   Cylinder  diameter along x and z, height along y
//   Cone      base diameter along x and z, height along y, the tip at +y
//   Plane     width along x, depth along z; flat in y, facing +y (y is ignored)
#include <glm/glm.hpp>

namespace engine {

enum class MeshKind { Box, Sphere, Cylinder, Cone, Plane };

struct Mesh {
    MeshKind kind = MeshKind::Box;
    glm::vec3 size{1.f};

    static Mesh Box(const glm::vec3& size) { return {MeshKind::Box, size}; }
    static Mesh Sphere(float radius) { return {MeshKind::Sphere, glm::vec3(2.f * radius)}; }
    static Mesh Cylinder(float radius, float height) {
        return {MeshKind::Cylinder, glm::vec3(2.f * radius, height, 2.f * radius)};
    }
    static Mesh Cone(float radius, float height) {
        return {MeshKind::Cone, glm::vec3(2.f * radius, height, 2.f * radius)};
    }
    static Mesh Plane(float width, float depth) { return {MeshKind::Plane, glm::vec3(width, 0.f, depth)}; }
    bool operator==(const Mesh&) const = default;
};

}  // namespace engine
