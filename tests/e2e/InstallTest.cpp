// The installed game: `cmake --install` into a folder, which is then moved elsewhere, as a package
// manager or a user copying the tree would. The moved copy plays from its own content, loads its
// modules from its own folder, names its own files when one is missing, still takes another content
// folder from the environment or --content, and reports the project's version.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/ClosedPort.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessResult;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int LevelLineCount(const std::string& out) {
    int n = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) n += line.rfind("level ", 0) == 0;
    return n;
}

// Installs the build into a fresh folder and moves it to another place; the second is the prefix
// the tests use, so nothing can reach the install through the path it was made with.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = std::make_unique<TempDir>();
        auto made = root_->path() / "made";
        auto r =
            testsupport::Run({CHOWLINE_CMAKE, "--install", CHOWLINE_BUILD_DIR, "--prefix", made.string()});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        fs::rename(made, root_->path() / "moved");
    }
    static void TearDownTestSuite() { root_.reset(); }

    static fs::path Prefix() { return root_->path() / "moved"; }
    static fs::path Game() { return Prefix() / "games" / "chowline"; }
    static fs::path Content() { return Prefix() / "share" / "games" / "chowline" / "content"; }

    // The installed game with the content variable unset unless `env` sets it.
    static ProcessResult Play(std::vector<std::string> args, std::vector<std::string> env = {}) {
        args.insert(args.begin(), Game().string());
        if (!testsupport::Overridden("CHOWLINE_CONTENT_DIR=", env)) env.push_back("CHOWLINE_CONTENT_DIR=");
        return testsupport::Run(args, env);
    }

    TempDir data_;

private:
    static inline std::unique_ptr<TempDir> root_;
};

TEST_F(InstallTest, TheMovedCopyPlaysFromItsOwnFilesAndLoadsItsOwnModules) {
    ASSERT_TRUE(fs::is_regular_file(Game()));
    auto r = Play(
        {"--headless", "--autoplay", "--levels", "1", "--seed", "1", "--data-dir", data_.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LevelLineCount(r.out), 1) << r.out;

    // The HTTP sender, loaded for a configured server, comes from the installed module folder.
    auto sent = Play(
        {"--headless", "--frames", "2", "--data-dir", data_.path().string()},
        {"LD_DEBUG=libs", "CHOWLINE_ANALYTICS_URL=http://127.0.0.1:" + std::to_string(ClosedPort()) + "/b",
         "CHOWLINE_ANALYTICS_KEY=0123456789abcdef0123456789abcdef"});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    const std::string module = (Prefix() / "lib" / "games" / "chowline" / "chowline-http.so").string();
    EXPECT_NE(sent.err.find("calling init: " + module), std::string::npos) << sent.err.substr(0, 3000);
}

TEST_F(InstallTest, AMissingContentFileIsNamedInTheInstalledFolderAndAnotherFolderCanBeNamed) {
    TempDir other;
    for (const auto& f : fs::directory_iterator(Content()))
        fs::copy_file(f.path(), other.path() / f.path().filename());
    fs::rename(Content() / "levels.json", data_.path() / "levels.json.away");
    auto r = Play({"--headless", "--frames", "1", "--data-dir", data_.path().string()});
    fs::rename(data_.path() / "levels.json.away", Content() / "levels.json");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find((Content() / "levels.json").string()), std::string::npos) << r.err;

    // The environment and --content still name another folder, --content first.
    const std::string nowhere = (data_.path() / "no-content").string();
    auto fromEnv = Play({"--headless", "--frames", "1", "--data-dir", data_.path().string()},
                        {"CHOWLINE_CONTENT_DIR=" + nowhere});
    EXPECT_EQ(fromEnv.exitCode, 1);
    EXPECT_NE(fromEnv.err.find(nowhere + "/levels.json"), std::string::npos) << fromEnv.err;
    auto fromOption = Play({"--headless", "--frames", "1", "--content", other.path().string(), "--data-dir",
                            data_.path().string()},
                           {"CHOWLINE_CONTENT_DIR=" + nowhere});
    EXPECT_EQ(fromOption.exitCode, 0) << fromOption.err;
}

TEST_F(InstallTest, TheVersionIsTheProjectsInTheProgramAndItsMetadata) {
    auto r = Play({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "chowline " CHOWLINE_VERSION "\n");
    const std::string metainfo = Read(Prefix() / "share" / "metainfo" / "org.chowline.Chowline.metainfo.xml");
    EXPECT_NE(metainfo.find("<release version=\"" CHOWLINE_VERSION "\""), std::string::npos) << metainfo;
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "share" / "applications" / "org.chowline.Chowline.desktop"));
    for (const char* size : {"32x32", "48x48", "64x64", "128x128", "192x192", "256x256", "512x512"})
        EXPECT_TRUE(fs::is_regular_file(Prefix() / "share" / "icons" / "hicolor" / size / "apps" /
                                        "org.chowline.Chowline.png"))
            << size;
}

}  // namespace
