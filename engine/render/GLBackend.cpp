#include "engine/render/GLBackend.h"

#include "engine/render/GLRenderTarget.h"
#include "engine/render/GLShader.h"

#include <GL/glew.h>

#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uMVP;
uniform mat3 uNormalMatrix;
uniform vec4 uST;
out vec3 vNormal;
out vec2 vUV;
out vec2 vUV0;
out vec4 vColor;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV * uST.xy + uST.zw;
    vUV0 = aUV;
    vColor = aColor;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec2 vUV0;
in vec4 vColor;
uniform sampler2D uTex;
uniform sampler2D uLightmap;
uniform vec4 uColor;
uniform float uAlpha;
uniform float uCutoff;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUV) * uColor * vColor;
    c.rgb *= texture(uLightmap, vUV0).rgb;
    c.a *= uAlpha;
    if (c.a < uCutoff) discard;
    if (uLit != 0) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    fragColor = c;
}
)";

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uMVP;
out vec4 vColor;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vColor = aColor;
}
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Uploaded copies not drawn for this many frames are freed (their mesh or texture may be gone).
constexpr long kUnusedFrames = 600;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    uint64_t version = 0;
    std::vector<std::pair<size_t, GLsizei>> subMeshes;  // byte offset and index count
    long lastUsed = 0;
};

struct GpuTexture {
    GLuint tex = 0;
    uint64_t version = 0;
    long lastUsed = 0;
};
}  // namespace

struct GLBackend::Impl {
    GLuint meshProgram = 0, lineProgram = 0;
    GLuint white = 0;
    GLuint lineVao = 0, lineVbo = 0;
    struct {
        GLint mvp, normalMatrix, st, tex, lightmap, color, alpha, cutoff, lit, lightDir, lightColor, ambient;
    } u{};
    GLint lineMvp = -1;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    GLRenderTargets targets;
    long frame = 0;
    int fbWidth = 0, fbHeight = 0;
    Rect logical{0.0f, 0.0f, 0.0f, 0.0f};

    // Binds where the view draws and gives its viewport there, in that framebuffer's pixels.
    Rect BindView(const CameraView& view) {
        if (view.target && targets.Bind(*view.target)) return view.viewport;
        GLRenderTargets::BindScreen();
        return ToWindow(view.viewport);
    }

    Rect ToWindow(const Rect& r) const {
        float sx = logical.width / static_cast<float>(std::max(1, Screen::width()));
        float sy = logical.height / static_cast<float>(std::max(1, Screen::height()));
        return {logical.x + r.x * sx, logical.y + r.y * sy, r.width * sx, r.height * sy};
    }

    GpuMesh& Upload(const Mesh& mesh) {
        GpuMesh& g = meshes[mesh.id()];
        g.lastUsed = frame;
        if (g.version == mesh.version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
        }
        const auto& v = mesh.vertices();
        const auto& n = mesh.normals();
        const auto& t = mesh.uv();
        const auto& c = mesh.colors();
        std::vector<float> data;
        data.reserve(v.size() * 12);
        for (size_t i = 0; i < v.size(); ++i) {
            Vector3 nn = i < n.size() ? n[i] : Vector3(0, 1, 0);
            Vector2 tt = i < t.size() ? t[i] : Vector2(0.0f);
            Color cc = i < c.size() ? c[i] : Color::White();
            data.insert(data.end(),
                        {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, tt.x, tt.y, cc.r, cc.g, cc.b, cc.a});
        }
        std::vector<GLuint> indices;
        g.subMeshes.clear();
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& tri = mesh.triangles(s);
            g.subMeshes.emplace_back(indices.size() * sizeof(GLuint), static_cast<GLsizei>(tri.size()));
            indices.insert(indices.end(), tri.begin(), tri.end());
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_DYNAMIC_DRAW);
        const GLsizei stride = 12 * sizeof(float);
        const int sizes[4] = {3, 3, 2, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
            offset += static_cast<size_t>(sizes[a]) * sizeof(float);
        }
        glBindVertexArray(0);
        g.version = mesh.version();
        return g;
    }

    GLuint Texture(const Texture2D* tex) {
        if (!tex) return white;
        GpuTexture& g = textures[tex->id()];
        g.lastUsed = frame;
        if (g.version == tex->version()) return g.tex;
        if (!g.tex) glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex->pixels().data());
        bool point = tex->filterMode == FilterMode::Point;
        if (!point) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        GLint wrap = tex->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = tex->version();
        return g.tex;
    }

    void CollectUnused() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed > kUnusedFrames) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastUsed > kUnusedFrames) {
                glDeleteTextures(1, &it->second.tex);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GLBackend::GLBackend() : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.meshProgram = gl::LinkProgram(kMeshVertex, kMeshFragment, "GLBackend");
    m.lineProgram = gl::LinkProgram(kLineVertex, kLineFragment, "GLBackend");
    if (m.meshProgram) {
        GLuint p = m.meshProgram;
        m.u = {glGetUniformLocation(p, "uMVP"),        glGetUniformLocation(p, "uNormalMatrix"),
               glGetUniformLocation(p, "uST"),         glGetUniformLocation(p, "uTex"),
               glGetUniformLocation(p, "uLightmap"),   glGetUniformLocation(p, "uColor"),
               glGetUniformLocation(p, "uAlpha"),      glGetUniformLocation(p, "uCutoff"),
               glGetUniformLocation(p, "uLit"),        glGetUniformLocation(p, "uLightDir"),
               glGetUniformLocation(p, "uLightColor"), glGetUniformLocation(p, "uAmbient")};
        glUseProgram(p);
        glUniform1i(m.u.tex, 0);
        glUniform1i(m.u.lightmap, 1);
        glUseProgram(0);
    }
    if (m.lineProgram) m.lineMvp = glGetUniformLocation(m.lineProgram, "uMVP");
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &m.white);
    glBindTexture(GL_TEXTURE_2D, m.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &m.lineVao);
    glGenBuffers(1, &m.lineVbo);
    glBindVertexArray(m.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    SetFramebuffer(vp[2], vp[3], Rect(0.0f, 0.0f, static_cast<float>(vp[2]), static_cast<float>(vp[3])));
}

