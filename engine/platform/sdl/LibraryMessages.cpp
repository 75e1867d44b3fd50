/*
 * Sends what ALSA and the Wayland client print about themselves to the debug log.
 * RouteLibraryMessages finds each library's handler setter by name at run time and passes it a
 * callback. The callbacks expand the printf-style arguments through Formatted and log the text.
 */
#include "engine/platform/sdl/LibraryMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

std::string Formatted(const char* format, std::va_list args) {
    // Longer messages are cut to 1023 characters and the terminator.
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    std::string line = text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// ALSA's error handler: the same text ALSA would print, as a debug line.
void AlsaMessage(const char* file, int line, const char* function, int err, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = Formatted(format, args);
    va_end(args);
    // Either sign of error code works: -2 and 2 both give the text for errno 2; 0 adds nothing.
    if (err) text += std::string(": ") + std::strerror(err < 0 ? -err : err);
    Log::Debug("ALSA lib {}:{}:({}) {}", file ? file : "?", line, function ? function : "?", text);
}

void WaylandMessage(const char* format, std::va_list args) {
    Log::Debug("Wayland: {}", Formatted(format, args));
}

// `entry` of the library `soname` if the process has it loaded already (SDL links both).
void* LoadedEntry(const char* soname, const char* entry) {
    // RTLD_NOLOAD never loads the library, but a successful call still takes a reference, hence
    // the dlclose below.
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (!library) return nullptr;
    void* address = ::dlsym(library, entry);
    ::dlclose(library);  // SDL's own reference keeps it loaded
    return address;
}

}  // namespace

void RouteLibraryMessages() {
    static std::once_flag once;
    // SdlPlatform and SdlAudio both call this; only the first call looks, so a library loaded
    // later keeps its own handler.
    std::call_once(once, [] {
        using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (auto* set = reinterpret_cast<int (*)(AlsaHandler)>(
                LoadedEntry("libasound.so.2", "snd_lib_error_set_handler")))
            set(&AlsaMessage);
        using WaylandHandler = void (*)(const char*, std::va_list);
        if (auto* set = reinterpret_cast<void (*)(WaylandHandler)>(
                LoadedEntry("libwayland-client.so.0", "wl_log_set_handler_client")))
            set(&WaylandMessage);
    });
}

}  // namespace engine::sdl
