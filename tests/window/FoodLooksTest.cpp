// The shipped foods as the renderer draws them, each alone in front of the camera: their looks are
// data in food.json and must draw pixel for pixel as the looks they replaced, which were built in
// code (the checksums were taken from that code's pictures, on this renderer and test display;
// a picture that differs is written to the temporary folder as food-look-<name>.png).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "WindowFixture.h"
#include "content/ContentData.h"
#include "content/art/FoodArt.h"
#include "engine/render/Camera.h"

namespace window_test {
namespace {

std::string Checksum(const engine::RgbaImage& image) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t c : image.rgba) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

class FoodLooksTest : public WindowFixture {};

TEST_F(FoodLooksTest, EachShippedFoodDrawsAsItsLookInCodeDid) {
    // Taken from the looks built in content/art/FoodArt.cpp before they moved to food.json.
    const std::map<std::string, std::string> before = {
        {"Apple", "068681d2a5af3ea1"},  {"Cheese", "2ecc7a27180ba894"},    {"Burger", "bf07b477fc7143f7"},
        {"Carrot", "e886e7c8c1946e04"}, {"Toadstool", "022843535e4f8a62"}, {"Bottle", "1d27be7dba299311"},
    };
    auto& cameraObject = scene().CreateObject("Camera");
    cameraObject.transform().SetPosition({0.f, 0.6f, -1.6f});
    cameraObject.transform().SetEulerAngles({18.f, 0.f, 0.f});
    cameraObject.AddComponent<engine::Camera>().SetMain(true);

    const auto data = chowline::content::ContentData::Load(chowline::content::ContentData::DefaultDir());
    std::map<std::string, std::string> drawn;
    for (const auto* list : {&data.good, &data.bad})
        for (const auto& food : *list) {
            auto& root = scene().CreateObject(food.name);
            root.transform().SetEulerAngles({0.f, 180.f, 0.f});  // as on the belt: its front to the camera
            chowline::content::BuildFoodLooks(root, food);
            // The warning sign over poisoned food is no part of a look (every poisoned food has it)
            // and pulses with the clock: left out of the picture.
            for (const auto& child : root.children())
                if (child->name() == "WarningSign") child->SetActive(false);
            Frame();
            const auto& image = Frame();
            drawn[food.name] = Checksum(image);
            if (drawn[food.name] != before.at(food.name))
                engine::SavePng(image,
                                std::filesystem::temp_directory_path() / ("food-look-" + food.name + ".png"));
            scene().DestroyImmediate(root);
        }
    EXPECT_EQ(drawn, before);
}

}  // namespace
}  // namespace window_test
