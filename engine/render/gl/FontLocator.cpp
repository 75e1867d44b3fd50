/*
 * Finds a font file on disk, trying a fixed path first for labels and otherwise asking fontconfig
 * for the closest match; an empty path means nothing usable was found.
 */
#include "engine/render/gl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace engine::gl {
namespace {
struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
}  // namespace

std::filesystem::path FindSystemFont(const std::string& pattern) {
    // Loads a separate configuration owned by this call, so each call pays for loading it again.
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) return {};
    std::unique_ptr<FcPattern, PatternDeleter> wanted(
        FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())));
    if (!wanted) return {};
    // Both substitutions must run before FcFontMatch, which expects a pattern with the configured
    // rules and defaults filled in.
    FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(config.get(), wanted.get(), &result));
    if (!match) return {};
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
    // The string belongs to the matched pattern, so it is copied into the path before that is
    // destroyed.
    std::filesystem::path path(reinterpret_cast<const char*>(file));
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::filesystem::path();
}

std::filesystem::path FindLabelFont() {
    const std::filesystem::path packaged = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::error_code ec;
    return std::filesystem::is_regular_file(packaged, ec) ? packaged : FindSystemFont();
}

}  // namespace engine::gl
