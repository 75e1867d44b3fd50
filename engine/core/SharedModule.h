#pragma once
// Parts of the program kept in shared objects of their own (the window and its renderer, the HTTP
// sender), loaded with dlopen the first time they are needed: a run that never needs one never
// loads it, nor the system libraries it links.
#include <stdexcept>
#include <string>

namespace engine {

class ModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folders searched for a module, in order (engine::ModuleFolders): the running executable's
// folder, then the installed module folder relative to it.
std::string ModuleSearchPath();

// Loads the module `file` (a file name such as "chowline-window.so") with every symbol bound at once,
// and returns the address of its entry function `entry`. The module stays loaded until the process
// ends. Throws ModuleError naming the file and why it could not be used.
void* LoadModuleEntry(const std::string& file, const char* entry);

template <class Function>
Function* LoadModuleFunction(const std::string& file, const char* entry) {
    return reinterpret_cast<Function*>(LoadModuleEntry(file, entry));
}

}  // namespace engine
