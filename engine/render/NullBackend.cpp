/*
 * Records each frame's cameras, draws and line count in memory, and paints a picture from the
 * cameras' clear colours alone. BeginFrame empties the per-frame records, so they can be read
 * after EndFrame until the next frame begins. ReadPixels works from the recorded cameras, so it
 * shows the latest frame's clears.
 */
#include "engine/render/NullBackend.h"

#include "engine/core/Application.h"

namespace engine {

void NullBackend::BeginFrame() {
    drawn.clear();
    cameras.clear();
    lines = 0;
}

void NullBackend::BeginCamera(const CameraView& view) {
    cameras.push_back(view);
}

void NullBackend::Draw(const CameraView& view, const DrawItem& item) {
    // Three indices make a triangle, so a sub-mesh with 36 indices is recorded as 12.
    drawn.push_back({view.camera, item.object, item.material,
                     static_cast<int>(item.mesh->triangles(item.subMesh).size() / 3), view.target});
    ++totalDrawCalls;
}

std::vector<NullBackend::Drawn> NullBackend::DrawnInto(const RenderTexture* target) const {
    std::vector<Drawn> out;
    for (const Drawn& d : drawn)
        if (d.target == target) out.push_back(d);
    return out;
}

void NullBackend::DrawLines(const CameraView&, const std::vector<LineSegment>& l) {
    lines += static_cast<int>(l.size());
}

}  // namespace engine

namespace engine {

bool NullBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = Screen::width();
    height = Screen::height();
    if (width < 1 || height < 1) return false;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Every fourth byte from index 3 is alpha, which makes the black background opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); };
    // Taken in recorded order, so where viewports overlap the later camera's colour stays.
    for (const CameraView& v : cameras) {
        if (v.target) continue;  // drawn offscreen, not onto the screen
        if (v.clear != CameraClearFlags::SolidColor && v.clear != CameraClearFlags::Skybox) continue;
        // Clamped to the screen, so a viewport partly outside fills only its visible part: x from
        // -10 to 50 gives columns 0 to 49.
        int x0 = math::Clamp(math::RoundToInt(v.viewport.x), 0, width);
        int y0 = math::Clamp(math::RoundToInt(v.viewport.y), 0, height);
        int x1 = math::Clamp(math::RoundToInt(v.viewport.xMax()), 0, width);
        int y1 = math::Clamp(math::RoundToInt(v.viewport.yMax()), 0, height);
        const uint8_t px[4] = {byte(v.clearColor.r), byte(v.clearColor.g), byte(v.clearColor.b), 255};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                std::copy(
                    px, px + 4,
                    &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                          4]);
    }
    return true;
}

}  // namespace engine