GLBackend::~GLBackend() {
    Impl& m = *impl_;
    for (auto& [id, g] : m.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    for (auto& [id, g] : m.textures) glDeleteTextures(1, &g.tex);
    glDeleteTextures(1, &m.white);
    glDeleteVertexArrays(1, &m.lineVao);
    glDeleteBuffers(1, &m.lineVbo);
    if (m.meshProgram) glDeleteProgram(m.meshProgram);
    if (m.lineProgram) glDeleteProgram(m.lineProgram);
}

bool GLBackend::ok() const {
    return impl_->meshProgram && impl_->lineProgram;
}

void GLBackend::SetFramebuffer(int width, int height, const Rect& logicalViewport) {
    impl_->fbWidth = width;
    impl_->fbHeight = height;
    impl_->logical = logicalViewport;
    Renderer::SetOverlayViewport(logicalViewport);
}

void GLBackend::BeginFrame() {
    Impl& m = *impl_;
    ++m.frame;
    if (m.frame % 120 == 0) m.CollectUnused();
    m.targets.FreeReleased();
    GLRenderTargets::BindScreen();
    // The bars around the letterboxed screen are black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, m.fbWidth, m.fbHeight);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
}

void GLBackend::BeginCamera(const CameraView& view) {
    Impl& m = *impl_;
    Rect r = m.BindView(view);
    auto x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    auto w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    switch (view.clear) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            // An offscreen picture keeps the clear colour's alpha, so a menu can show through it.
            glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b,
                         view.target ? view.clearColor.a : 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

void GLBackend::Draw(const CameraView& view, const DrawItem& item) {
    Impl& m = *impl_;
    if (!m.meshProgram) return;
    const Material& mat = *item.material;
    GpuMesh& g = m.Upload(*item.mesh);
    if (item.subMesh >= static_cast<int>(g.subMeshes.size())) return;
    auto [offset, count] = g.subMeshes[static_cast<size_t>(item.subMesh)];
    if (count == 0) return;

    glUseProgram(m.meshProgram);
    Matrix4 mvp = view.projection * view.view * item.model;
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(m.u.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix3fv(m.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    Vector2 scale = mat.mainTextureScale(), off = mat.mainTextureOffset();
    glUniform4f(m.u.st, scale.x, scale.y, off.x, off.y);
    Color c = mat.color();
    glUniform4f(m.u.color, c.r, c.g, c.b, c.a);
    glUniform1f(m.u.alpha, mat.GetFloat("_Alpha"));
    glUniform1f(m.u.cutoff, mat.shader == ShaderKind::AlphaCutout ? mat.GetFloat("_Cutoff") : -1.0f);
    glUniform1i(m.u.lit, mat.shader == ShaderKind::Lit ? 1 : 0);
    Vector3 l = math::Normalize(RenderSettings::lightDirection);
    glUniform3f(m.u.lightDir, l.x, l.y, l.z);
    Color lc = RenderSettings::lightColor, amb = RenderSettings::ambientLight;
    glUniform3f(m.u.lightColor, lc.r, lc.g, lc.b);
    glUniform3f(m.u.ambient, amb.r, amb.g, amb.b);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.Texture(mat.mainTexture().get()));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.Texture(mat.GetTexture("_LightMap").get()));
    glActiveTexture(GL_TEXTURE0);

    if (mat.transparent()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
    glBindVertexArray(0);
}

void GLBackend::DrawLines(const CameraView& view, const std::vector<LineSegment>& lines) {
    Impl& m = *impl_;
    if (!m.lineProgram || lines.empty()) return;
    std::vector<float> data;
    data.reserve(lines.size() * 14);
    for (auto& l : lines)
        for (const Vector3& p : {l.from, l.to})
            data.insert(data.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
    Rect r = m.BindView(view);
    glViewport(static_cast<GLint>(std::lround(r.x)), static_cast<GLint>(std::lround(r.y)),
               static_cast<GLsizei>(std::lround(r.width)), static_cast<GLsizei>(std::lround(r.height)));
    glUseProgram(m.lineProgram);
    Matrix4 mvp = view.projection * view.view;
    glUniformMatrix4fv(m.lineMvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
    glBindVertexArray(0);
}

void GLBackend::BeginOverlay() {
    Impl& m = *impl_;
    GLRenderTargets::BindScreen();
    glViewport(static_cast<GLint>(std::lround(m.logical.x)), static_cast<GLint>(std::lround(m.logical.y)),
               static_cast<GLsizei>(std::lround(m.logical.width)),
               static_cast<GLsizei>(std::lround(m.logical.height)));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(0);
    glBindVertexArray(0);
}

void GLBackend::EndFrame() {}

bool GLBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    Impl& m = *impl_;
    width = static_cast<int>(std::lround(m.logical.width));
    height = static_cast<int>(std::lround(m.logical.height));
    if (width < 1 || height < 1) return false;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    glFinish();
    while (glGetError() != GL_NO_ERROR) {
    }
    GLRenderTargets::BindScreen();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(std::lround(m.logical.x)), static_cast<GLint>(std::lround(m.logical.y)),
                 width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The picture is opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
