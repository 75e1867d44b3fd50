// The built-in shapes at every level of detail: closed, wound outwards, inside their unit box, and
// as many triangles as their segments say.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/MeshData.h"
#include "engine/render/MeshDetail.h"

using namespace engine;

namespace {

// A vertex position on a grid fine enough to tell the shapes' vertices apart and coarse enough to
// join the copies of one point (a seam, a pole, a cap's rim).
std::tuple<long, long, long> Key(glm::vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

const char* Name(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return "box";
        case MeshKind::Sphere:
            return "sphere";
        case MeshKind::Cylinder:
            return "cylinder";
        case MeshKind::Cone:
            return "cone";
        case MeshKind::Plane:
            return "plane";
    }
    return "?";
}

TEST(MeshDataTest, EveryClosedShapeAtEveryDetailIsWatertightAndWoundOutwards) {
    for (MeshKind kind : {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Cone})
        for (int segments : DetailSegments) {
            SCOPED_TRACE(std::string(Name(kind)) + " of " + std::to_string(segments) + " segments");
            MeshData mesh = BuildMesh(kind, segments);
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            // Each directed edge between two distinct points once, and its reverse once: no hole, no
            // crack between levels of a seam, no face turned inside out.
            std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
            for (size_t t = 0; t < mesh.indices.size(); t += 3) {
                glm::vec3 p[3];
                for (int k = 0; k < 3; ++k) {
                    ASSERT_LT(mesh.indices[t + k], mesh.vertices.size());
                    p[k] = mesh.vertices[mesh.indices[t + k]].position;
                    EXPECT_LE(std::abs(p[k].x), 0.5f + 1e-5f);
                    EXPECT_LE(std::abs(p[k].y), 0.5f + 1e-5f);
                    EXPECT_LE(std::abs(p[k].z), 0.5f + 1e-5f);
                }
                glm::vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
                if (glm::length(face) < 1e-9f) continue;  // a sliver at a pole
                // Convex shapes about the origin: an outward face points away from it.
                EXPECT_GT(glm::dot(face, p[0] + p[1] + p[2]), 0.f) << "triangle " << t / 3;
                for (int k = 0; k < 3; ++k) {
                    auto a = Key(p[k]), b = Key(p[(k + 1) % 3]);
                    if (a != b) ++edges[{a, b}];
                }
            }
            int open = 0;
            for (const auto& [edge, count] : edges)
                if (count != 1 || edges.count({edge.second, edge.first}) == 0 ||
                    edges.at({edge.second, edge.first}) != 1)
                    ++open;
            EXPECT_EQ(open, 0);
        }
}

TEST(MeshDataTest, TrianglesFollowTheSegmentsAndTheFullDetailIsTheOldShape) {
    struct Case {
        MeshKind kind;
        int segments;
        size_t triangles;
    };
    const Case cases[] = {
        {MeshKind::Sphere, 32, 960},  // 16 rings of 32, the poles' rows one triangle a segment
        {MeshKind::Sphere, 6, 24},   {MeshKind::Cylinder, 32, 128}, {MeshKind::Cylinder, 6, 24},
        {MeshKind::Cone, 32, 64},    {MeshKind::Cone, 12, 24},      {MeshKind::Box, 6, 12},
        {MeshKind::Box, 32, 12},     {MeshKind::Plane, 32, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildMesh(c.kind, c.segments).indices.size(), 3 * c.triangles)
            << Name(c.kind) << " of " << c.segments << " segments";
    EXPECT_EQ(DetailSegments.back(), 32) << "the full detail";
}

TEST(MeshDataTest, NormalsAreUnitAndPointOutOfTheSphere) {
    for (int segments : DetailSegments) {
        MeshData sphere = BuildMesh(MeshKind::Sphere, segments);
        for (const MeshVertex& v : sphere.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-5f);
            EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
            EXPECT_GT(glm::dot(v.normal, v.position), 0.49f);
        }
    }
}

}  // namespace
