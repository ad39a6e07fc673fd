#include "engine/render/GLBackend.h"

#include <GL/glew.h>

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/GLRenderTarget.h"
#include "engine/render/GLShader.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// One source for every mesh program; the defines at its top pick the variant (see ShaderVariant).
// Each draw is a set of instances: the per-instance attributes carry the model-view-projection and
// normal matrices, computed on the CPU exactly as a single draw's uniforms were.
// Colour, alpha and, for faceted meshes, light are worked out per vertex: a software renderer pays
// for every fragment, and on a flat face the light is the same at every corner. Smooth meshes keep
// their light per fragment (SMOOTH), where the normal turns across a face.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aMVP;
layout(location = 8) in mat3 aNormalMatrix;
uniform vec4 uST;
uniform vec4 uColor;
uniform float uAlpha;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vNormal;
out vec2 vUV;
out vec2 vUV0;
out vec4 vColor;
void main() {
    gl_Position = aMVP * vec4(aPos, 1.0);
    vUV = aUV * uST.xy + uST.zw;
    vUV0 = aUV;
    vec4 c = uColor * aColor;
    c.a *= uAlpha;
#if LIT && SMOOTH
    vNormal = aNormalMatrix * aNormal;
#elif LIT
    float d = max(dot(normalize(aNormalMatrix * aNormal), -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * d;
#endif
    vColor = c;
}
)";

// Without a texture (or light map) the sample of the white one is left out: it multiplied by exactly
// one. Only the alpha-tested variant has a discard, so the others keep the early depth test.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUV;
in vec2 vUV0;
in vec4 vColor;
uniform sampler2D uTex;
uniform sampler2D uLightmap;
uniform float uCutoff;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
#if TEXTURE
    vec4 c = texture(uTex, vUV) * vColor;
#else
    vec4 c = vColor;
#endif
#if LIGHTMAP
    c.rgb *= texture(uLightmap, vUV0).rgb;
#endif
#if CUTOUT
    if (c.a < uCutoff) discard;
#endif
#if LIT && SMOOTH
    float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * d;
#endif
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

// The camera's background where nothing opaque was drawn: one triangle over the whole viewport at
// the far plane, kept by the depth test only where the depth is still the cleared one.
const char* kBackgroundVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kBackgroundFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Uploaded copies not drawn for this many frames are freed (their mesh or texture may be gone).
constexpr long kUnusedFrames = 600;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    uint64_t version = 0;
    std::vector<std::pair<size_t, GLsizei>> subMeshes;  // byte offset and index count
    long lastUsed = 0;
};

// Per instance: the model-view-projection matrix (16 floats) and the normal matrix (9).
constexpr GLuint kInstanceFloats = 25;
constexpr GLuint kFirstInstanceAttribute = 4;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

struct MeshProgram {
    GLuint program = 0;
    bool failed = false;
    GLint st = -1, color = -1, alpha = -1, cutoff = -1, lightDir = -1, lightColor = -1, ambient = -1;
    // What it was last given: the frame of the light uniforms, the material of the material ones.
    long lightsFrame = -1;
    const Material* material = nullptr;
};

struct GpuTexture {
    GLuint tex = 0;
    uint64_t version = 0;
    long lastUsed = 0;
};
}  // namespace

struct GLBackend::Impl {
    GLuint lineProgram = 0;
    MeshProgram programs[32];
    bool meshProgramsOk = false;
    GLuint white = 0;
    GLuint lineVao = 0, lineVbo = 0;
    GLint lineMvp = -1;
    GLuint backgroundProgram = 0, backgroundVao = 0;
    GLint backgroundColor = -1;
    // The window is cleared once a frame, as a whole (the driver's fast path): by the first camera
    // that draws on it, or before the overlay when none does. A camera that shares the window with
    // letterbox bars then paints its background after its opaque draws (see EndOpaque).
    bool windowCleared = false;
    bool backgroundPending = false;
    Color background;

