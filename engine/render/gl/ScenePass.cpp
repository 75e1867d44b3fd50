/*
 * Draws a scene's meshes and its camera-facing sprites with instanced OpenGL calls. The
 * constructor builds the shaders and puts the geometry into shared vertex and index buffers. Draw
 * then sorts the visible renderers into batches, uploads their instances in one go and issues a
 * draw per batch. DrawSprites fills instances of the same layout itself and reuses the textured
 * program and the plane mesh. Both go through one vertex array whose per-instance pointers are
 * moved before a draw, so the buffer holding the instances has to be bound at that moment. A GL
 * context must be current throughout, from construction on.
 */
#include "engine/render/gl/ScenePass.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"
#include "engine/render/gl/Textures.h"

namespace engine::gl {
namespace {

// Per vertex: the unit mesh's position, normal and texture coordinates. Per instance: the model and
// normal matrices, the colour and the texture's scale and offset (MeshInstance). Built twice: with
// TEXTURED for textured materials, without for plain colours, which then neither carry texture
// coordinates nor sample (a software renderer runs both sides of a branch, and sampling a white
// texture was a third of its work).
const char* VertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aTexTransform;  // scale in xy, offset in zw
uniform mat4 uViewProjection;
out vec3 vNormal;
#ifdef TEXTURED
out vec2 vUv;
#endif
flat out vec4 vColor;
void main() {
    vNormal = aNormalMatrix * aNormal;
#ifdef TEXTURED
    vUv = aUv * aTexTransform.xy + aTexTransform.zw;
#endif
    vColor = aColor;
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

// Interpolation shortens normals between vertices, so they are made unit length again before the
// dot product. Ambient and directional light add up to at most 1: with uAmbient 0.42, a face
// towards the light gets 1, one at 60 degrees 0.42 + 0.58 * 0.5 = 0.71, and one turned away 0.42.
// Alpha is left unlit.
const char* FragmentShader = R"(
in vec3 vNormal;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
flat in vec4 vColor;
uniform vec3 uToLight;
uniform float uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float light = uAmbient + (1.0 - uAmbient) * max(dot(n, uToLight), 0.0);
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    fragColor = vec4(base.rgb * light, base.a);
}
)";

// Upload fills _geometry for the kinds listed here, indexed by the enum's value. A new kind needs
// an entry here and room in that array, or its draws find no triangles.
constexpr MeshKind Kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Cone,
                              MeshKind::Plane};
// These must match the layout locations in the vertex shader. A matrix takes one location per
// column, so the model matrix fills 3 to 6 and the normal matrix 7 to 9.
constexpr GLuint ModelAt = 3, NormalMatrixAt = 7, ColorAt = 10, TexTransformAt = 11;

// While a buffer is bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* Offset(std::uintptr_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

// The defines go in front of the source so that its #ifdef lines see them. The uniform lookups
// need the finished program, which is declared before them and so is built first.
ScenePass::MeshProgram::MeshProgram(const std::string& name, bool gles, const std::string& defines)
    : program(name, gles, defines + VertexShader, defines + FragmentShader),
      uViewProjection(program.Uniform("uViewProjection")),
      uTexture(program.Uniform("uTexture")),
      uToLight(program.Uniform("uToLight")),
      uAmbient(program.Uniform("uAmbient")) {}

void ScenePass::MeshProgram::Use(const glm::mat4& viewProjection, const Lighting& lighting) const {
    // glUniform calls write to the current program, so this has to come first.
    program.Use();
    glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The shader wants the way to the light, while Lighting holds the way it travels. The
    // direction must not have zero length, as normalising divides by it.
    glm::vec3 toLight = -glm::normalize(lighting.direction);
    glUniform3fv(uToLight, 1, glm::value_ptr(toLight));
    glUniform1f(uAmbient, lighting.ambient);
    // The sampler reads texture unit 0, the unit Draw and DrawSprites bind to. A negative location
    // means that the program has no such uniform.
    if (uTexture >= 0) glUniform1i(uTexture, 0);
}

