#pragma once
// A backend that draws no geometry and records what it was asked to draw: for
// tests and runs without a window. Its picture holds only the cameras' clears
// over black, so screenshots still come out (the size of the logical screen).
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class NullBackend : public RenderBackend {
public:
    struct Drawn {
        const Camera* camera;
        const SceneObject* object;
        const Material* material;
        int triangles;
        const RenderTexture* target;  // none: the screen
    };

    const char* name() const override { return "null"; }
    void BeginFrame() override;
    void BeginCamera(const CameraView& view) override;
    void Draw(const CameraView& view, const DrawItem& item) override;
    void DrawLines(const CameraView& view, const std::vector<LineSegment>& lines) override;
    void EndFrame() override { ++frames; }
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

    // The last frame's requests, in order.
    std::vector<Drawn> drawn;
    // Draws of the last frame into one target (none: onto the screen).
    std::vector<Drawn> DrawnInto(const RenderTexture* target) const;
    std::vector<CameraView> cameras;
    int lines = 0;
    // Since the backend was made.
    int frames = 0;
    long totalDrawCalls = 0;
};

}  // namespace engine
