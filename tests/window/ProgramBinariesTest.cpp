// Shader programs kept between runs as GL program binaries: a later renderer loads them and draws
// the same picture, and a file that does not belong to the program (other sources, cut off, foreign)
// is compiled from source again and written anew, never used.
#include <gmock/gmock.h>

#include <fstream>

#include "WindowFixture.h"
#include "engine/core/FileIO.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/ProgramBinaries.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace window_test {
namespace {

// Neither this source nor the fragment ones carry a #version line, though layout and in/out need
// one; Program is told whether the context is GLES and has to put the fitting line in front.
const char* Vertex = R"(
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
// uColor feeds the output, so the linker keeps it active. An unused uniform could be dropped, and
// Make's check on its location would then fail.
const char* Fragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";
// Same interface as Fragment, with only the swizzle changed, so a store that matched files by
// program name or by uniforms alone would wrongly accept the old binary.
const char* OtherFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor.bgra; }
)";

// Make builds one small program through the store, File and Overwrite read and replace what it
// left on disk, and AddScene serves the test with whole renderers. The cache folder has to be
// absent or empty when a test starts, as the first Make is expected to load nothing.
class ProgramBinariesTest : public WindowFixture {
protected:
    // Only names the folder and does not create it; WithoutAStoreNothingIsWritten relies on that.
    std::filesystem::path Cache() const { return dir.path() / "programs"; }
    // Makes the program "probe" through a fresh store on the cache folder; returns {loaded, saved}.
    std::pair<int, int> Make(const char* fragment = Fragment) {
        // The store is not handed to the program: a program built while a store is alive goes
        // through it, so the store has to be declared first. Being new, it counts from zero, and
        // whatever it loads can only have come from the file.
        engine::gl::ProgramBinaries store(Cache());
        EXPECT_TRUE(store.available()) << "llvmpipe offers program binaries";
        engine::gl::Program program("probe", platform->IsGles(), Vertex, fragment);
        // GL answers -1 for an unknown uniform, so this shows a linked, usable program whether it
        // was compiled or loaded.
        EXPECT_GE(program.Uniform("uColor"), 0);
        return {store.loaded(), store.saved()};
    }
    // A file that cannot be read gives an empty string, so tests check that the result has content
    // before comparing against it.
    std::string File() const {
        return engine::ReadFile(Cache() / "probe.bin", TestFileCap).value_or(std::string());
    }
    // A plain and a striped mesh through the main camera, a UI image and a label over them.
    void AddScene() {
        auto& eye = scene().CreateObject("Camera");
        eye.transform().SetPosition({0.f, 0.f, -10.f});
        eye.AddComponent<engine::Camera>().SetMain(true);
        auto& box = scene().CreateObject("Box");
        box.AddComponent<engine::MeshRenderer>(
            engine::Mesh::Box({2.f, 2.f, 2.f}),
            std::make_shared<engine::Material>("Red", glm::vec4(1, 0, 0, 1)));
        auto belt = std::make_shared<engine::Material>("Belt", glm::vec4(1.f));
        belt->SetMainTexture("stripes");
        auto& plane = scene().CreateObject("Belt");
        plane.transform().SetPosition({0.f, -3.f, 0.f});
        // Unturned, the plane lies flat and the camera would see it edge-on. Turning it by -60
        // degrees about x moves its normal from (0, 1, 0) to about (0, 0.5, -0.87), towards the
        // camera at z = -10.
        plane.transform().SetEulerAngles({-60.f, 0.f, 0.f});
        plane.AddComponent<engine::MeshRenderer>(engine::Mesh::Plane(8.f, 8.f), belt);
        auto& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        auto rect = [&](glm::vec2 position, glm::vec2 size) -> engine::GameObject& {
            auto& go = scene().CreateObject("Rect", &canvas.transform());
            auto& r = go.AddComponent<engine::ui::RectTransform>();
            r.pivot = glm::vec2(0.f);
            r.Place(glm::vec2(0.f), size, position);
            return go;
        };
        rect({40.f, 900.f}, {120.f, 80.f}).AddComponent<engine::ui::Image>().color =
            glm::vec4(0.f, 0.8f, 0.2f, 1.f);
        rect({40.f, 1000.f}, {400.f, 80.f}).AddComponent<engine::ui::Label>().SetText("KEPT 42");
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the next Make opens it. Truncating keeps no tail of a longer file.
    void Overwrite(const std::string& bytes) const {
        std::ofstream(Cache() / "probe.bin", std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(ProgramBinariesTest, AProgramIsCompiledOnceThenLoaded) {
    EXPECT_EQ(Make(), std::make_pair(0, 1));
    EXPECT_FALSE(File().empty());
    EXPECT_EQ(Make(), std::make_pair(1, 0));
    EXPECT_EQ(Make(), std::make_pair(1, 0));
}

TEST_F(ProgramBinariesTest, ChangedSourcesAreCompiledAndKeptAnew) {
    Make();
    const std::string first = File();
    // The program's name is the same, so the new binary replaces the old one in probe.bin instead
    // of lying beside it.
    EXPECT_EQ(Make(OtherFragment), std::make_pair(0, 1)) << "the old binary is not used for new sources";
    EXPECT_NE(File(), first);
    EXPECT_EQ(Make(OtherFragment), std::make_pair(1, 0));
}

TEST_F(ProgramBinariesTest, AFileThatIsNotAWholeBinaryOfTheProgramIsNeverUsed) {
    Make();
    const std::string good = File();
    // Makes sure that the cuts below, to 10 bytes and by 5 bytes, really shorten the file.
    ASSERT_GT(good.size(), 64u);
    std::string lastByteFlipped = good;
    // XOR with a nonzero value changes the byte whatever it was, while the file's length stays
    // right, so only a check of the content can notice.
    lastByteFlipped.back() = static_cast<char>(lastByteFlipped.back() ^ 0x5a);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"cut off in the header", good.substr(0, 10)},
        {"cut off in the binary", good.substr(0, good.size() - 5)},
        {"a byte more", good + "x"},
        {"another magic", "X" + good.substr(1)},
        {"the binary changed", lastByteFlipped},
        {"text", std::string(4096, 'a')},
    };
    for (const auto& [what, bytes] : cases) {
        Overwrite(bytes);
        EXPECT_EQ(Make(), std::make_pair(0, 1)) << what;
        // Comparing with the first file relies on the driver giving the same binary for the same
        // sources each time.
        EXPECT_EQ(File(), good) << what << ": written again";
    }
}

TEST_F(ProgramBinariesTest, WithoutAStoreNothingIsWritten) {
    engine::gl::Program program("probe", platform->IsGles(), Vertex, Fragment);
    EXPECT_GE(program.Uniform("uColor"), 0);
    EXPECT_FALSE(std::filesystem::exists(Cache()));
}

TEST_F(ProgramBinariesTest, ARendererFromKeptProgramsDrawsTheSamePicture) {
    AddScene();
    engine::GlRendererOptions options;
    options.programCache = Cache();
    renderer = std::make_unique<engine::GlRenderer>(*platform, options);
    EXPECT_EQ(renderer->ProgramsLoaded(), 0);
    // Held by value, so the frame drawn by the second renderer cannot overwrite it.
    const engine::RgbaImage compiled = Frame();
    int drawn = 0;
    // Every second pixel in both directions is looked at, so a count of 5000 stands for roughly
    // 20000 pixels drawn.
    for (int y = 0; y < compiled.height; y += 2)
        for (int x = 0; x < compiled.width; x += 2) drawn += !Near(compiled.At(x, y), Background(), 8);
    EXPECT_GT(drawn, 5000) << "the meshes, the image and the label drew";
    // The first renderer goes before the second is made, so the second can take its programs only
    // from the files.
    renderer.reset();
    renderer = std::make_unique<engine::GlRenderer>(*platform, options);
    EXPECT_GE(renderer->ProgramsLoaded(), 3) << "the mesh, particle and UI programs";
    const engine::RgbaImage loaded = Frame();
    ASSERT_EQ(loaded.rgba.size(), compiled.rgba.size());
    // Compared exactly, with no tolerance: both frames come from the same scene and context, so
    // loading must not change a single byte.
    EXPECT_TRUE(loaded.rgba == compiled.rgba) << "the same pixels from the loaded programs";
}

}  // namespace
}  // namespace window_test