ScenePass::ScenePass(bool gles)
    : _plain("mesh", gles, ""),
      _textured("textured mesh", gles, "#define TEXTURED\n"),
      _vao(VertexArray::Make()),
      _vertices(Buffer::Make()),
      _indices(Buffer::Make()),
      _instanceBuffer(Buffer::Make()),
      _stripes(MakeStripesTexture()),
      _softDot(MakeSoftDotTexture()),
      _spriteBuffer(Buffer::Make()) {
    Upload();
}

// Every shape at every level of detail in one vertex and one index buffer, behind one vertex array.
void ScenePass::Upload() {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    for (MeshKind kind : Kinds) {
        auto& levels = _geometry[static_cast<size_t>(kind)];
        for (size_t level = 0; level < levels.size(); ++level) {
            // Shapes that are not round gain nothing from more segments, so their further levels
            // point at the triangles of level 0 instead of storing copies.
            if (!IsRound(kind) && level > 0) {
                levels[level] = levels[0];  // one shape for every level
                continue;
            }
            MeshData data = BuildMesh(kind, DetailSegments[level]);
            size_t base = vertices.size();
            // Checked before the indices are narrowed below: at most 65535 vertices means a
            // highest index of 65534, which a 16-bit index holds.
            if (base + data.vertices.size() > 0xffff)
                throw std::runtime_error("The built-in meshes do not fit 16-bit indices");
            // Taken before this mesh's indices are appended, so it marks where they will start.
            // With 300 indices already stored, the offset is 600 bytes.
            levels[level] = {indices.size() * sizeof(std::uint16_t),
                             static_cast<GLsizei>(data.indices.size())};
            vertices.insert(vertices.end(), data.vertices.begin(), data.vertices.end());
            // A mesh counts its vertices from 0, so its indices move up by the vertices already
            // stored: with 24 before it, index 3 becomes 27.
            for (std::uint16_t i : data.indices) indices.push_back(static_cast<std::uint16_t>(base + i));
        }
    }
    glBindVertexArray(_vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it must be made while _vao is bound. The draws
    // rely on it and bind no index buffer themselves.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    // A divisor of 1 advances these attributes once per instance instead of once per vertex. Their
    // pointers are left to PointInstancesAt.
    for (GLuint at = ModelAt; at <= TexTransformAt; ++at) {
        glEnableVertexAttribArray(at);
        glVertexAttribDivisor(at, 1);
    }
    glBindVertexArray(0);
}

// The per-instance attributes read from instance `first` of the instance buffer on (GL ES 3.0 has no
// base instance for draws, so each batch moves the pointers instead).
void ScenePass::PointInstancesAt(std::uint32_t first) {
    // glVertexAttribPointer stores the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
    // the caller must have bound both _vao and its instance buffer.
    const std::uintptr_t base = first * sizeof(MeshInstance);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    // GL takes a matrix attribute as separate columns: column i of the model matrix lies i vec4s
    // into it, and the normal matrix below steps by vec3s.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(ModelAt + i, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, model) + i * sizeof(glm::vec4)));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(NormalMatrixAt + i, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, normalMatrix) + i * sizeof(glm::vec3)));
    glVertexAttribPointer(ColorAt, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(TexTransformAt, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, texTransform)));
}

// The 0 returned here tells Draw to pick the plain program; it is not bound as a texture.
GLuint ScenePass::TextureFor(std::string_view name) {
    if (name.empty() || name == "white") return 0;
    if (name == "stripes") return _stripes.id();
    // Draw asks again for each batch, so remembering the name keeps one bad material from filling
    // the log.
    if (!_unknownTextures.contains(name)) {
        _unknownTextures.emplace(name);
        Log::Error(
            "The renderer knows no texture \"{}\" (it knows \"stripes\" and \"white\"); drawing it white",
            name);
    }
    return 0;
}

