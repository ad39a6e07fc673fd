#pragma once
// An offscreen picture a camera renders into instead of the screen (a 3D model shown
// inside a menu panel). A camera with a target draws its layers into it each frame; a
// UI image shows the result. The OpenGL backend keeps a framebuffer per target; the
// null backend only records which camera drew what into which target.
#include <cstdint>
#include <vector>

namespace engine {

class RenderTexture {
public:
    static constexpr int kMaxSize = 2048;

    // Sizes are clamped to 1 .. kMaxSize pixels.
    RenderTexture(int width, int height);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    ~RenderTexture();

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_; }

    // The backend's colour texture of the target (0 until a camera has drawn into it in a
    // window); the UI pass samples it. Rows run bottom-up.
    unsigned nativeTexture() const { return native_; }
    void setNativeTexture(unsigned texture) const { native_ = texture; }
    // Frame count of the last frame a camera drew into it; -1 before the first.
    int lastRenderedFrame() const { return lastFrame_; }
    void MarkRendered(int frame) const { lastFrame_ = frame; }

    // Ids of render textures destroyed since the last call: a backend frees their buffers.
    // Recorded only while some backend keeps buffers (between Watch and Unwatch).
    static std::vector<uint64_t> TakeReleased();
    static void WatchReleases();
    static void UnwatchReleases();

private:
    int width_, height_;
    uint64_t id_;
    mutable unsigned native_ = 0;
    mutable int lastFrame_ = -1;
};

}  // namespace engine
