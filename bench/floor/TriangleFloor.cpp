// Beside the window floor (WindowFloor.cpp), what drawing anything at all adds: the same bare SDL2
// window and OpenGL ES 3.0 context, one shader program of a few lines compiled and linked (then the
// compiler released and its freed heap handed back, as the game does), one triangle drawn over the
// cleared frame, the frame presented and logged. With a software renderer the first draw is where
// the driver generates the machine code of its shaders: measured by itself here, it shows how much of
// the game's memory over the floor any program that draws pays. Not a target; docs/PERFORMANCE.md
// shows it in the breakdown of the window's memory.
#include <SDL.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>

namespace {

const auto g_start = std::chrono::steady_clock::now();

// The few GL entry points used, taken from SDL as the floor takes its own.
using GLuint = unsigned;
using GLint = int;
using GLenum = unsigned;
constexpr GLenum VertexShader = 0x8B31, FragmentShader = 0x8B30, CompileStatus = 0x8B81, LinkStatus = 0x8B82;
constexpr GLenum ArrayBuffer = 0x8892, StaticDraw = 0x88E4, Float = 0x1406, Triangles = 0x0004;
constexpr unsigned ColorAndDepth = 0x00004000 | 0x00000100;

struct Gl {
    void (*ClearColor)(float, float, float, float);
    void (*Clear)(unsigned);
    GLuint (*CreateShader)(GLenum);
    void (*ShaderSource)(GLuint, int, const char* const*, const int*);
    void (*CompileShader)(GLuint);
    void (*GetShaderiv)(GLuint, GLenum, GLint*);
    GLuint (*CreateProgram)();
    void (*AttachShader)(GLuint, GLuint);
    void (*LinkProgram)(GLuint);
    void (*GetProgramiv)(GLuint, GLenum, GLint*);
    void (*DeleteShader)(GLuint);
    void (*UseProgram)(GLuint);
    void (*ReleaseShaderCompiler)();
    void (*GenVertexArrays)(int, GLuint*);
    void (*BindVertexArray)(GLuint);
    void (*GenBuffers)(int, GLuint*);
    void (*BindBuffer)(GLenum, GLuint);
    void (*BufferData)(GLenum, long, const void*, GLenum);
    void (*EnableVertexAttribArray)(GLuint);
    void (*VertexAttribPointer)(GLuint, int, GLenum, unsigned char, int, const void*);
    void (*DrawArrays)(GLenum, int, int);

    template <class F>
    static bool Get(F& f, const char* name) {
        f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
        return f != nullptr;
    }
    bool Load() {
        return Get(ClearColor, "glClearColor") && Get(Clear, "glClear") &&
               Get(CreateShader, "glCreateShader") && Get(ShaderSource, "glShaderSource") &&
               Get(CompileShader, "glCompileShader") && Get(GetShaderiv, "glGetShaderiv") &&
               Get(CreateProgram, "glCreateProgram") && Get(AttachShader, "glAttachShader") &&
               Get(LinkProgram, "glLinkProgram") && Get(GetProgramiv, "glGetProgramiv") &&
               Get(DeleteShader, "glDeleteShader") && Get(UseProgram, "glUseProgram") &&
               Get(ReleaseShaderCompiler, "glReleaseShaderCompiler") &&
               Get(GenVertexArrays, "glGenVertexArrays") && Get(BindVertexArray, "glBindVertexArray") &&
               Get(GenBuffers, "glGenBuffers") && Get(BindBuffer, "glBindBuffer") &&
               Get(BufferData, "glBufferData") && Get(EnableVertexAttribArray, "glEnableVertexAttribArray") &&
               Get(VertexAttribPointer, "glVertexAttribPointer") && Get(DrawArrays, "glDrawArrays");
    }
};

const char* VertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
const char* FragmentSource = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.6, 0.1, 1.0); }
)";

GLuint Compile(const Gl& gl, GLenum kind, const char* source) {
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, CompileStatus, &ok);
    return ok ? shader : 0;
}

}  // namespace

int main(int argc, char**) {
    if (argc > 1) {
        std::fprintf(stderr, "usage: window_floor_triangle (no options)\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "triangle-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window =
        SDL_CreateWindow("triangle floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 1170,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    Gl gl{};
    if (!context || !gl.Load()) {
        std::fprintf(stderr, "triangle-floor: no OpenGL ES 3.0 context: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    GLuint vs = Compile(gl, VertexShader, VertexSource), fs = Compile(gl, FragmentShader, FragmentSource);
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, LinkStatus, &linked);
    if (!vs || !fs || !linked) {
        std::fprintf(stderr, "triangle-floor: the shader program does not build\n");
        return 1;
    }
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    gl.ReleaseShaderCompiler();
    malloc_trim(0);

    const float corners[] = {-0.6f, -0.4f, 0.6f, -0.4f, 0.f, 0.5f};
    GLuint vao = 0, buffer = 0;
    gl.GenVertexArrays(1, &vao);
    gl.BindVertexArray(vao);
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(ArrayBuffer, buffer);
    gl.BufferData(ArrayBuffer, sizeof corners, corners, StaticDraw);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, Float, 0, 0, nullptr);
    gl.ClearColor(0.55f, 0.78f, 0.93f, 1.f);
    gl.Clear(ColorAndDepth);
    gl.UseProgram(program);
    gl.DrawArrays(Triangles, 0, 3);
    SDL_GL_SwapWindow(window);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
    std::fprintf(stderr, "First frame presented %.3f s after start\n", seconds);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
