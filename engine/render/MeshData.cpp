/*
 * Generates the unit shapes in code. BuildMesh picks a shape function, which fills a local Builder
 * with vertices, joins them by index into triangles and finally moves the mesh out with Take.
 * Vertices must be added before the triangles that use them, since winding is worked out from
 * their stored positions and normals. Positions are repeated wherever normals or texture
 * coordinates differ, as at box edges, cap rims and the seam of round shapes.
 */
#include "engine/render/MeshData.h"

#include <algorithm>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

class Builder {
public:
    // Returns the new vertex's index; the shape functions rely on these running consecutively from
    // 0. Indices are 16 bits wide, so a mesh must stay within 65,536 vertices.
    std::uint16_t Add(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
        _mesh.vertices.push_back(MeshVertex{position, glm::normalize(normal), uv});
        return static_cast<std::uint16_t>(_mesh.vertices.size() - 1);
    }
    // Adds the triangle, ordered so that it winds counter-clockwise about its vertices' normals.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& v = _mesh.vertices;
        glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        glm::vec3 normal = v[a].normal + v[b].normal + v[c].normal;
        // A face pointing against the summed normals is turned over by swapping two corners, so
        // callers may pass either order.
        if (glm::dot(face, normal) < 0.f) std::swap(b, c);
        _mesh.indices.insert(_mesh.indices.end(), {a, b, c});
    }
    // The corners must follow the outline, because both triangles share the diagonal from a to c.
    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat disc of radius 0.5 at height y facing `up` (+1 or -1), of `segments` slices.
    void Cap(float y, float up, int segments) {
        // The cap has its own vertices, since its normals point along y while those of the side
        // point outwards.
        std::uint16_t centre = Add({0.f, y, 0.f}, {0.f, up, 0.f}, {0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            float a = 2.f * Pi * static_cast<float>(i) / static_cast<float>(segments);
            glm::vec2 c(std::cos(a), std::sin(a));
            std::uint16_t v = Add({0.5f * c.x, y, 0.5f * c.y}, {0.f, up, 0.f}, 0.5f + 0.5f * c);
            if (i > 0) Triangle(centre, static_cast<std::uint16_t>(v - 1), v);
        }
    }
    MeshData Take() { return std::move(_mesh); }

private:
    MeshData _mesh;
};

MeshData Box() {
    Builder b;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // The face's upward axis is y, except on the y faces, where y is the normal itself and z
        // takes over. Crossing it with the normal gives the third axis, so u, v and n are
        // perpendicular.
        glm::vec3 v = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::vec3 u = glm::cross(v, n);
        std::uint16_t i[4];
        const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            glm::vec2 c = corners[k] - 0.5f;
            i[k] = b.Add(0.5f * n + c.x * u + c.y * v, n, corners[k]);
        }
        b.Quad(i[0], i[1], i[2], i[3]);
    }
    return b.Take();
}

MeshData Sphere(int segments) {
    Builder b;
    // With a single ring there would be only the two poles and no surface between them.
    const int rings = std::max(segments / 2, 2);
    const auto fs = static_cast<float>(segments), fr = static_cast<float>(rings);
    for (int r = 0; r <= rings; ++r) {
        float polar = Pi * static_cast<float>(r) / fr;  // 0 at the top
        // The last column repeats the first position with u = 1 instead of 0; otherwise the last
        // slice would run the texture backwards.
        for (int s = 0; s <= segments; ++s) {
            float azimuth = 2.f * Pi * static_cast<float>(s) / fs;
            glm::vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                        std::sin(polar) * std::sin(azimuth));
            b.Add(0.5f * n, n, {static_cast<float>(s) / fs, 1.f - static_cast<float>(r) / fr});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            auto at = [&](int rr, int ss) { return static_cast<std::uint16_t>(rr * row + ss); };
            // At each pole a whole row of vertices shares one point, so one triangle of each cell
            // there has no area and is skipped. Six segments give 3 rings and 6 + 12 + 6 = 24
            // triangles.
            if (r > 0) b.Triangle(at(r, s), at(r + 1, s), at(r, s + 1));
            if (r < rings - 1) b.Triangle(at(r, s + 1), at(r + 1, s), at(r + 1, s + 1));
        }
    return b.Take();
}

MeshData Cylinder(int segments) {
    Builder b;
    const auto fs = static_cast<float>(segments);
    for (int s = 0; s <= segments; ++s) {
        float a = 2.f * Pi * static_cast<float>(s) / fs;
        glm::vec3 n(std::cos(a), 0.f, std::sin(a));
        float u = static_cast<float>(s) / fs;
        b.Add(0.5f * n + glm::vec3(0, -0.5f, 0), n, {u, 0.f});
        b.Add(0.5f * n + glm::vec3(0, 0.5f, 0), n, {u, 1.f});
    }
    for (int s = 0; s < segments; ++s) {
        // Each step added a bottom and then a top vertex, so column s starts at 2s: for s = 1 the
        // quad is 2, 4, 5, 3.
        auto i = static_cast<std::uint16_t>(2 * s);
        b.Quad(i, static_cast<std::uint16_t>(i + 2), static_cast<std::uint16_t>(i + 3),
               static_cast<std::uint16_t>(i + 1));
    }
    b.Cap(0.5f, 1.f, segments);
    b.Cap(-0.5f, -1.f, segments);
    return b.Take();
}

MeshData Cone(int segments) {
    Builder b;
    const auto fs = static_cast<float>(segments);
    // The slant normal of a cone of radius 0.5 and height 1: (cos, 0.5, sin), normalised.
    for (int s = 0; s <= segments; ++s) {
        float a = 2.f * Pi * static_cast<float>(s) / fs;
        // All sides meet at the tip, so each side's tip vertex takes the normal of that side's
        // middle: with 6 segments, side 0 uses 30 degrees.
        float mid = 2.f * Pi * (static_cast<float>(s) + 0.5f) / fs;
        glm::vec3 n(std::cos(a), 0.5f, std::sin(a));
        float u = static_cast<float>(s) / fs;
        b.Add({0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a)}, n, {u, 0.f});
        b.Add({0.f, 0.5f, 0.f}, {std::cos(mid), 0.5f, std::sin(mid)}, {u, 1.f});  // the tip, once per side
    }
    for (int s = 0; s < segments; ++s) {
        auto i = static_cast<std::uint16_t>(2 * s);
        b.Triangle(i, static_cast<std::uint16_t>(i + 2), static_cast<std::uint16_t>(i + 1));
    }
    b.Cap(-0.5f, -1.f, segments);
    return b.Take();
}

MeshData Plane() {
    Builder b;
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::uint16_t i[4];
    for (int k = 0; k < 4; ++k)
        i[k] = b.Add({corners[k].x - 0.5f, 0.f, corners[k].y - 0.5f}, {0, 1, 0}, corners[k]);
    // In this order the first triangle's cross product is (0, -1, 0), against the normals, so
    // Triangle swaps its corners to face +y.
    b.Quad(i[0], i[1], i[2], i[3]);
    return b.Take();
}

}  // namespace

MeshData BuildMesh(MeshKind kind, int segments) {
    segments = std::max(segments, 3);
    switch (kind) {
        case MeshKind::Box:
            return Box();
        case MeshKind::Sphere:
            return Sphere(segments);
        case MeshKind::Cylinder:
            return Cylinder(segments);
        case MeshKind::Cone:
            return Cone(segments);
        case MeshKind::Plane:
            return Plane();
    }
    // Reached only when kind holds a value outside the enumerators.
    return Box();
}

}  // namespace engine
