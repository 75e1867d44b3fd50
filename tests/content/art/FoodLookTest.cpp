// Food looks declared in food.json: what a food without one gets, how details and scales build,
// and the mistakes in a look that are refused with their place.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentData.h"
#include "content/art/FoodArt.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace chowline::content;

// `goodFood` is the text of a whole food object. The fixed bad food has a look of its own, so it
// adds no missing-look warning to those a test counts.
std::string FoodFile(const std::string& goodFood, const std::string& details = "{}") {
    return R"({"good": [)" + goodFood +
           R"(], "bad": [{"name": "Bad", "look": [{"shape": "box"}]}], "details": )" + details + "}";
}

// `count` details, each a chain of `deep` groups ending in the next detail (the last in a box).
std::string NestedDetails(int count, int deep) {
    std::string out = "{";
    for (int d = 0; d < count; ++d) {
        std::string inner =
            d + 1 < count ? R"({"detail": "d)" + std::to_string(d + 1) + R"("})" : R"({"shape": "box"})";
        // Wraps from the inside out, so the reference or box made above ends up innermost.
        for (int i = 0; i < deep; ++i) inner = R"({"parts": [)" + inner + "]}";
        out += (d ? ", " : "") + std::string(R"("d)") + std::to_string(d) + R"(": [)" + inner + "]";
    }
    return out + "}";
}

// A food's look built in a scene of its own. The platform is declared before the engine that uses
// it, so it is created first and destroyed last. `parts` points at renderers in the engine's scene
// and must not be used after this object is gone.
struct Built {
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    std::vector<engine::MeshRenderer*> parts;

    explicit Built(const FoodSpec& food) {
        auto& root = engine.scene().CreateObject(food.name);
        BuildFoodLooks(root, food);
        parts = root.GetComponentsInChildren<engine::MeshRenderer>(true);
    }
};

TEST(FoodLookTest, AFoodWithoutALookIsWarnedOfAndDrawnInItsPlainShapeAndColour) {
    std::vector<FoodSpec> good, bad;
    std::vector<std::string> warnings;
    ParseFoodFile(FoodFile(R"({"name": "Plum", "shape": "box", "color": [0.5, 0.1, 0.6]})"), "food.json",
                  good, bad, &warnings);
    // Stops the test here if the count is wrong, since warnings[0] would otherwise read past the
    // end.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "food.json: good[0]: the food \"Plum\" declares no \"look\"; it is drawn as a plain box in its "
              "colour");
    const Built built(good[0]);
    ASSERT_FALSE(built.parts.empty());
    EXPECT_EQ(built.parts[0]->gameObject().name(), "Body");
    EXPECT_EQ(built.parts[0]->mesh().kind, engine::MeshKind::Box);
    EXPECT_EQ(built.parts[0]->sharedMaterial().color(), glm::vec4(0.5f, 0.1f, 0.6f, 1.f));
}

TEST(FoodLookTest, DetailsAndGroupScalesBuildThePartsTheyName) {
    std::vector<FoodSpec> good, bad;
    std::vector<std::string> warnings;
    ParseFoodFile(FoodFile(R"({"name": "Fig", "size": 2, "color": [0.4, 0.2, 0.4], "look": [
                    {"name": "Body", "shape": "sphere", "tint": 0.5},
                    {"name": "Top", "detail": "stalk", "scale": 0.5, "at": [0, 1, 0]}]})",
                           R"({"stalk": [{"name": "Stem", "shape": "cylinder", "size": [0.1, 1, 0.1],
                                           "at": [0, 0.5, 0], "color": [0.3, 0.2, 0.1]},
                                          {"name": "Leaves", "detail": "leaf", "scale": 2}],
                               "leaf": [{"name": "Leaf", "shape": "cone", "size": [1, 1, 1]}]})"),
                  "food.json", good, bad, &warnings);
    EXPECT_TRUE(warnings.empty());
    const Built built(good[0]);
    // Five parts are declared but three meshes are expected: "Top" and "Leaves" only group what
    // their details bring. The indexes below rely on the meshes coming in the order of
    // declaration.
    ASSERT_EQ(built.parts.size(), 3u);
    // The body in the food's colour times its tint, at the food's size.
    EXPECT_EQ(built.parts[0]->mesh().size, glm::vec3(2.f));
    // Compared exactly, which works because a tint of 0.5 halves each float without rounding.
    EXPECT_EQ(built.parts[0]->sharedMaterial().color(), glm::vec4(0.2f, 0.1f, 0.2f, 1.f));
    // The stem: the food's size times the group's scale.
    EXPECT_EQ(built.parts[1]->mesh().size, glm::vec3(0.1f, 1.f, 0.1f));
    EXPECT_EQ(built.parts[1]->transform().localPosition(), glm::vec3(0.f, 0.5f, 0.f));
    // The group sits 1 up at the food's size of 2, which makes 2; the stem adds its 0.5 at a scale
    // of 2 x 0.5 = 1, which makes 2.5.
    EXPECT_EQ(built.parts[1]->transform().position(), glm::vec3(0.f, 2.5f, 0.f));
    // The leaf, in a detail inside a detail: scales multiply (2 x 0.5 x 2).
    EXPECT_EQ(built.parts[2]->mesh().size, glm::vec3(2.f));
}