    void ClearWindow(const Color& c) {
        GLRenderTargets::BindScreen();
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, fbWidth, fbHeight);
        glDepthMask(GL_TRUE);
        bound.depthMask = 1;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        windowCleared = true;
    }
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    GLRenderTargets targets;
    long frame = 0;
    int fbWidth = 0, fbHeight = 0;
    Rect logical{0.0f, 0.0f, 0.0f, 0.0f};
    // The instance stream: written draw after draw at a growing offset, orphaned once a frame.
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0, instanceUsed = 0;
    std::vector<float> instanceData;
    // Kept for uploads, so a re-uploaded mesh (trails, particles) allocates nothing.
    std::vector<float> vertexData;
    std::vector<GLuint> indexData;
    // What is bound now, so binds that change nothing are skipped; forgotten whenever other code may
    // have touched the state (a new camera, the overlay, an upload).
    struct {
        GLuint program = 0, vao = 0, arrayBuffer = 0;
        GLuint texture[2] = {0, 0};
        GLenum activeUnit = GL_TEXTURE0;
        int blend = -1, depthMask = -1, cull = -1, frontFace = -1;
    } bound;

    void ForgetBindings() {
        bound.program = bound.vao = bound.arrayBuffer = ~0u;
        bound.texture[0] = bound.texture[1] = ~0u;
        bound.activeUnit = 0;
        bound.blend = bound.depthMask = bound.cull = bound.frontFace = -1;
    }

    void UseProgram(GLuint p) {
        if (bound.program == p) return;
        glUseProgram(p);
        bound.program = p;
    }
    void BindVao(GLuint vao) {
        if (bound.vao == vao) return;
        glBindVertexArray(vao);
        bound.vao = vao;
    }
    void BindArrayBuffer(GLuint b) {
        if (bound.arrayBuffer == b) return;
        glBindBuffer(GL_ARRAY_BUFFER, b);
        bound.arrayBuffer = b;
    }
    void ActiveUnit(GLenum unit) {
        if (bound.activeUnit == unit) return;
        glActiveTexture(unit);
        bound.activeUnit = unit;
    }
    void BindTexture(int unit, const Texture2D* tex) {
        GLuint name = Texture(tex);  // may upload, which binds on the active unit
        auto u = static_cast<size_t>(unit);
        if (bound.texture[u] == name) return;
        ActiveUnit(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, name);
        bound.texture[u] = name;
    }
    void SetBlend(bool on) {
        if (bound.blend == static_cast<int>(on)) return;
        if (on) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        bound.blend = on;
    }
    // Meshes face the camera clockwise on screen (the cameras' projections are left-handed); a
    // mirrored model turns that over.
    void SetFaceCulling(bool hideBackFaces, bool mirrored) {
        if (bound.cull != static_cast<int>(hideBackFaces)) {
            if (hideBackFaces) {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            } else {
                glDisable(GL_CULL_FACE);
            }
            bound.cull = hideBackFaces;
        }
        if (hideBackFaces && bound.frontFace != static_cast<int>(mirrored)) {
            glFrontFace(mirrored ? GL_CCW : GL_CW);
            bound.frontFace = mirrored;
        }
    }
    void SetDepthMask(bool on) {
        if (bound.depthMask == static_cast<int>(on)) return;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
        bound.depthMask = on;
    }

    // The program of a variant, built the first time it is needed; none when it does not build.
    MeshProgram* Program(int variant) {
        MeshProgram& p = programs[variant & 31];
        if (p.program) return &p;
        if (p.failed) return nullptr;
        std::string defines = "#version 330 core\n";
        defines += (variant & kVariantLit) ? "#define LIT 1\n" : "#define LIT 0\n";
        defines += (variant & kVariantTexture) ? "#define TEXTURE 1\n" : "#define TEXTURE 0\n";
        defines += (variant & kVariantLightMap) ? "#define LIGHTMAP 1\n" : "#define LIGHTMAP 0\n";
        defines += (variant & kVariantCutout) ? "#define CUTOUT 1\n" : "#define CUTOUT 0\n";
        defines += (variant & kVariantSmoothLight) ? "#define SMOOTH 1\n" : "#define SMOOTH 0\n";
        std::string vs = defines + kMeshVertex, fs = defines + kMeshFragment;
        p.program = gl::LinkProgram(vs.c_str(), fs.c_str(), "GLBackend");
        if (!p.program) {
            p.failed = true;
            return nullptr;
        }
        GLuint id = p.program;
        p.st = glGetUniformLocation(id, "uST");
        p.color = glGetUniformLocation(id, "uColor");
        p.alpha = glGetUniformLocation(id, "uAlpha");
        p.cutoff = glGetUniformLocation(id, "uCutoff");
        p.lightDir = glGetUniformLocation(id, "uLightDir");
        p.lightColor = glGetUniformLocation(id, "uLightColor");
        p.ambient = glGetUniformLocation(id, "uAmbient");
        UseProgram(id);
        glUniform1i(glGetUniformLocation(id, "uTex"), 0);
        glUniform1i(glGetUniformLocation(id, "uLightmap"), 1);
        return &p;
    }

    // Room for n more instances in the stream; a full stream is replaced by a larger one (draws
    // already made keep reading the old storage).
    size_t ReserveInstances(size_t n) {
        size_t bytes = n * kInstanceStride;
        if (instanceUsed + bytes > instanceCapacity) {
            instanceCapacity = std::max(instanceCapacity * 2, std::max<size_t>(bytes, 64 * 1024));
            BindArrayBuffer(instanceVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
            instanceUsed = 0;
        }
        size_t offset = instanceUsed;
        instanceUsed += bytes;
        return offset;
    }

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
        std::vector<float>& data = vertexData;
        data.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            Vector3 nn = i < n.size() ? n[i] : Vector3(0, 1, 0);
            Vector2 tt = i < t.size() ? t[i] : Vector2(0.0f);
            Color cc = i < c.size() ? c[i] : Color::White();
            data.insert(data.end(),
                        {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, tt.x, tt.y, cc.r, cc.g, cc.b, cc.a});
        }
        std::vector<GLuint>& indices = indexData;
        indices.clear();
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
        // The instance attributes advance once per instance; each draw points them at its part of
        // the stream.
        for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        bound.vao = 0;
        bound.arrayBuffer = g.vbo;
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
        if (bound.activeUnit == GL_TEXTURE0 || bound.activeUnit == GL_TEXTURE1)
            bound.texture[bound.activeUnit - GL_TEXTURE0] = g.tex;
        else
            bound.texture[0] = bound.texture[1] = ~0u;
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
    m.ForgetBindings();
    // The plain lit and unlit programs are built now, so a shader that does not build shows at once.
    m.meshProgramsOk = m.Program(kVariantLit) && m.Program(kVariantLit | kVariantSmoothLight) && m.Program(0);
    m.lineProgram = gl::LinkProgram(kLineVertex, kLineFragment, "GLBackend");
    if (m.lineProgram) m.lineMvp = glGetUniformLocation(m.lineProgram, "uMVP");
    m.backgroundProgram = gl::LinkProgram(kBackgroundVertex, kBackgroundFragment, "GLBackend");
    if (m.backgroundProgram) m.backgroundColor = glGetUniformLocation(m.backgroundProgram, "uColor");
    glGenVertexArrays(1, &m.backgroundVao);
    glUseProgram(0);
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &m.white);
    glBindTexture(GL_TEXTURE_2D, m.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &m.instanceVbo);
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
    m.ForgetBindings();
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
    glDeleteVertexArrays(1, &m.backgroundVao);
    if (m.backgroundProgram) glDeleteProgram(m.backgroundProgram);
    glDeleteBuffers(1, &m.lineVbo);
    glDeleteBuffers(1, &m.instanceVbo);
    for (MeshProgram& p : m.programs)
        if (p.program) glDeleteProgram(p.program);
    if (m.lineProgram) glDeleteProgram(m.lineProgram);
}

