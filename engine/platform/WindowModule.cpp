/*
 * Loads the window module at run time and has its entry function fill in the window.
 */
#include "engine/platform/WindowModule.h"

#include "engine/core/SharedModule.h"

namespace engine {

std::unique_ptr<Window> OpenWindow(const WindowOptions& options) {
    OpenWindowFunction* open = nullptr;
    try {
        open = LoadModuleFunction<OpenWindowFunction>(WindowModuleFile, WindowModuleEntry);
    } catch (const ModuleError& e) {
        // Rethrown as the same type with a hint added; what open throws later passes through
        // unchanged.
        throw ModuleError(std::string("The window cannot be opened: ") + e.what() +
                          ". Run with --headless to play without a window.");
    }
    std::unique_ptr<Window> window;
    open(options, window);
    if (!window) throw std::runtime_error("The window module opened no window");
    return window;
}

}  // namespace engine
