#pragma once
// Owning, move-only handles for OpenGL objects; each deletes its object when it goes.
// The OpenGL ES 3.0 API, which is also what the renderer uses of a desktop OpenGL 3.3 core
// context: linked straight to the system's GL library (libGLESv2 of GLVND, whose entry points
// dispatch to the current context of either kind), or WebGL 2 in the browser.
#include <GLES3/gl3.h>

#include <utility>

namespace engine::gl {

template <class Kind>
class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint id) : _id(id) {}
    ~Handle() { Reset(); }
    Handle(Handle&& other) noexcept : _id(std::exchange(other._id, 0)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Reset();
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // A fresh object of this kind (buffers, vertex arrays, textures).
    static Handle Make() { return Handle(Kind::Create()); }
    GLuint id() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    void Reset() {
        if (_id) Kind::Delete(_id);
        _id = 0;
    }

private:
    GLuint _id = 0;
};

struct BufferKind {
    static GLuint Create() {
        GLuint id = 0;
        glGenBuffers(1, &id);
        return id;
    }
    static void Delete(GLuint id) { glDeleteBuffers(1, &id); }
};
struct VertexArrayKind {
    static GLuint Create() {
        GLuint id = 0;
        glGenVertexArrays(1, &id);
        return id;
    }
    static void Delete(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct TextureKind {
    static GLuint Create() {
        GLuint id = 0;
        glGenTextures(1, &id);
        return id;
    }
    static void Delete(GLuint id) { glDeleteTextures(1, &id); }
};
struct ShaderKind {
    static void Delete(GLuint id) { glDeleteShader(id); }
};
struct ProgramKind {
    static void Delete(GLuint id) { glDeleteProgram(id); }
};

using Buffer = Handle<BufferKind>;
using VertexArray = Handle<VertexArrayKind>;
using Texture = Handle<TextureKind>;
using Shader = Handle<ShaderKind>;
using ProgramHandle = Handle<ProgramKind>;

}  // namespace engine::gl
