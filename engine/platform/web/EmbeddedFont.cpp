// The browser has no fontconfig: the labels' font is the DejaVu Sans Bold file that the build packs
// beside the content (web/CMakeLists.txt), the same font the desktop finds on a Debian system.
#include <system_error>

#include "engine/render/gl/FontLocator.h"

namespace engine::gl {

std::filesystem::path FindSystemFont(const std::string& /*pattern*/) {
    std::filesystem::path font = "/fonts/DejaVuSans-Bold.ttf";
    std::error_code ec;
    return std::filesystem::is_regular_file(font, ec) ? font : std::filesystem::path();
}

std::filesystem::path FindLabelFont() {
    return FindSystemFont();
}

}  // namespace engine::gl