ScenePass::Counts ScenePass::Draw(const Scene& scene, const Camera& camera, const Lighting& lighting,
                                  float viewportHeight) {
    _list.Build(scene, camera, MeshView{viewportHeight});
    Counts counts;
    counts.meshes = static_cast<int>(_list.instances().size());
    counts.culled = _list.culled();
    // Leaves before any GL state is touched; the culled count is already filled in.
    if (_list.instances().empty()) return counts;

    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(_vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer.id());
    // All batches share this one upload. The buffer must stay bound through the loop, since
    // PointInstancesAt refers to it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_list.instances().size() * sizeof(MeshInstance)),
                 _list.instances().data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The loop changes GL state only when a batch differs from the last. These starting values
    // match no real program, texture or facing, so the first use sets each.
    bool blending = false;
    const MeshProgram* program = nullptr;
    GLuint texture = 0;
    GLenum front = 0;
    for (const MeshBatch& batch : _list.batches()) {
        // This switch is one-way and relies on opaque batches coming first: an opaque batch after
        // it would write no depth. The depth test stays on, so opaque meshes still hide
        // see-through ones behind them.
        if (batch.transparent && !blending) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 *
            // 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        const GLuint t = TextureFor(batch.texture);
        if (const MeshProgram* p = t ? &_textured : &_plain; p != program) {
            p->Use(viewProjection, lighting);
            program = p;
        }
        // A binding belongs to the texture unit, not the program, so a plain batch between two
        // striped ones costs no second bind.
        if (t && t != texture) {
            glBindTexture(GL_TEXTURE_2D, t);
            texture = t;
        }
        // The view matrix turns the left-handed world into GL's right-handed eye space, a mirror:
        // outward faces reach the screen clockwise, unless the object's own matrix mirrors them back.
        if (GLenum f = batch.mirrored ? GL_CCW : GL_CW; f != front) {
            glFrontFace(f);
            front = f;
        }
        PointInstancesAt(batch.first);
        const Geometry& g = _geometry[static_cast<size_t>(batch.kind)][static_cast<size_t>(batch.detail)];
        glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_SHORT, Offset(g.offset),
                                static_cast<GLsizei>(batch.count));
        ++counts.drawCalls;
        // Three indices make a triangle: 36 indices drawn for 10 instances count as 120.
        counts.triangles += g.count / 3 * static_cast<int>(batch.count);
    }
    // Depth writes must come back on, as the mask also blocks glClear from clearing the depth
    // buffer.
    if (blending) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    return counts;
}

int ScenePass::DrawSprites(const std::vector<Sprite>& sprites, const Camera& camera,
                           const Lighting& lighting) {
    if (sprites.empty()) return 0;
    // Each sprite is the plane mesh (x and z across, its normal up y) stood up to face the camera.
    // Its normal is turned to the light, so the light leaves its colour as it is.
    const glm::vec3 right = camera.transform().right(), up = camera.transform().up();
    // Computed just as in MeshProgram::Use, so the shader's dot product comes to 1 and the light
    // to uAmbient + (1 - uAmbient) = 1.
    const glm::vec3 toLight = -glm::normalize(lighting.direction);
    const glm::vec3 towardsEye = -camera.transform().forward();
    _spriteInstances.clear();
    for (const Sprite& s : sprites) {
        MeshInstance& m = _spriteInstances.emplace_back();
        const float side = 2.f * s.halfSize;
        // The columns say where the plane's axes go: x to the camera's right, y towards the eye, z
        // to its up. Only the two axes across are scaled.
        m.model = glm::mat4(glm::vec4(right * side, 0.f), glm::vec4(towardsEye, 0.f),
                            glm::vec4(up * side, 0.f), glm::vec4(s.centre, 1.f));
        // The plane's normal (0, 1, 0) picks out the middle column, so the other two can stay
        // zero.
        m.normalMatrix = glm::mat3(glm::vec3(0.f), toLight, glm::vec3(0.f));
        m.color = s.color;
        m.texTransform = glm::vec4(1.f, 1.f, 0.f, 0.f);
    }
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    _textured.Use(viewProjection, lighting);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _softDot.id());
    glEnable(GL_DEPTH_TEST);
    // Nearer meshes still hide sprites, but sprites do not cut holes in one another. They blend in
    // the order given; nothing here sorts them.
    glDepthMask(GL_FALSE);
    // Without culling, the facing left set by Draw does not matter.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, _spriteBuffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_spriteInstances.size() * sizeof(MeshInstance)),
                 _spriteInstances.data(), GL_STREAM_DRAW);
    // Moves the shared vertex array's pointers to the sprite buffer; Draw sets them anew for each
    // of its batches.
    PointInstancesAt(0);
    const Geometry& g = _geometry[static_cast<size_t>(MeshKind::Plane)][0];
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_SHORT, Offset(g.offset),
                            static_cast<GLsizei>(_spriteInstances.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

}  // namespace engine::gl
