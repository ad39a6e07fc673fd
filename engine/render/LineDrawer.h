#pragma once
// Lines drawn over the rendered scene (editor grids, selections). Lines given
// during a frame, or from an after-render callback, are drawn once at the end
// of that frame's scene with the main camera, depth-tested but not writing
// depth, blended by alpha; then they are gone.
#include <memory>
#include <vector>

#include "engine/maths/Maths.h"

namespace engine {

struct LineSegment {
    Vector3 from, to;
    Color color;
};

class LineDrawer {
public:
    static void DrawLine(const Vector3& from, const Vector3& to, const Color& color);
    // Pairs of points: 0-1, 2-3, ...; an odd last point is ignored.
    static void DrawLines(const std::vector<Vector3>& points, const Color& color);
    // Lines waiting for this frame's drawing.
    static const std::vector<LineSegment>& pending();
    static void Clear();
};

// Scene-wide lighting and sky.
class RenderSettings {
public:
    // A camera that clears to the sky uses this material's colour (its backgroundColor without one).
    static std::shared_ptr<class Material> skybox;
    static Color ambientLight;
    static Vector3 lightDirection;  // the direction the light travels, world space
    static Color lightColor;
    static void Reset();
};

}  // namespace engine
