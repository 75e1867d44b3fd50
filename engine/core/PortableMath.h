#pragma once
// Trigonometry that gives the same bits on every backend.
//
// The C library's sin, cos, tan, atan2, asin and acos are only "close to" the true value, and each
// library rounds its last bits its own way (the desktop's glibc and the browser's musl differ), so a
// rotation, a camera ray or an ease computed through them can put food a hair elsewhere and turn a
// catch into a miss. These are built from + - * / and sqrt alone, which IEEE 754 rounds the same
// everywhere: the same input gives the same output on the desktop, headless and in the browser.
// They compute in double and are accurate to a few units in the last place of a double; the float
// versions round that once to float. Everything the game's rules depend on (rotations of the world
// and the head, the camera's rays, eased tweens) goes through here.
//
// The reduction of sin, cos and tan is exact for |x| up to about 10^6 radians; beyond it the result
// loses accuracy (never determinism). Infinite or NaN input gives NaN.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::portable {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
double Atan2(double y, double x);  // the quadrant from the signs of both, as the C library's
double Asin(double x);             // NaN outside [-1, 1]
double Acos(double x);             // NaN outside [-1, 1]

inline float Sin(float x) {
    return static_cast<float>(Sin(static_cast<double>(x)));
}
inline float Cos(float x) {
    return static_cast<float>(Cos(static_cast<double>(x)));
}
inline float Tan(float x) {
    return static_cast<float>(Tan(static_cast<double>(x)));
}
inline float Atan2(float y, float x) {
    return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float Asin(float x) {
    return static_cast<float>(Asin(static_cast<double>(x)));
}
inline float Acos(float x) {
    return static_cast<float>(Acos(static_cast<double>(x)));
}

// A turn of `radians` about the unit vector `axis`.
glm::quat AngleAxis(float radians, const glm::vec3& axis);
// Spherical interpolation from a to b by t (not clamped here), along the shorter arc; nearly equal
// rotations are interpolated linearly.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
// The angles (radians) of a rotation matrix applied as z, then x, then y: {about x, about y, about z}.
glm::vec3 EulerYXZ(const glm::mat4& m);

}  // namespace engine::portable
