#include "engine/render/NullBackend.h"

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
    drawn.push_back({view.camera, item.object, item.material,
                     static_cast<int>(item.mesh->triangles(item.subMesh).size() / 3)});
    ++totalDrawCalls;
}

void NullBackend::DrawLines(const CameraView&, const std::vector<LineSegment>& l) {
    lines += static_cast<int>(l.size());
}

}  // namespace engine
