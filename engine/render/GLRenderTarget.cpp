/*
 * Keeps one offscreen framebuffer per render texture id, built the first time a camera binds it.
 * Bind selects the framebuffer and hands its colour texture to the render texture, while
 * FreeReleased drops the entries whose ids have been reported as released. Building, binding and
 * freeing, the destructor included, all issue GL calls, so the context must be current.
 */
#include "engine/render/GLRenderTarget.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"

namespace engine {

GLRenderTargets::GLRenderTargets() {
    RenderTexture::WatchReleases();
}

GLRenderTargets::~GLRenderTargets() {
    for (auto& [id, t] : targets_) Free(t);
    RenderTexture::UnwatchReleases();
}

void GLRenderTargets::Free(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroed names make a second Free do nothing.
    t = Target{};
}

bool GLRenderTargets::Bind(const RenderTexture& target) {
    Target& t = targets_[target.id()];
    // A nonzero fbo marks the entry as built, even if the driver refused it, so a failure is
    // logged once rather than at every bind.
    if (!t.fbo) {
        t.width = target.width();
        t.height = target.height();
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps; with only level 0 present, the texture
        // would be incomplete when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        t.complete = status == GL_FRAMEBUFFER_COMPLETE;
        if (!t.complete)
            Log::Error("GLBackend: render target " + std::to_string(t.width) + "x" +
                       std::to_string(t.height) + " is not usable (status " + std::to_string(status) + ")");
    }
    if (!t.complete) {
        BindScreen();
        // Zero replaces any colour texture name published earlier.
        target.setNativeTexture(0);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    target.setNativeTexture(t.color);
    return true;
}

void GLRenderTargets::BindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderTargets::FreeReleased() {
    for (uint64_t id : RenderTexture::TakeReleased()) {
        auto it = targets_.find(id);
        // A render texture that was never bound here has no entry.
        if (it == targets_.end()) continue;
        Free(it->second);
        targets_.erase(it);
    }
}

}  // namespace engine
