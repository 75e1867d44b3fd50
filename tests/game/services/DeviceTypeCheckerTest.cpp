#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/services/DeviceTypeChecker.h"

using namespace chowline;

namespace {

TEST(DeviceTypeCheckerTest, TabletRule) {
    const struct {
        int width, height;
        float dpi;
        bool tablet;
    } cases[] = {
        {1536, 2048, 264.f, true},   // aspect 1, 9.7 inches
        {2048, 1536, 264.f, true},   // landscape: the long side over the short side
        {1080, 2340, 100.f, false},  // aspect 2, however large
        {1200, 1920, 320.f, true},   // 7.08 inches
        {720, 1280, 320.f, false},   // 4.59 inches
        {390, 520, 100.f, false},    // exactly 6.5 inches: the size test is strict
        {391, 520, 100.f, true},     // just above 6.5 inches
        {1536, 2048, 0.f, true},     // no density: infinite diagonal, the aspect decides
        {1080, 2340, 0.f, false},   {0, 0, 264.f, false},  // no screen size
    };
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " @" << c.dpi);
        platform.SetScreen({c.width, c.height}, c.dpi, {0, 0, float(c.width), float(c.height)});
        EXPECT_EQ(DeviceTypeChecker::isTablet(), c.tablet);
    }
}

}  // namespace
