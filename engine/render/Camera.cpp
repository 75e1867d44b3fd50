/*
 * Turns the camera's transform and lens settings into the matrices for drawing and into
 * conversions between screen pixels and world points, and finds a scene's main camera. Both
 * directions of conversion and the projection derive from the same half-angle tangent and aspect
 * ratio, so a change to one must be made in the others too. The screen size is read from the
 * platform on each call. The main camera search keeps its last result per thread, and SetMain
 * reports flag changes to the scene.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

glm::vec2 Camera::pixelSize() const {
    return glm::vec2(Engine::Get().platform().ScreenSize());
}

float Camera::aspect() const {
    glm::vec2 size = pixelSize();
    return size.y > 0.f ? size.x / size.y : 1.f;
}

Camera* Camera::main() {
    return main(Engine::Get().scene());
}

Camera* Camera::main(const Scene& scene) {
    // Many components ask every frame: the walk is done again only when the scene's structure (which
    // includes the main flags) has changed since.
    thread_local std::uint64_t cachedVersion = 0;
    thread_local Ref<Camera> cached;
    // A remembered null counts as an answer too, so a scene without a main camera isn't walked
    // again on each call; a remembered camera counts only while its Ref still tests true.
    if (cachedVersion == scene.structureVersion() && (!cached.Raw() || cached)) return cached.Get();
    Camera* found = nullptr;
    for (const auto& root : scene.roots()) {
        root->Visit(false, [&](const GameObject& go) {
            for (const auto& c : go.components()) {
                auto* camera = dynamic_cast<Camera*>(c.get());
                if (camera && camera->isMain() && camera->isActiveAndEnabled()) {
                    found = camera;
                    return false;
                }
            }
            return true;
        });
        if (found) break;
    }
    cachedVersion = scene.structureVersion();
    cached = Ref<Camera>(found);
    return found;
}

void Camera::SetMain(bool isMain) {
    if (_isMain == isMain) return;
    _isMain = isMain;
    if (attached()) gameObject().scene().StructureChanged();
}

glm::vec3 Camera::ToCameraSpace(const glm::vec3& world) const {
    const Transform& t = transform();
    return glm::inverse(t.rotation()) * (world - t.position());
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // Maps pixels to -1..1: on a screen 200 wide, x = 150 gives 0.5.
    glm::vec2 ndc = 2.f * screen / pixelSize() - 1.f;
    // The portable tangent: a press lands on the same world point on every backend (steering).
    float tanHalf = portable::Tan(glm::radians(_fieldOfView) * 0.5f);
    glm::vec3 onNear(ndc.x * tanHalf * aspect() * _near, ndc.y * tanHalf * _near, _near);
    const Transform& t = transform();
    glm::vec3 offset = t.rotation() * onNear;
    // The offset is both the step to the near plane and the direction, so the near distance must
    // be above 0.
    return Ray(t.position() + offset, offset);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 local = ToCameraSpace(world);
    glm::vec2 size = pixelSize();
    if (local.z == 0.f) return glm::vec3(size * 0.5f, 0.f);
    float tanHalf = portable::Tan(glm::radians(_fieldOfView) * 0.5f);
    // With a 90 degree field of view, y = 1 at z = 2 gives 0.5, pixel 150 of 200.
    glm::vec2 ndc(local.x / (local.z * tanHalf * aspect()), local.y / (local.z * tanHalf));
    glm::vec2 pixels = (ndc + 1.f) * 0.5f * size;
    return glm::vec3(pixels, local.z);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    // OpenGL's perspective (right-handed, depth -1..1), with the portable tangent the rays use: the
    // world drawn under a finger is the world its ray reaches.
    const float tanHalf = portable::Tan(glm::radians(_fieldOfView) * 0.5f);
    glm::mat4 m(0.f);
    m[0][0] = 1.f / (aspect() * tanHalf);
    m[1][1] = 1.f / tanHalf;
    m[2][2] = -(_far + _near) / (_far - _near);
    // Makes w the distance ahead, so after the divide the near plane lands at -1 and the far plane
    // at 1.
    m[2][3] = -1.f;
    m[3][2] = -(2.f * _far * _near) / (_far - _near);
    return m;
}

}  // namespace engine