// Covers wrong values and names, then the limits on a look once its details are filled in, and
// last a malformed detail that is refused although no food uses it.
TEST(FoodLookTest, MistakesInALookAreRefusedWithTheirPlace) {
    // Each limit is reached without tripping another. Five references on each of three levels and
    // five boxes on the fourth make 5 x 5 x 5 x 5 = 625 parts, over 400 but only four details
    // deep. NestedDetails(8, 6) stays at 8 details but stacks 8 x 6 = 48 groups, over 32, while
    // its JSON text nests far less. The detail that holds itself is stopped by the count of 8.
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {FoodFile(R"({"name": "a", "look": [{"shape": "star"}]})"),
         "food.json: good[0].look[0]: field \"shape\" = \"star\": must be one of none, sphere, box, "
         "cylinder, cone"},
        {FoodFile(R"({"name": "a", "look": [{"parts": [{"colour": [1, 0, 0]}]}]})"),
         "food.json: good[0].look[0].parts[0]: field \"colour\" = [1,0,0]: unknown field"},
        {FoodFile(R"({"name": "a", "look": [{"shape": "box", "color": [2, 0, 0]}]})"),
         "food.json: good[0].look[0]: field \"color\" = [2,0,0]: must hold three numbers from 0 to 1"},
        {FoodFile(R"({"name": "a", "look": []})"),
         "food.json: good[0]: field \"look\" = []: must hold at least 1"},
        {FoodFile(R"({"name": "a", "look": [{"detail": "skul"}]})", R"({"skull": [{"shape": "box"}]})"),
         "food.json: good[0].look[0]: field \"detail\" = \"skul\": not a name of \"details\" (known: skull)"},
        {FoodFile(R"({"name": "a", "look": [{"detail": "loop"}]})", R"({"loop": [{"detail": "loop"}]})"),
         "details hold details more than 8 deep (one holds itself?)"},
        {FoodFile(
             R"({"name": "a", "look": [{"detail": "d"}]})",
             R"({"d": [{"detail": "e"}, {"detail": "e"}, {"detail": "e"}, {"detail": "e"}, {"detail": "e"}],
                      "e": [{"detail": "f"}, {"detail": "f"}, {"detail": "f"}, {"detail": "f"}, {"detail": "f"}],
                      "f": [{"detail": "g"}, {"detail": "g"}, {"detail": "g"}, {"detail": "g"}, {"detail": "g"}],
                      "g": [{"shape": "box"}, {"shape": "box"}, {"shape": "box"}, {"shape": "box"}, {"shape": "box"}]})"),
         "the look has more than 400 parts (details included)"},
        {FoodFile(R"({"name": "a", "look": [{"detail": "d0"}]})", NestedDetails(8, 6)),
         "the look nests parts more than 32 deep (details included)"},
        {FoodFile(R"({"name": "a"})", R"({"skull": {"shape": "box"}})"),
         "food.json: details: field \"skull\" = {\"shape\":\"box\"}: must be a list of a look part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // Fresh lists for each case, so nothing parsed before a refusal carries over to the next.
        std::vector<FoodSpec> good, bad;
        try {
            ParseFoodFile(c.text, "food.json", good, bad);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // Searched for anywhere in the message, because the texts expected for the limits
            // leave out the place that comes before them.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
