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

}  // namespace engine::gl
