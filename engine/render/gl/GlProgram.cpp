/*
 * Turns two GLSL bodies into a linked program, either from the binary kept by this thread's
 * current ProgramBinaries store or by compiling and linking the sources, after which the result is
 * offered to that store. A per-thread count of source builds ties the constructor to
 * ReleaseShaderCompiler, which has work only when something was compiled since its last call. All
 * of it needs a current GL context.
 */
#include "engine/render/gl/GlProgram.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/render/gl/ProgramBinaries.h"

namespace engine::gl {
namespace {

// Raised only after a successful link from source; a program loaded from a binary leaves it alone,
// as it never woke the compiler.
thread_local int g_compiledSinceRelease = 0;

#ifndef __EMSCRIPTEN__
// Whether the current context is desktop OpenGL of at least major.minor ("4.6 (Core Profile) Mesa
// …"; an OpenGL ES context's version string starts "OpenGL ES").
bool DesktopVersionAtLeast(int major, int minor) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int got[2] = {0, 0};
    if (!version || std::sscanf(version, "%d.%d", &got[0], &got[1]) != 2) return false;
    // For 4.1, "4.6" passes on the minor number and "3.3" fails. An ES string starts with letters,
    // so the scan above reads no number and the answer is false.
    return got[0] > major || (got[0] == major && got[1] >= minor);
}

// Asks name by name, because a core profile context no longer offers the single extension string.
bool HasExtension(std::string_view name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (const auto* e =
                reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            e && name == e)
            return true;
    return false;
}
#endif

std::string InfoLog(GLuint id, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one zero byte, so that a log of length 0 still reads as an empty string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program) {
        glGetProgramInfoLog(id, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(id, length, nullptr, log.data());
    }
    return std::string(log.data());
}

Shader Compile(const std::string& name, GLenum type, const std::string& source) {
    // Owned before it compiles, so the throw below also deletes the shader.
    Shader shader(glCreateShader(type));
    const char* text = source.c_str();
    glShaderSource(shader.id(), 1, &text, nullptr);
    glCompileShader(shader.id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
        throw std::runtime_error("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + InfoLog(shader.id(), false));
    return shader;
}

}  // namespace

Program::Program(const std::string& name, bool gles, const std::string& vertexBody,
                 const std::string& fragmentBody) {
    // The version line must come first in the source. As part of both full sources it also enters
    // the store's key.
    const std::string header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const std::string vertex = header + vertexBody, fragment = header + fragmentBody;
    _program = ProgramHandle(glCreateProgram());
    const ProgramBinaries* binaries = ProgramBinaries::Current();
    // Stays empty without an available store; the save at the end relies on that before it uses
    // the pointer.
    std::string key;
    if (binaries && binaries->available()) {
        key = binaries->Key(name, vertex, fragment);
        if (binaries->Load(name, key, _program.id())) return;
        // A refused binary may leave the program in any state: start again from a fresh one.
        _program = ProgramHandle(glCreateProgram());
        binaries->PrepareForSave(_program.id());
    }
    Shader vs = Compile(name, GL_VERTEX_SHADER, vertex);
    Shader fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    glAttachShader(_program.id(), vs.id());
    glAttachShader(_program.id(), fs.id());
    glLinkProgram(_program.id());
    GLint ok = GL_FALSE;
    glGetProgramiv(_program.id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
        throw std::runtime_error("Shader " + name + " does not link: " + InfoLog(_program.id(), true));
    // A shader still attached would outlive its handle until the program goes; detached, both are
    // freed when this constructor returns.
    glDetachShader(_program.id(), vs.id());
    glDetachShader(_program.id(), fs.id());
    ++g_compiledSinceRelease;
    if (!key.empty()) binaries->Save(name, key, _program.id());
}

bool ReleaseShaderCompiler(bool gles) {
    if (g_compiledSinceRelease == 0) return false;
    g_compiledSinceRelease = 0;
#ifndef __EMSCRIPTEN__
    // Core in OpenGL ES 2.0 and OpenGL 4.1; desktop 3.3 has it through ARB_ES2_compatibility.
    if (gles || DesktopVersionAtLeast(4, 1) || HasExtension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
#else
    (void)gles;
    glReleaseShaderCompiler();
#endif
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return true;
}

}  // namespace engine::gl
