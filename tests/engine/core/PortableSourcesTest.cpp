// What keeps a seed's run the same on every backend, checked in the sources: no standard-library
// distribution anywhere in the game's code (their numbers differ between standard libraries), and the
// C library's transcendental functions (whose last bits differ between C libraries) only where they
// feed drawing, sound or network timing, never the rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Files, by path from the project's root, whose transcendental calls only shape pictures, sounds or
// retry delays. Anything the rules read (the camera's rays, rotations, eases) is not among them.
bool MayUseTheCLibrary(const std::string& file) {
    static const std::vector<std::string> prefixes = {
        "engine/render/gl/",         "engine/render/text/",         "engine/render/MeshData.cpp",
        "engine/render/MeshDetail.", "engine/render/MeshDrawList.", "engine/audio/",
        "engine/platform/sdl/",      "engine/platform/web/",        "engine/analytics/",
    };
    for (const auto& p : prefixes)
        if (file.rfind(p, 0) == 0) return true;
    return false;
}

TEST(PortableSources, NoLibraryDistributionsAndNoLibraryTrigonometryInTheRules) {
    const fs::path root = CHOWLINE_SOURCE_DIR;
    const std::regex distribution(R"(\b\w+_distribution\s*<)");
    const std::regex transcendental(
        R"(\bstd::(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|pow|cbrt|hypot)f?\s*\(|\bglm::(sin|cos|tan|asin|acos|atan|pow|exp|log|slerp|angleAxis|extractEulerAngle\w*|eulerAngles|perspective)\s*\()");
    std::vector<std::string> found;
    for (const char* dir : {"engine", "game", "content", "play", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                if (std::regex_search(line, distribution))
                    found.push_back(rel + ":" + std::to_string(n) + ": " + line);
                if (!MayUseTheCLibrary(rel) && std::regex_search(line, transcendental))
                    found.push_back(rel + ":" + std::to_string(n) + ": " + line);
            }
        }
    }
    std::ostringstream list;
    for (const auto& f : found) list << "\n  " << f;
    EXPECT_TRUE(found.empty()) << "use engine::Random's draws and engine::portable's functions instead:"
                               << list.str();
}

}  // namespace
