/*
 * Converts points between world, viewport and pixel space, and finds the cameras in the scenes.
 * World to screen goes through the view and projection matrices, then pixelRect; the way back
 * undoes pixelRect and rebuilds the view-space point from the lens settings instead of inverting a
 * matrix, so a change to one direction needs the same change in the other. Rays are built from two
 * points taken back to the world.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/RenderTarget.h"

namespace engine {

// The edges are clamped, not the size, so a rect hanging off the target is cut: x = -0.5 with
// width 1 on an 800 pixel wide target gives x 0 and width 400.
Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    Rect r = rect;
    float x0 = math::Clamp01(r.x), y0 = math::Clamp01(r.y);
    float x1 = math::Clamp01(r.x + r.width), y1 = math::Clamp01(r.y + r.height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

// An empty viewport gives 1, so the projection never divides by a zero height.
float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0.0f ? p.width / p.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Rigid inverse of position and rotation; scale of the camera object does not distort the view.
    const Transform* t = transform();
    Matrix4 rot = glm::mat4_cast(glm::inverse(t->rotation()));
    // translate multiplies on the right, so a point is first moved by -position and then rotated.
    return glm::translate(rot, -t->position());
}

Matrix4 Camera::projectionMatrix() const {
    // Near stays above zero and far beyond near, because the depth terms divide by their
    // difference.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(math::Clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // In perspective clip.w is the view depth: zero in the camera's own plane, negative behind it,
    // where x and y come out mirrored. A negative z in the result marks such points.
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    // Point on the view ray at the given depth in front of the camera.
    float ndcX = vp.x * 2.0f - 1.0f, ndcY = vp.y * 2.0f - 1.0f;
    Vector3 view;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        view = {ndcX * w, ndcY * h, vp.z};
    } else {
        // The same clamp as in projectionMatrix keeps both directions in agreement. At 60 degrees
        // tanHalf is about 0.577, so vp.y = 1 at depth 10 lies 5.77 units above the axis.
        float tanHalf = std::tan(math::Clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad * 0.5f);
        view = {ndcX * tanHalf * aspect() * vp.z, ndcY * tanHalf * vp.z, vp.z};
    }
    const Transform* t = transform();
    return t->position() + t->rotation() * view;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    Rect p = pixelRect();
    float vx = p.width > 0.0f ? (s.x - p.x) / p.width : 0.0f;
    float vy = p.height > 0.0f ? (s.y - p.y) / p.height : 0.0f;
    return ViewportToWorldPoint({vx, vy, s.z});
}

// The z of vp is ignored. Two points one unit of depth apart give the direction in either
// projection, fanning out in perspective and parallel in orthographic.
Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    Vector3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    Vector3 farPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1.0f});
    return {nearPoint, math::Normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    Rect p = pixelRect();
    float vx = p.width > 0.0f ? (s.x - p.x) / p.width : 0.0f;
    float vy = p.height > 0.0f ? (s.y - p.y) / p.height : 0.0f;
    return ViewportPointToRay({vx, vy, 0.0f});
}

Camera* Camera::main() {
    Camera* found = nullptr;
    World::Get().VisitScenes(false, [&](SceneObject* o) {
        if (o->CompareTag("MainCamera"))
            for (const auto& component : o->components())
                if (Camera* c = ComponentCast<Camera>(component.get());
                    c && component->alive() && c->enabled()) {
                    // A later match would overwrite found, so being first relies on this false
                    // ending the walk.
                    found = c;
                    return false;
                }
        return true;
    });
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    // Every camera in the scenes, switched on or not, in scene order: walked again only once the
    // scenes' structure has changed. Which are on is asked every time.
    static struct {
        uint64_t version = 0;
        std::vector<Camera*> all;
    } found;
    if (found.version != World::structureVersion()) {
        found.all.clear();
        World::FindObjectsOfType(found.all, true);
        found.version = World::structureVersion();
    }
    out.clear();
    // The cached pointers are dereferenced here, so removing a camera must change the structure
    // version before its memory goes.
    for (Camera* c : found.all)
        if (c->alive() && c->enabled() && c->sceneObject()->activeInHierarchy()) out.push_back(c);
    // Insertion sort: stable like std::stable_sort, without its scratch buffer; there are few cameras.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

}  // namespace engine
