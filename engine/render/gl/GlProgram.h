#pragma once
// A linked shader program from GLSL bodies shared by OpenGL ES 3.0 and OpenGL 3.3 core: the
// version line (and ES precision) is prefixed to each body here. While a ProgramBinaries store is
// current, the program is loaded from the binary it kept and, when there is none yet, saved to it.
#include <string>

#include "engine/render/gl/GlHandles.h"

namespace engine::gl {

class Program {
public:
    // Throws std::runtime_error with the compiler's or linker's log, naming `name`.
    Program(const std::string& name, bool gles, const std::string& vertexBody,
            const std::string& fragmentBody);

    GLuint id() const { return _program.id(); }
    void Use() const { glUseProgram(_program.id()); }
    // -1 when the program has no such active uniform.
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program.id(), name); }

private:
    ProgramHandle _program;
};

// Once every program is made: when one was compiled from source since the last call, tells the
// driver its GLSL compiler is not needed again (Mesa then frees the built-in function library it
// made on the first compile, several megabytes) and hands the heap pages freed by compiling back
// to the system. Returns whether there was anything to release.
bool ReleaseShaderCompiler(bool gles);

}  // namespace engine::gl
