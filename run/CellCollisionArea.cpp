/*
 * Draws each marked area as a yellow wire box in the editor view. A draw first clamps the stored
 * areas in place, then turns two opposite corners from tile space into world space and joins the
 * eight corners they span with twelve lines. The edges follow the world axes, so a box matches its
 * tile when the tile is turned about y in quarter turns.
 */
#include "run/CellCollisionArea.h"

#include <algorithm>

#include "engine/render/LineDrawer.h"

using engine::Vector3;

namespace {
// Half the tile's length: a length fraction of 0 lands at z = 19.995, 0.5 at 0 and 1 at -19.995.
constexpr float kHalfTile = 19.995f;
constexpr float kMaxLean = 1.5f;
constexpr float kBoxHeight = 0.6f;
}  // namespace

void CellCollisionManager::ForceConstraints() {
    for (CellCollisionArea& a : CollisionAreas) {
        a.LengthStart = engine::math::Clamp01(a.LengthStart);
        a.LengthEnd = engine::math::Clamp01(a.LengthEnd);
        a.LeanStart = engine::math::Clamp(a.LeanStart, -kMaxLean, kMaxLean);
        a.LeanEnd = engine::math::Clamp(a.LeanEnd, -kMaxLean, kMaxLean);
    }
}

Vector3 CellCollisionManager::RotateAroundPoint(const Vector3& point, const Vector3& pivot,
                                                const engine::Quaternion& angle) {
    // The rotation acts on the offset from the pivot, so a point equal to the pivot stays where it
    // is.
    return angle * (point - pivot) + pivot;
}

void CellCollisionManager::OnDrawGizmos() {
    // This writes to the areas themselves, so a value outside the range is changed for good by the
    // first draw.
    ForceConstraints();
    Vector3 origin = transform()->position();
    engine::Quaternion rot = transform()->rotation();
    for (CellCollisionArea& a : CollisionAreas) {
        // The lean is negated because positive leans run towards -x: a LeanStart of 1.5 gives x =
        // -1.5.
        Vector3 localA(-a.LeanStart, 0.0f, engine::math::Lerp(kHalfTile, -kHalfTile, a.LengthStart));
        Vector3 localB(-a.LeanEnd, kBoxHeight, engine::math::Lerp(kHalfTile, -kHalfTile, a.LengthEnd));
        Vector3 p = RotateAroundPoint(origin + localA, origin, rot);
        Vector3 q = RotateAroundPoint(origin + localB, origin, rot);
        a.color = engine::Color(1.0f, 1.0f, 0.0f, 1.0f);
        // The box spanned by the two corners, faces along the world axes.
        auto corner = [&](bool x, bool y, bool z) {
            return Vector3(x ? q.x : p.x, y ? q.y : p.y, z ? q.z : p.z);
        };
        for (int y = 0; y < 2; ++y) {
            engine::LineDrawer::DrawLine(corner(0, y, 0), corner(1, y, 0), a.color);
            engine::LineDrawer::DrawLine(corner(1, y, 0), corner(1, y, 1), a.color);
            engine::LineDrawer::DrawLine(corner(1, y, 1), corner(0, y, 1), a.color);
            engine::LineDrawer::DrawLine(corner(0, y, 1), corner(0, y, 0), a.color);
        }
        for (int x = 0; x < 2; ++x)
            for (int z = 0; z < 2; ++z)
                engine::LineDrawer::DrawLine(corner(x, 0, z), corner(x, 1, z), a.color);
    }
}
