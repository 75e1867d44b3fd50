// The floor of a window start: a bare SDL2 program that opens the game's window (540 x 1170, the
// same OpenGL ES 3.0 context, falling back to desktop OpenGL 3.3 core), clears it, presents one
// frame and logs it, then quits. Nothing of the game: what any SDL2 + GL program pays to show its
// first frame, measured beside the game by scripts/perf.sh.
//
//   window_floor                              one frame, its time logged
//   window_floor --frames N --frame-times F   then N more cleared frames as fast as they go (no
//                                             vsync), each one's milliseconds a line of F: what
//                                             clearing and presenting alone cost a frame
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

const auto g_start = std::chrono::steady_clock::now();

void SetAttributes(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
constexpr unsigned ColorAndDepth = 0x00004000 | 0x00000100;  // GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT

}  // namespace

int main(int argc, char** argv) {
    long frames = 0;
    const char* frameTimes = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || frames < 1 || frames > 1000000) {
                std::fprintf(stderr, "window-floor: --frames: a whole number from 1 to 1000000\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--frame-times") == 0 && i + 1 < argc) {
            frameTimes = argv[++i];
        } else {
            std::fprintf(stderr, "usage: window_floor [--frames N --frame-times FILE]\n");
            return 2;
        }
    }
    if ((frames > 0) != (frameTimes != nullptr)) {
        std::fprintf(stderr, "window-floor: --frames and --frame-times go together\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    for (bool gles : {true, false}) {
        SetAttributes(gles);
        window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 1170,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) break;
        context = SDL_GL_CreateContext(window);
        if (context) break;
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!context) {
        std::fprintf(stderr, "window-floor: no GL context: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    clearColor(0.55f, 0.78f, 0.93f, 1.f);
    clear(ColorAndDepth);
    SDL_GL_SwapWindow(window);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
    std::fprintf(stderr, "First frame presented %.3f s after start\n", seconds);
    if (frames > 0) {
        std::ofstream out(frameTimes);
        if (!out) {
            std::fprintf(stderr, "window-floor: cannot write %s\n", frameTimes);
            return 1;
        }
        SDL_GL_SetSwapInterval(0);
        auto last = std::chrono::steady_clock::now();
        for (long i = 0; i < frames; ++i) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            clear(ColorAndDepth);
            SDL_GL_SwapWindow(window);
            const auto now = std::chrono::steady_clock::now();
            out << std::chrono::duration<double, std::milli>(now - last).count() << '\n';
            last = now;
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
