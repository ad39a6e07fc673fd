#pragma once
// The OpenGL 3.3 core backend. Needs a current context with GLEW initialised
// (the window makes both). Meshes and textures are uploaded on first use and
// again when their version changes; copies nothing uses for a while are freed.
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class GLBackend : public RenderBackend {
public:
    GLBackend();
    ~GLBackend() override;
    // False when the shaders did not build (logged); the backend then draws nothing.
    bool ok() const;

    // The window's drawable size and the logical screen's place in it (pixels, origin bottom-left).
    void SetFramebuffer(int width, int height, const Rect& logicalViewport);

    const char* name() const override { return "opengl"; }
    void BeginFrame() override;
    void BeginCamera(const CameraView& view) override;
    void EndOpaque(const CameraView& view) override;
    void Draw(const CameraView& view, const DrawItem& item) override;
    void DrawInstanced(const CameraView& view, const DrawItem* items, size_t count) override;
    void DrawLines(const CameraView& view, const std::vector<LineSegment>& lines) override;
    void BeginOverlay() override;
    void EndFrame() override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
