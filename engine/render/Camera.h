#pragma once
// A perspective camera on its object's Transform: it looks along the object's forward (+z in the
// left-handed world), with y up. Screen points are pixels with the origin at the bottom left of
// the platform's screen; the aspect ratio follows the screen size. The object's scale is ignored.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Ray.h"

namespace engine {

class Scene;

class Camera : public Component {
public:
    // Vertical field of view in degrees.
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float nearClipPlane() const { return _near; }
    void SetNearClipPlane(float n) { _near = n; }
    float farClipPlane() const { return _far; }
    void SetFarClipPlane(float f) { _far = f; }
    // Marks the scene's main camera (the one main() finds).
    bool isMain() const { return _isMain; }
    void SetMain(bool isMain);

    // Screen size in pixels and width / height, from the running engine's platform.
    glm::vec2 pixelSize() const;
    float aspect() const;

    // The first active, enabled main camera of the running engine's scene (or of `scene`), in
    // hierarchy order; null if there is none.
    static Camera* main();
    static Camera* main(const Scene& scene);

    // The ray from the near plane through the pixel `screen`, pointing away from the camera.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // Pixels (x, y) where `world` shows, and its depth z in world units along the camera's forward.
    // A point behind the camera has z < 0 and its x, y are mirrored through the screen centre; a
    // point in the camera's own plane (z == 0) reads the screen centre.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // For the GL renderer. The world is left-handed and GL's eye space right-handed (looking down
    // -z), so the view matrix flips z, here and nowhere else: view = scale(1, 1, -1) * inverse of
    // the camera's position and rotation. The projection is GL's usual one (depth -1..1).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

private:
    // `world` in the camera's own left-handed frame: x right, y up, z forward.
    glm::vec3 ToCameraSpace(const glm::vec3& world) const;

    float _fieldOfView = 60.f;
    float _near = 0.3f;
    float _far = 1000.f;
    bool _isMain = false;
};

}  // namespace engine
