#pragma once
// Owning handles for SDL objects: unique_ptr with the matching SDL release function, and the one
// place where SDL error codes become exceptions.
#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace engine::sdl {

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct HapticDeleter {
    void operator()(SDL_Haptic* h) const { SDL_HapticClose(h); }
};

using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using HapticPtr = std::unique_ptr<SDL_Haptic, HapticDeleter>;

// An OpenGL context; deleted before its window.
class GlContext {
public:
    GlContext() = default;
    explicit GlContext(SDL_GLContext context) : _context(context) {}
    ~GlContext() { Reset(); }
    GlContext(GlContext&& other) noexcept : _context(other._context) { other._context = nullptr; }
    GlContext& operator=(GlContext&& other) noexcept {
        if (this != &other) {
            Reset();
            _context = other._context;
            other._context = nullptr;
        }
        return *this;
    }
    SDL_GLContext get() const { return _context; }
    explicit operator bool() const { return _context != nullptr; }
    void Reset() {
        if (_context) SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }

private:
    SDL_GLContext _context = nullptr;
};

// A subsystem of SDL kept initialised while the guard lives (SDL counts the initialisations).
class SubsystemGuard {
public:
    SubsystemGuard() = default;
    explicit SubsystemGuard(Uint32 flags) : _flags(flags) {}
    ~SubsystemGuard() {
        if (_flags) SDL_QuitSubSystem(_flags);
    }
    SubsystemGuard(SubsystemGuard&& other) noexcept : _flags(other._flags) { other._flags = 0; }
    SubsystemGuard& operator=(SubsystemGuard&& other) noexcept {
        std::swap(_flags, other._flags);
        return *this;
    }
    explicit operator bool() const { return _flags != 0; }

private:
    Uint32 _flags = 0;
};

// `what`, with SDL's own explanation appended.
inline std::string WithSdlError(const std::string& what) {
    const char* error = SDL_GetError();
    return error && *error ? what + ": " + error : what;
}

// Throws std::runtime_error for a failed SDL call, naming what was attempted and SDL's reason.
[[noreturn]] inline void ThrowSdlError(const std::string& what) {
    throw std::runtime_error(WithSdlError(what));
}

}  // namespace engine::sdl
