#pragma once
// Cameras: perspective or orthographic projection of the world onto a
// viewport of the screen, what they clear to, and which layers they draw.
// Screen points are in pixels with the origin at the bottom-left; the z of a
// screen point is its distance in front of the camera in world units.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"

namespace engine {

class RenderTexture;

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class TransparencySortMode { Default, Perspective, Orthographic };

class Camera : public Cloneable<Camera, Behaviour> {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: layer n is drawn
    float depth = 0.0f;                  // cameras draw in ascending depth
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};   // viewport, normalised to the screen
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    // Renders into this picture instead of the screen; rect and aspect then refer to it.
    std::shared_ptr<RenderTexture> targetTexture;

    bool Sees(int layer) const { return (cullingMask >> (static_cast<unsigned>(layer) & 31u)) & 1u; }

    // The viewport in pixels of the screen (or of the target) and its aspect (width / height).
    Rect pixelRect() const;
    float aspect() const;

    Matrix4 worldToCameraMatrix() const;  // camera looks along its +z
    Matrix4 projectionMatrix() const;     // to clip space with depth in [-1, 1]

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // The first enabled camera tagged "MainCamera" in an active object, or none.
    static Camera* main();
    // Every enabled camera in an active object, in ascending depth (scene order on ties).
    static std::vector<Camera*> allCameras();
    // The same into a buffer the caller keeps (cleared first), so a frame allocates nothing.
    static void allCameras(std::vector<Camera*>& out);
};

}  // namespace engine
