#pragma once
// Finds the labels' font file on the system.
#include <filesystem>
#include <string>

namespace engine::gl {

// The file of the best match for a fontconfig pattern ("sans-serif:bold"); empty when fontconfig
// knows no font at all.
std::filesystem::path FindSystemFont(const std::string& pattern = "sans-serif:bold");

// The labels' font: DejaVu Sans Bold, the font the browser build packs, where Debian's
// fonts-dejavu-core installs it, so the desktop draws the same letters whatever the desktop's own
// font settings prefer (and without starting fontconfig, whose set-up costs milliseconds and
// memory at start); where it is not installed, the system's best sans-serif bold (FindSystemFont).
std::filesystem::path FindLabelFont();

}  // namespace engine::gl
