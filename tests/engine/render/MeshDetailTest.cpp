/*
 * Checks the choice of a detail level against the geometry behind it: the gap between a circle and
 * its inscribed polygon is computed here independently and compared with the tolerance. One test
 * sweeps radii and tolerances, the other pins down degenerate and extreme radii.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/MeshDetail.h"

using namespace engine;

namespace {

// How far a polygon of `sides` inscribed in a circle of `radius` falls short of it.
float Gap(float radius, int sides) {
    // The middle of a side lies radius * cos(pi / sides) from the centre. For radius 3 and 6 sides
    // the gap is 3 * (1 - 0.866), about 0.40.
    return radius * (1.f - std::cos(std::numbers::pi_v<float> / static_cast<float>(sides)));
}

TEST(MeshDetailTest, TheFewestSegmentsThatKeepTheOutlineWithinTheTolerance) {
    const int last = static_cast<int>(DetailSegments.size()) - 1;
    int previous = 0;
    for (float radius = 0.25f; radius < 400.f; radius *= 1.07f) {
        for (float tolerance : {0.25f, 0.5f, 1.f}) {
            int level = DetailLevel(radius, tolerance);
            ASSERT_GE(level, 0);
            ASSERT_LE(level, last);
            // The last level is exempt because nothing finer exists, so for a large enough radius
            // its gap may exceed the tolerance.
            if (level < last) {
                EXPECT_LE(Gap(radius, DetailSegments.at(static_cast<size_t>(level))), tolerance)
                    << radius << " px";
            }
            if (level > 0) {
                EXPECT_GT(Gap(radius, DetailSegments.at(static_cast<size_t>(level - 1))), tolerance)
                    << radius << " px: one level less would have done";
            }
        }
        int level = DetailLevel(radius, 0.5f);
        EXPECT_GE(level, previous) << "larger never gets less detail";
        previous = level;
    }
    EXPECT_EQ(previous, last) << "the head in close-up gets the full detail";
}

TEST(MeshDetailTest, EdgeCases) {
    const int last = static_cast<int>(DetailSegments.size()) - 1;
    EXPECT_EQ(DetailLevel(0.f, 0.5f), 0);
    EXPECT_EQ(DetailLevel(-3.f, 0.5f), 0);
    // NaN makes every ordered comparison false, so this pins which end of the table it falls to.
    EXPECT_EQ(DetailLevel(std::numeric_limits<float>::quiet_NaN(), 0.5f), 0);
    EXPECT_EQ(DetailLevel(std::numeric_limits<float>::infinity(), 0.5f), last);
    EXPECT_EQ(DetailLevel(3.f, 0.5f), 0) << "a speck: the fewest segments";
    EXPECT_EQ(DetailLevel(5000.f, 0.5f), last);
}

}  // namespace
