#pragma once
// Framebuffers of the OpenGL backend for cameras that render offscreen: one colour
// texture and one depth buffer per render texture, made on first use and freed once
// the render texture is destroyed.
#include <GL/glew.h>

#include <cstdint>
#include <unordered_map>

namespace engine {

class RenderTexture;

class GLRenderTargets {
public:
    GLRenderTargets();
    GLRenderTargets(const GLRenderTargets&) = delete;
    GLRenderTargets& operator=(const GLRenderTargets&) = delete;
    ~GLRenderTargets();

    // Binds the target's framebuffer (made if needed) and publishes its colour texture on
    // the render texture; false (the screen stays bound) when the driver refuses it.
    bool Bind(const RenderTexture& target);
    // Draws go to the window again.
    static void BindScreen();
    // Frees the buffers of render textures that no longer exist.
    void FreeReleased();

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool complete = false;
    };
    static void Free(Target& t);
    std::unordered_map<uint64_t, Target> targets_;
};

}  // namespace engine
