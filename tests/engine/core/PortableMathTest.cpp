// The portable trigonometry: close to the C library's (a few units in the last place of a double),
// exact where the answer is exact, and the quadrants and special values as the C library has them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/PortableMath.h"
#include "engine/core/Transform.h"

namespace {

namespace pm = engine::portable;
constexpr double Pi = std::numbers::pi;

// How many units in the last place of `want` apart `got` is.
double Ulps(double got, double want) {
    if (got == want) return 0;
    const double unit = std::nextafter(std::fabs(want), INFINITY) - std::fabs(want);
    return std::fabs(got - want) / unit;
}

TEST(PortableMath, StaysWithinAFewUnitsOfTheLastPlaceOfTheCLibrary) {
    struct Fn {
        std::string name;
        double (*mine)(double);
        double (*libc)(double);
        double from, to, maxUlps;
    };
    const std::vector<Fn> fns = {
        {"sin", pm::Sin, [](double x) { return std::sin(x); }, -200, 200, 2},
        {"cos", pm::Cos, [](double x) { return std::cos(x); }, -200, 200, 2},
        {"tan", pm::Tan, [](double x) { return std::tan(x); }, -20, 20, 4},
        {"atan", pm::Atan, [](double x) { return std::atan(x); }, -50, 50, 3},
        {"asin", pm::Asin, [](double x) { return std::asin(x); }, -1, 1, 4},
        {"acos", pm::Acos, [](double x) { return std::acos(x); }, -1, 1, 4},
    };
    for (const Fn& f : fns) {
        double worst = 0, at = 0;
        const double step = (f.to - f.from) / 100003;
        for (double x = f.from; x <= f.to; x += step) {
            const double u = Ulps(f.mine(x), f.libc(x));
            if (u > worst) worst = u, at = x;
        }
        EXPECT_LE(worst, f.maxUlps) << f.name << " at " << at;
    }
    double worst = 0;
    for (double a = -Pi; a < Pi; a += 0.00123)
        worst = std::max(worst, Ulps(pm::Atan2(2 * std::sin(a), 2 * std::cos(a)),
                                     std::atan2(2 * std::sin(a), 2 * std::cos(a))));
    EXPECT_LE(worst, 3) << "atan2";
}

TEST(PortableMath, ExactAnswersQuadrantsAndSpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string what;
        double got, want;
    };
    const std::vector<Case> cases = {
        {"sin 0", pm::Sin(0.0), 0.0},
        {"cos 0", pm::Cos(0.0), 1.0},
        {"tan 0", pm::Tan(0.0), 0.0},
        {"sin pi/2", pm::Sin(Pi / 2), 1.0},
        {"cos pi", pm::Cos(Pi), -1.0},
        {"sin 1 (correctly rounded)", pm::Sin(1.0), 0x1.aed548f090ceep-1},
        {"cos 0.5f as float", pm::Cos(0.5f), 0x1.c1528p-1f},
        {"atan 1", pm::Atan(1.0), Pi / 4},
        {"atan inf", pm::Atan(inf), Pi / 2},
        {"atan2 (1, 1)", pm::Atan2(1.0, 1.0), Pi / 4},
        {"atan2 (1, -1)", pm::Atan2(1.0, -1.0), 3 * Pi / 4},
        {"atan2 (-1, -1)", pm::Atan2(-1.0, -1.0), -3 * Pi / 4},
        {"atan2 (-1, 1)", pm::Atan2(-1.0, 1.0), -Pi / 4},
        {"atan2 (1, 0)", pm::Atan2(1.0, 0.0), Pi / 2},
        {"atan2 (-1, 0)", pm::Atan2(-1.0, 0.0), -Pi / 2},
        {"atan2 (0, -1)", pm::Atan2(0.0, -1.0), Pi},
        {"atan2 (-0, -1)", pm::Atan2(-0.0, -1.0), -Pi},
        {"atan2 (0, -0)", pm::Atan2(0.0, -0.0), Pi},
        {"atan2 (0, 0)", pm::Atan2(0.0, 0.0), 0.0},
        {"atan2 (inf, inf)", pm::Atan2(inf, inf), Pi / 4},
        {"atan2 (1, -inf)", pm::Atan2(1.0, -inf), Pi},
        {"asin 1", pm::Asin(1.0), Pi / 2},
        {"asin -1", pm::Asin(-1.0), -Pi / 2},
        {"acos 1", pm::Acos(1.0), 0.0},
        {"acos -1", pm::Acos(-1.0), Pi},
        {"acos 0", pm::Acos(0.0), Pi / 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_TRUE(std::signbit(pm::Sin(-0.0)));
    for (double nan : {pm::Sin(inf), pm::Cos(-inf), pm::Tan(inf), pm::Asin(1.5), pm::Acos(-2.0),
                       pm::Atan2(std::nan(""), 1.0), pm::Sin(std::nan(""))})
        EXPECT_TRUE(std::isnan(nan));
}

TEST(PortableMath, RotationsTurnAsTheWorldExpects) {
    // 90 degrees about z turns x into y; the rules' Euler order is z, then x, then y.
    const glm::vec3 turned = engine::Transform::EulerToQuat({0.f, 0.f, 90.f}) * glm::vec3(1, 0, 0);
    EXPECT_NEAR(turned.x, 0.f, 1e-7f);
    EXPECT_NEAR(turned.y, 1.f, 1e-7f);
    // Half way from no turn to 90 degrees about z is 45 degrees, along the shorter arc even when the
    // target is given as its negative.
    const glm::quat quarter = engine::Transform::EulerToQuat({0.f, 0.f, 90.f});
    for (const glm::quat& target : {quarter, -quarter}) {
        const glm::quat half = pm::Slerp(glm::quat(1, 0, 0, 0), target, 0.5f);
        const glm::quat want = engine::Transform::EulerToQuat({0.f, 0.f, 45.f});
        EXPECT_NEAR(std::fabs(glm::dot(half, want)), 1.f, 1e-6f);
    }
    // Angles read back from a rotation are the ones it was made from.
    for (glm::vec3 e :
         {glm::vec3(10, 20, 30), glm::vec3(-15, 180, 0), glm::vec3(45, 270, 350), glm::vec3(0, 0, -9)}) {
        const glm::vec3 back = engine::Transform::QuatToEuler(engine::Transform::EulerToQuat(e));
        const glm::quat again = engine::Transform::EulerToQuat(back);
        EXPECT_NEAR(std::fabs(glm::dot(again, engine::Transform::EulerToQuat(e))), 1.f, 1e-6f)
            << e.x << " " << e.y << " " << e.z;
    }
}

}  // namespace
