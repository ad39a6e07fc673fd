/*
 * Collects line segments in one process-wide list that grows until Clear empties it, and holds the
 * scene-wide light and sky settings with their defaults.
 */
#include "engine/render/LineDrawer.h"

#include "engine/render/Material.h"

namespace engine {

namespace {
std::vector<LineSegment>& Lines() {
    // Built on first use, so a call from another file's static initialiser finds the list ready.
    static std::vector<LineSegment> lines;
    return lines;
}
Vector3 DefaultLight() {
    return math::Euler(50.0f, -30.0f, 0.0f) * math::Forward();
}
}  // namespace

void LineDrawer::DrawLine(const Vector3& a, const Vector3& b, const Color& c) {
    Lines().push_back({a, b, c});
}

void LineDrawer::DrawLines(const std::vector<Vector3>& p, const Color& c) {
    // Comparing i + 1 copes with an empty vector, where size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < p.size(); i += 2) Lines().push_back({p[i], p[i + 1], c});
}

const std::vector<LineSegment>& LineDrawer::pending() {
    return Lines();
}
void LineDrawer::Clear() {
    Lines().clear();
}

std::shared_ptr<Material> RenderSettings::skybox;
Color RenderSettings::ambientLight{0.45f, 0.45f, 0.5f, 1.0f};
Vector3 RenderSettings::lightDirection = DefaultLight();
Color RenderSettings::lightColor = Color::White();

void RenderSettings::Reset() {
    skybox.reset();
    ambientLight = {0.45f, 0.45f, 0.5f, 1.0f};
    lightDirection = DefaultLight();
    lightColor = Color::White();
}

}  // namespace engine
