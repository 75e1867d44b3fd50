#pragma once
// Where the program's own files are, found from the running executable's folder, so that an
// installed copy (or a build folder moved elsewhere) finds them without any absolute path built in.
// The installed layout, relative to the executable's folder, is set at configure time:
//   <exe folder>/CHOWLINE_MODULE_RELDIR   the modules (chowline-window.so, chowline-http.so)
//   <exe folder>/CHOWLINE_DATA_RELDIR     the read-only data: content/, balance_plot.py
// The build folder mirrors that layout with links, so built and installed programs look alike.
#include <filesystem>
#include <vector>

namespace engine {

// The folder of the running executable (empty when the system cannot tell).
std::filesystem::path ProgramFolder();

// The folders searched for a module, in order: the executable's own folder, then the installed
// module folder beside it.
std::vector<std::filesystem::path> ModuleFolders();

// The folder of the program's read-only data files.
std::filesystem::path DataFolder();

}  // namespace engine