bool GLBackend::ok() const {
    return impl_->meshProgramsOk && impl_->lineProgram && impl_->backgroundProgram;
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
    m.ForgetBindings();
    for (MeshProgram& p : m.programs) p.material = nullptr;
    // A fresh instance stream each frame; last frame's draws keep the old storage.
    if (m.instanceCapacity > 0) {
        m.BindArrayBuffer(m.instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    m.instanceUsed = 0;
    m.windowCleared = false;
    m.backgroundPending = false;
    glDisable(GL_CULL_FACE);
}

void GLBackend::BeginCamera(const CameraView& view) {
    Impl& m = *impl_;
    Rect r = m.BindView(view);
    m.ForgetBindings();
    auto x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    auto w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
    m.backgroundPending = false;
    bool cleared = false;
    if (!view.target && !m.windowCleared) {
        // The window's one clear, which stands for this camera's. A clear of part of the window is
        // drawn by a software driver as a quad over that part; a clear of all of it is a plain fill.
        // The bars around the letterboxed screen are black, so a camera that leaves bars paints its
        // background after its opaque draws, where they left the cleared depth.
        const bool background =
            view.clear == CameraClearFlags::SolidColor || view.clear == CameraClearFlags::Skybox;
        const bool wholeWindow = x <= 0 && y <= 0 && x + w >= m.fbWidth && y + h >= m.fbHeight;
        m.ClearWindow(background && wholeWindow ? view.clearColor : Color(0.0f, 0.0f, 0.0f, 1.0f));
        m.backgroundPending = background && !wholeWindow;
        m.background = view.clearColor;
        cleared = true;
    }
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (!cleared) {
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
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

void GLBackend::EndOpaque(const CameraView& view) {
    Impl& m = *impl_;
    if (!m.backgroundPending || view.target) return;
    m.backgroundPending = false;
    m.UseProgram(m.backgroundProgram);
    m.BindVao(m.backgroundVao);
    m.SetBlend(false);
    m.SetDepthMask(false);
    m.SetFaceCulling(false, false);
    glUniform4f(m.backgroundColor, m.background.r, m.background.g, m.background.b, 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GLBackend::Draw(const CameraView& view, const DrawItem& item) {
    DrawInstanced(view, &item, 1);
}

void GLBackend::DrawInstanced(const CameraView& view, const DrawItem* items, size_t count) {
    Impl& m = *impl_;
    if (count == 0) return;
    const DrawItem& first = items[0];
    const Material& mat = *first.material;
    MeshProgram* prog = m.Program(ShaderVariant(mat, *first.mesh));
    if (!prog) return;
    GpuMesh& g = m.Upload(*first.mesh);
    if (first.subMesh >= static_cast<int>(g.subMeshes.size())) return;
    auto [offset, indexCount] = g.subMeshes[static_cast<size_t>(first.subMesh)];
    if (indexCount == 0) return;

    m.UseProgram(prog->program);
    if (prog->lightsFrame != m.frame) {
        // The light and ambient terms are the same for every draw of a frame.
        Vector3 l = math::Normalize(RenderSettings::lightDirection);
        glUniform3f(prog->lightDir, l.x, l.y, l.z);
        Color lc = RenderSettings::lightColor, amb = RenderSettings::ambientLight;
        glUniform3f(prog->lightColor, lc.r, lc.g, lc.b);
        glUniform3f(prog->ambient, amb.r, amb.g, amb.b);
        prog->lightsFrame = m.frame;
    }
    const Material::DrawParams& p = mat.drawParams();
    if (prog->material != &mat) {
        glUniform4f(prog->st, p.st.x, p.st.y, p.st.z, p.st.w);
        glUniform4f(prog->color, p.color.r, p.color.g, p.color.b, p.color.a);
        glUniform1f(prog->alpha, p.alpha);
        glUniform1f(prog->cutoff, mat.shader == ShaderKind::AlphaCutout ? p.cutoff : -1.0f);
        prog->material = &mat;
    }
    if (p.mainTexture) m.BindTexture(0, p.mainTexture);
    if (p.lightMap) m.BindTexture(1, p.lightMap);
    m.SetBlend(mat.transparent());
    m.SetDepthMask(!mat.transparent());
    m.SetFaceCulling(first.backFacesHidden, first.mirrored);

    // The instances' matrices, each as a single draw computed them.
    Matrix4 viewProjection = view.projection * view.view;
    m.instanceData.resize(count * kInstanceFloats);
    float* out = m.instanceData.data();
    for (size_t i = 0; i < count; ++i, out += kInstanceFloats) {
        Matrix4 mvp = viewProjection * items[i].model;
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(items[i].model)));
        std::memcpy(out, glm::value_ptr(mvp), 16 * sizeof(float));
        std::memcpy(out + 16, glm::value_ptr(normalMatrix), 9 * sizeof(float));
    }
    size_t at = m.ReserveInstances(count);
    m.BindArrayBuffer(m.instanceVbo);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at),
                    static_cast<GLsizeiptr>(count * kInstanceStride), m.instanceData.data());
    m.BindVao(g.vao);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kFirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<const void*>(at + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kFirstInstanceAttribute + 4 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<const void*>(at + (16 + c * 3) * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset),
                            static_cast<GLsizei>(count));
}

void GLBackend::DrawLines(const CameraView& view, const std::vector<LineSegment>& lines) {
    Impl& m = *impl_;
    if (!m.lineProgram || lines.empty()) return;
    std::vector<float> data;
    data.reserve(lines.size() * 14);
    for (auto& l : lines)
        for (const Vector3& p : {l.from, l.to})
            data.insert(data.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
    if (!view.target && !m.windowCleared) m.ClearWindow(Color(0.0f, 0.0f, 0.0f, 1.0f));
    Rect r = m.BindView(view);
    glViewport(static_cast<GLint>(std::lround(r.x)), static_cast<GLint>(std::lround(r.y)),
               static_cast<GLsizei>(std::lround(r.width)), static_cast<GLsizei>(std::lround(r.height)));
    m.ForgetBindings();
    glDisable(GL_CULL_FACE);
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
    m.ForgetBindings();
}

void GLBackend::BeginOverlay() {
    Impl& m = *impl_;
    // No camera drew on the window this frame: it still starts from black.
    if (!m.windowCleared) m.ClearWindow(Color(0.0f, 0.0f, 0.0f, 1.0f));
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
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    m.ForgetBindings();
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
