/*
 * Draws the UI draw list as blended, textured triangles, scaled from logical units to a viewport
 * in the window. Enable builds the shared GLState and registers an overlay callback that passes
 * the frame's list to Draw when the backend is OpenGL. Draw joins neighbouring quads into runs and
 * asks TextureFor for their texture, which is uploaded on first use and cached by the UITexture's
 * address. The GL context must be current throughout, and Disable resets the state so that a later
 * Enable starts afresh.
 */
#include "engine/ui/UIRenderGL.h"

#include <GL/glew.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GLShader.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UICamera.h"

namespace engine {

namespace {

// Maps logical 0 to -1 and uLogical to 1 in clip space, so y grows upwards and no matrix is
// needed.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uLogical;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uLogical * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A coverage texture has its value in red alone, so it scales the vertex alpha and leaves the
// colour as given. Other textures are multiplied by the colour in all four channels.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

struct Vertex {
    float x, y, u, v, r, g, b, a;
};

struct GLState {
    bool ready = false;
    GLuint program = 0, vao = 0, vbo = 0;
    GLint uLogical = -1, uTex = -1, uCoverage = -1;
    int overlay = 0;
    std::vector<Vertex> verts;
    // Uploaded textures, dropped when the texture goes.
    std::map<const UITexture*, std::pair<std::weak_ptr<UITexture>, GLuint>> textures;
};

GLState& G() {
    static GLState g;
    return g;
}

// Returns at once after a success. The ready flag is set last, so after a failure the next call
// tries again.
bool Setup() {
    GLState& g = G();
    if (g.ready) return true;
    // Without this, GLEW can leave entry points unloaded in a core profile context.
    glewExperimental = GL_TRUE;
    GLenum err = glewInit();
    // GLEW reports a missing GLX extension string under some core contexts; the entry points still load.
    if (err != GLEW_OK && err != GLEW_ERROR_NO_GLX_DISPLAY) {
        Log::Error("UIRenderGL: GLEW could not start");
        return false;
    }
    if (!glCreateShader) {
        Log::Error("UIRenderGL: no GL 3.3 context");
        return false;
    }
    // A stage that fails to build is logged by the helper and leaves the pass off.
    g.program = gl::LinkProgram(kVertex, kFragment, "UIRenderGL");
    if (!g.program) return false;
    g.uLogical = glGetUniformLocation(g.program, "uLogical");
    g.uTex = glGetUniformLocation(g.program, "uTex");
    g.uCoverage = glGetUniformLocation(g.program, "uCoverage");
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    // The buffer must be bound before the attribute pointers are set, because the vertex array
    // records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    g.ready = true;
    return true;
}

GLuint TextureFor(const std::shared_ptr<UITexture>& t) {
    if (t->externalTexture) return t->externalTexture;
    GLState& g = G();
    auto it = g.textures.find(t.get());
    // The key is a bare address, which a new texture may reuse after the old one is destroyed. The
    // expired weak pointer tells the two apart and forces a fresh upload.
    if (it != g.textures.end() && !it->second.first.expired()) return it->second.second;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With the default alignment of 4, a one-channel row 5 texels wide
    // would be read as 8 bytes and the picture would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum fmt = t->channels() == 1 ? GL_RED : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, t->channels() == 1 ? GL_R8 : GL_RGBA8, t->width(), t->height(), 0, fmt,
                 GL_UNSIGNED_BYTE, t->pixels().data());
    // No mipmaps are uploaded, and the default minifying filter needs them: the texture would
    // count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (it != g.textures.end()) glDeleteTextures(1, &it->second.second);
    g.textures[t.get()] = {t, id};
    t->glTexture = id;
    return id;
}

// The cache holds weak pointers, so it keeps no UITexture alive. The GL copy of a destroyed one is
// deleted here, at the next Draw that has quads.
void DropDeadTextures() {
    GLState& g = G();
    for (auto it = g.textures.begin(); it != g.textures.end();) {
        if (it->second.first.expired()) {
            glDeleteTextures(1, &it->second.second);
            it = g.textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

bool UIRenderGL::Enable() {
    if (!Setup()) return false;
    GLState& g = G();
    // Removing the earlier pass first keeps a second Enable from drawing the UI twice.
    Renderer::RemoveOverlayPass(g.overlay);
    g.overlay = Renderer::AddOverlayPass([](const OverlayContext& ctx) {
        if (std::strcmp(ctx.backend, "opengl") == 0) Draw(UISystem::FrameDrawList(), ctx.windowViewport);
    });
    return true;
}

void UIRenderGL::Disable() {
    GLState& g = G();
    Renderer::RemoveOverlayPass(g.overlay);
    g.overlay = 0;
    // If setup never succeeded there are no GL objects to free, and the GL entry points may not be
    // loaded.
    if (!g.ready) return;
    // External handles never enter this map, so a render target's texture is left to its owner.
    for (auto& [k, v] : g.textures) glDeleteTextures(1, &v.second);
    g.textures.clear();
    glDeleteBuffers(1, &g.vbo);
    glDeleteVertexArrays(1, &g.vao);
    glDeleteProgram(g.program);
    g = GLState{};
}

void UIRenderGL::Draw(const UIDrawList& list, const Rect& vp) {
    if (!Setup() || list.quads.empty() || vp.width <= 0.0f || vp.height <= 0.0f) return;
    GLState& g = G();
    DropDeadTextures();
    float sx = vp.width / UICamera::kLogicalWidth, sy = vp.height / UICamera::kLogicalHeight;

    glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
               static_cast<GLsizei>(vp.height));
    // Depth plays no part: later quads in the list cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so the framebuffer's alpha builds up as coverage
    // instead of being multiplied by itself.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(g.program);
    glUniform2f(g.uLogical, UICamera::kLogicalWidth, UICamera::kLogicalHeight);
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);

    // Runs of quads with the same texture, kind and clip go in one draw call. The vertex buffer is
    // kept between frames, so drawing allocates nothing once it has grown.
    std::vector<Vertex>& verts = g.verts;
    size_t i = 0;
    while (i < list.quads.size()) {
        const UIQuad& first = list.quads[i];
        size_t j = i;
        verts.clear();
        // Only neighbours are joined, because moving a quad past another could change which one is
        // on top. Textures A, A, B, A with equal clips take three draw calls.
        while (j < list.quads.size() && list.quads[j].texture == first.texture &&
               list.quads[j].glyph == first.glyph && list.quads[j].clip == first.clip) {
            const UIQuad& q = list.quads[j];
            const Vector2 uv[4] = {q.UV(0), q.UV(1), q.UV(2), q.UV(3)};
            // Two triangles that share the diagonal from corner 0 to corner 2.
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order)
                verts.push_back({q.corners[k].x, q.corners[k].y, uv[k].x, uv[k].y, q.color.r, q.color.g,
                                 q.color.b, q.color.a});
            ++j;
        }
        const Rect& c = first.clip;
        // Scissor boxes are in window pixels, so the clip is scaled and shifted by the viewport.
        // With vp.x 100 and sx 2, a clip at x 10 and width 30 starts at 120 and is 60 wide.
        glScissor(static_cast<GLint>(vp.x + c.x * sx), static_cast<GLint>(vp.y + c.y * sy),
                  static_cast<GLsizei>(c.width * sx + 0.5f), static_cast<GLsizei>(c.height * sy + 0.5f));
        glBindTexture(GL_TEXTURE_2D, TextureFor(first.texture ? first.texture : UITexture::White()));
        glUniform1i(g.uCoverage, first.glyph ? 1 : 0);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        i = j;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Left on, the last clip would also cut off later draws and clears.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
