#include "engine/core/PortableMath.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace engine::portable {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double HalfPi = 1.5707963267948966;
constexpr double QuarterPi = 0.7853981633974483;
constexpr double SixthPi = 0.5235987755982989;
constexpr double TwoOverPi = 0.6366197723675814;
constexpr double Sqrt3 = 1.7320508075688772;
// pi/2 in three parts: the first two have 33 significant bits, so k * part is exact for |k| < 2^20
// and x - k * pi/2 is found without losing the low bits.
constexpr double HalfPi1 = 1.5707963267341256;
constexpr double HalfPi2 = 6.077100506303966e-11;
constexpr double HalfPi3 = 2.0222662487959506e-21;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// 1/n! (sin: odd n from 3, cos: even n from 2), each the double nearest the exact fraction.
constexpr double SinTerms[] = {1.6666666666666666e-01, 8.333333333333333e-03,  1.984126984126984e-04,
                               2.7557319223985893e-06, 2.505210838544172e-08,  1.6059043836821613e-10,
                               7.647163731819816e-13,  2.8114572543455206e-15, 8.22063524662433e-18};
constexpr double CosTerms[] = {5e-01,
                               4.1666666666666664e-02,
                               1.388888888888889e-03,
                               2.48015873015873e-05,
                               2.755731922398589e-07,
                               2.08767569878681e-09,
                               1.1470745597729725e-11,
                               4.779477332387385e-14,
                               1.5619206968586225e-16,
                               4.110317623312165e-19};

// Taylor series on |r| <= pi/4 (a little more after rounding k), where their next terms are far
// below a double's last place.
double SinKernel(double r) {
    const double r2 = r * r;
    double p = 0.0;
    for (int i = static_cast<int>(std::size(SinTerms)) - 1; i >= 0; --i)
        p = (i % 2 ? 1 : -1) * SinTerms[i] + r2 * p;
    return r + r * r2 * p;
}

double CosKernel(double r) {
    const double r2 = r * r;
    double p = 0.0;
    for (int i = static_cast<int>(std::size(CosTerms)) - 1; i >= 0; --i)
        p = (i % 2 ? 1 : -1) * CosTerms[i] + r2 * p;
    return 1.0 + r2 * p;
}

// x = k * pi/2 + r; the quadrant is k mod 4.
struct Reduced {
    double r;
    int quadrant;
};

Reduced Reduce(double x) {
    const double k = std::nearbyint(x * TwoOverPi);
    const double r = ((x - k * HalfPi1) - k * HalfPi2) - k * HalfPi3;
    // k mod 4, for negative k too (fmod of a whole double is exact).
    int q = static_cast<int>(std::fmod(k, 4.0));
    if (q < 0) q += 4;
    return {r, q};
}

// atan on [0, 1]: above tan(pi/12) it is pi/6 + atan of (x sqrt3 - 1) / (sqrt3 + x), which lies in
// [0, tan(pi/12)]; there the series t - t^3/3 + t^5/5 - ... is done by its 16th term.
double AtanUnit(double x) {
    if (x == 1.0) return QuarterPi;  // exact, where the reduction would land a unit off
    double base = 0.0;
    if (x > 0.2679491924311227) {
        x = (x * Sqrt3 - 1.0) / (Sqrt3 + x);
        base = SixthPi;
    }
    const double x2 = x * x;
    double p = 0.0;
    for (int n = 31; n >= 1; n -= 2) p = (n % 4 == 1 ? 1.0 : -1.0) / n + x2 * p;
    return base + x * p;
}

}  // namespace

double Sin(double x) {
    if (x == 0.0) return x;  // keeps the sign of a zero
    if (!std::isfinite(x)) return NaN;
    const Reduced v = Reduce(x);
    switch (v.quadrant) {
        case 0:
            return SinKernel(v.r);
        case 1:
            return CosKernel(v.r);
        case 2:
            return -SinKernel(v.r);
        default:
            return -CosKernel(v.r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return NaN;
    const Reduced v = Reduce(x);
    switch (v.quadrant) {
        case 0:
            return CosKernel(v.r);
        case 1:
            return -SinKernel(v.r);
        case 2:
            return -CosKernel(v.r);
        default:
            return SinKernel(v.r);
    }
}

double Tan(double x) {
    if (x == 0.0) return x;
    if (!std::isfinite(x)) return NaN;
    const Reduced v = Reduce(x);
    const double s = SinKernel(v.r), c = CosKernel(v.r);
    return v.quadrant % 2 == 0 ? s / c : -c / s;
}

double Atan(double x) {
    if (std::isnan(x)) return x;
    const double a = std::fabs(x);
    const double r = a > 1.0 ? HalfPi - AtanUnit(1.0 / a) : AtanUnit(a);
    return std::copysign(r, x);
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return NaN;
    const double ay = std::fabs(y), ax = std::fabs(x);
    double a;
    if (ay == 0.0 && ax == 0.0)
        a = 0.0;
    else if (std::isinf(ay) && std::isinf(ax))
        a = QuarterPi;
    else if (ay <= ax)
        a = AtanUnit(ay / ax);
    else
        a = HalfPi - AtanUnit(ax / ay);
    if (std::signbit(x)) a = Pi - a;
    return std::copysign(a, y);
}

double Asin(double x) {
    if (!(std::fabs(x) <= 1.0)) return NaN;
    return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
    if (!(std::fabs(x) <= 1.0)) return NaN;
    return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

glm::quat AngleAxis(float radians, const glm::vec3& axis) {
    const float half = radians * 0.5f;
    return glm::quat(Cos(half), axis * Sin(half));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat z = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.f) {
        z = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.f - std::numeric_limits<float>::epsilon())
        return glm::quat(glm::mix(a.w, z.w, t), glm::mix(a.x, z.x, t), glm::mix(a.y, z.y, t),
                         glm::mix(a.z, z.z, t));
    const float angle = Acos(cosTheta);
    return (Sin((1.f - t) * angle) * a + Sin(t * angle) * z) / Sin(angle);
}

glm::vec3 EulerYXZ(const glm::mat4& m) {
    const float y = Atan2(m[2][0], m[2][2]);
    const float c2 = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    const float x = Atan2(-m[2][1], c2);
    const float s1 = Sin(y), c1 = Cos(y);
    const float z = Atan2(s1 * m[1][2] - c1 * m[1][0], c1 * m[0][0] - s1 * m[0][2]);
    return {x, y, z};
}

}  // namespace engine::portable
