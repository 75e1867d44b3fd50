#include "engine/render/MeshDrawList.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// A flat size (the plane's y) would make the normal matrix singular; a flat axis keeps its normals.
glm::vec3 NormalSafe(glm::vec3 size) {
    for (int i = 0; i < 3; ++i)
        if (size[i] == 0.f) size[i] = 1.f;
    return size;
}

bool SameBatch(const MeshBatch& a, const MeshBatch& b) {
    return a.kind == b.kind && a.detail == b.detail && a.texture == b.texture && a.mirrored == b.mirrored &&
           a.transparent == b.transparent;
}

// The local matrix of a transform, built as Transform::localToWorldMatrix builds it, so that the
// product down the hierarchy is the same to the last bit.
glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.f), t.localScale());
}

}  // namespace

void MeshDrawList::Build(const Scene& scene, const Camera& camera, const MeshView& view) {
    _entries.clear();
    _instances.clear();
    _batches.clear();
    _culled = 0;
    Gather(scene, camera, view);

    // Opaque first, grouped by batch and in hierarchy order inside one; see-through ones farthest
    // first. The hierarchy order breaks every tie, so the result does not depend on the sort.
    std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
        if (a.key.transparent != b.key.transparent) return b.key.transparent;
        if (a.key.transparent) {
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.order < b.order;
        }
        if (a.key.texture != b.key.texture) return a.key.texture < b.key.texture;
        if (a.key.mirrored != b.key.mirrored) return b.key.mirrored;
        if (a.key.kind != b.key.kind) return a.key.kind < b.key.kind;
        if (a.key.detail != b.key.detail) return a.key.detail < b.key.detail;
        return a.order < b.order;
    });
    for (const Entry& e : _entries) {
        if (_batches.empty() || !SameBatch(_batches.back(), e.key)) {
            MeshBatch batch = e.key;
            batch.first = static_cast<std::uint32_t>(_instances.size());
            batch.count = 0;
            _batches.push_back(batch);
        }
        ++_batches.back().count;
        _instances.push_back(e.instance);
    }
}

void MeshDrawList::Gather(const Scene& scene, const Camera& camera, const MeshView& view) {
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    // The six planes of the view (left, right, bottom, top, near, far), facing inwards, normalised so
    // that a plane's value at a point is its distance in world units.
    const glm::vec4 rows[4] = {
        glm::vec4(viewProjection[0][0], viewProjection[1][0], viewProjection[2][0], viewProjection[3][0]),
        glm::vec4(viewProjection[0][1], viewProjection[1][1], viewProjection[2][1], viewProjection[3][1]),
        glm::vec4(viewProjection[0][2], viewProjection[1][2], viewProjection[2][2], viewProjection[3][2]),
        glm::vec4(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3], viewProjection[3][3])};
    for (int i = 0; i < 3; ++i) {
        _planes[2 * i] = rows[3] + rows[i];
        _planes[2 * i + 1] = rows[3] - rows[i];
    }
    for (glm::vec4& p : _planes) {
        float length = glm::length(glm::vec3(p));
        if (length > 0.f) p /= length;
    }
    _eye = camera.transform().position();
    _forward = camera.transform().forward();
    _near = camera.nearClipPlane();
    _pixelsPerUnitAtDepthOne =
        0.5f * view.viewportHeight / std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    _tolerance = view.tolerance;

    // World matrices down the hierarchy, each parent's once, in the visit order of an active walk.
    auto walk = [&](auto&& self, const GameObject& go, const glm::mat4* parentWorld) -> void {
        if (!go.activeSelf()) return;
        const glm::mat4 local = LocalMatrix(go.transform());
        const glm::mat4 world = parentWorld ? *parentWorld * local : local;
        for (const auto& c : go.components())
            if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get()); r && r->enabled()) Add(*r, world);
        for (const auto& child : go.children()) self(self, *child, &world);
    };
    for (const auto& root : scene.roots()) walk(walk, *root, nullptr);
}

void MeshDrawList::Add(const MeshRenderer& renderer, const glm::mat4& world) {
    const Mesh& mesh = renderer.mesh();
    const Material& material = renderer.sharedMaterial();
    Entry e;
    e.order = static_cast<std::uint32_t>(_entries.size());
    glm::mat4& model = e.instance.model;
    model = glm::scale(world, mesh.size);
    const glm::mat3 linear = glm::mat3(world) * glm::mat3(glm::scale(glm::mat4(1.f), NormalSafe(mesh.size)));
    const float det = glm::determinant(linear);
    const glm::vec3 centre(model[3]);
    // Squashed flat by a zero scale, or nowhere: nothing to see.
    if (det == 0.f || !std::isfinite(det) || !std::isfinite(centre.x + centre.y + centre.z)) return;

    // The unit mesh fits in the box of half-axes a, b, c about the centre; the sum of their lengths
    // bounds it however the axes lean.
    const float a = 0.5f * glm::length(glm::vec3(model[0]));
    const float b = 0.5f * glm::length(glm::vec3(model[1]));
    const float c = 0.5f * glm::length(glm::vec3(model[2]));
    const float bound = a + b + c;
    for (const glm::vec4& p : _planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -bound) {
            ++_culled;
            return;
        }

    e.depth = glm::dot(centre - _eye, _forward);
    e.key.kind = mesh.kind;
    if (IsRound(mesh.kind)) {
        // The radius of the round outline (a sphere's largest axis; a cylinder's or cone's x and z),
        // seen at the depth of its nearest point.
        const float radius = mesh.kind == MeshKind::Sphere ? std::max({a, b, c}) : std::max(a, c);
        const float depth = e.depth - radius;
        e.key.detail = depth <= _near ? static_cast<int>(DetailSegments.size()) - 1
                                      : DetailLevel(radius * _pixelsPerUnitAtDepthOne / depth, _tolerance);
    }
    e.key.texture = material.mainTexture();
    e.key.mirrored = det < 0.f;
    e.key.transparent = material.color().a < 0.999f;
    e.instance.normalMatrix = glm::transpose(glm::inverse(linear));
    e.instance.color = material.color();
    const glm::vec2 scale = material.GetTextureScale(Material::MainTex);
    const glm::vec2 offset = material.GetTextureOffset(Material::MainTex);
    e.instance.texTransform = glm::vec4(scale, offset);
    _entries.push_back(e);
}

}  // namespace engine
