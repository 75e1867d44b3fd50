#include "engine/render/gl/ScenePass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/MeshData.h"
#include "engine/render/gl/Textures.h"

namespace engine::gl {
namespace {

const char* VertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTexTransform;  // scale in xy, offset in zw
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTexTransform.xy + uTexTransform.zw;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* FragmentShader = R"(
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform float uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float light = uAmbient + (1.0 - uAmbient) * max(dot(n, uToLight), 0.0);
    vec4 base = uColor * texture(uTexture, vUv);
    fragColor = vec4(base.rgb * light, base.a);
}
)";

constexpr MeshKind Kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Cone,
                              MeshKind::Plane};

// A flat size (the plane's y) would make the normal matrix singular; a flat axis keeps its normals.
glm::vec3 NormalSafe(glm::vec3 size) {
    for (int i = 0; i < 3; ++i)
        if (size[i] == 0.f) size[i] = 1.f;
    return size;
}

}  // namespace

ScenePass::ScenePass(bool gles)
    : _program("mesh", gles, VertexShader, FragmentShader),
      _uModel(_program.Uniform("uModel")),
      _uViewProjection(_program.Uniform("uViewProjection")),
      _uNormalMatrix(_program.Uniform("uNormalMatrix")),
      _uTexTransform(_program.Uniform("uTexTransform")),
      _uColor(_program.Uniform("uColor")),
      _uTexture(_program.Uniform("uTexture")),
      _uToLight(_program.Uniform("uToLight")),
      _uAmbient(_program.Uniform("uAmbient")),
      _white(MakeWhiteTexture()),
      _stripes(MakeStripesTexture()) {
    for (MeshKind kind : Kinds) {
        MeshData data = BuildMesh(kind);
        GpuMesh& mesh = _meshes[static_cast<size_t>(kind)];
        mesh.vao = VertexArray::Make();
        mesh.vertices = Buffer::Make();
        mesh.indices = Buffer::Make();
        glBindVertexArray(mesh.vao.id());
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.id());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        mesh.count = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);
}

GLuint ScenePass::TextureFor(const std::string& name) {
    if (name.empty() || name == "white") return _white.id();
    if (name == "stripes") return _stripes.id();
    if (_unknownTextures.insert(name).second)
        Log::Error(
            "The renderer knows no texture \"{}\" (it knows \"stripes\" and \"white\"); drawing it white",
            name);
    return _white.id();
}

int ScenePass::Draw(const Scene& scene, const Camera& camera, const Lighting& lighting) {
    _opaque.clear();
    _transparent.clear();
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    for (const auto& root : scene.roots())
        root->Visit(false, [&](const GameObject& go) {
            for (const auto& c : go.components()) {
                const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
                if (!r || !r->enabled()) continue;
                if (r->sharedMaterial().color().a < 0.999f) {
                    _transparent.emplace_back(glm::dot(r->transform().position() - eye, forward), r);
                } else {
                    _opaque.push_back(r);
                }
            }
            return true;
        });
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    _program.Use();
    glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glm::vec3 toLight = -glm::normalize(lighting.direction);
    glUniform3fv(_uToLight, 1, glm::value_ptr(toLight));
    glUniform1f(_uAmbient, lighting.ambient);
    glUniform1i(_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const MeshRenderer* r : _opaque) DrawOne(*r);
    if (!_transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const auto& [depth, r] : _transparent) DrawOne(*r);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    return static_cast<int>(_opaque.size() + _transparent.size());
}

void ScenePass::DrawOne(const MeshRenderer& r) {
    const Mesh& mesh = r.mesh();
    const Material& material = r.sharedMaterial();
    glm::mat4 world = r.transform().localToWorldMatrix();
    glm::mat4 model = glm::scale(world, mesh.size);
    glm::mat3 linear = glm::mat3(world) * glm::mat3(glm::scale(glm::mat4(1.f), NormalSafe(mesh.size)));
    float det = glm::determinant(linear);
    if (det == 0.f || !std::isfinite(det)) return;  // squashed flat by a zero scale: nothing to see
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // The view matrix turns the left-handed world into GL's right-handed eye space, a mirror: outward
    // faces reach the screen clockwise, unless the object's own matrix mirrors them back.
    glFrontFace(det > 0.f ? GL_CW : GL_CCW);

    glm::vec2 scale = material.GetTextureScale(Material::MainTex);
    glm::vec2 offset = material.GetTextureOffset(Material::MainTex);
    glUniformMatrix4fv(_uModel, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(_uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(_uTexTransform, scale.x, scale.y, offset.x, offset.y);
    glm::vec4 color = material.color();
    glUniform4fv(_uColor, 1, glm::value_ptr(color));
    glBindTexture(GL_TEXTURE_2D, TextureFor(material.mainTexture()));
    const GpuMesh& gpu = _meshes[static_cast<size_t>(mesh.kind)];
    glBindVertexArray(gpu.vao.id());
    glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace engine::gl
