// The obstacle view's scene side: the preview at the start node, the translucent end preview, and
// the path line and bounds box drawn over the rendered scene.
#include <array>
#include <cstdint>

#include "editor/RECoinSetInstance.h"
#include "editor/REObstacleInstance.h"
#include "editor/RESettings.h"
#include "editor/RETileInstance.h"
#include "editor/REUtility.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineDrawer.h"
#include "foundation/log/QVDebug.h"

using engine::Vector3;

// The type's number is the index into the table, so the order of the paths must follow the values
// of KDObstacleType. A number outside 0 to 32, such as -1 or 33, gets the same post box as index
// 5.
std::string REObstacleInstance::GetMeshResourcePathFromType(int type) {
    static const std::array<const char*, 33> paths = {
        "Obstacles/Fennic_Barricade",
        "Obstacles/Fennic_Bench",
        "Obstacles/Fennic_FlyingBirds",
        "Obstacles/New/metal_barrier_low",
        "Obstacles/New/tea_cups",
        "Obstacles/Fennic_PostBox",
        "Obstacles/Fennic_TeleophoneLine",
        "Obstacles/New/cookie_jar",
        "Obstacles/Fennic_Tree",
        "Obstacles/Fennic_TreeBranch",
        "Obstacles/Fennic_TreeBranchFlipped",
        "Obstacles/Fennic_WoodenLog",
        "Obstacles/New/metal_fence",
        "Obstacles/Fennic_BirdNest",
        "Obstacles/Fennic_Ramp",
        "Obstacles/New/metal_tunnel",
        "Obstacles/Fennic_Hoop",
        "Obstacles/Fennic_DuckSign",
        "Obstacles/New/metal_slide",
        "Obstacles/Ramps/Fennic_RampBlueLong",
        "Obstacles/Ramps/Fennic_RampBlueLongDown",
        "Obstacles/Ramps/Fennic_RampBlueLongPlatform",
        "Obstacles/Ramps/Fennic_RampBlueLongUp",
        "Obstacles/Ramps/Fennic_RampBlueSmall",
        "Obstacles/Ramps/Fennic_RampBlueSmallDown",
        "Obstacles/Ramps/Fennic_RampBlueSmallUp",
        "Obstacles/Ramps/Fennic_RampPinkLong",
        "Obstacles/Ramps/Fennic_RampPinkLongDown",
        "Obstacles/Ramps/Fennic_RampPinkLongPlatform",
        "Obstacles/Ramps/Fennic_RampPinkLongUp",
        "Obstacles/Ramps/Fennic_RampPinkSmall",
        "Obstacles/Ramps/Fennic_RampPinkSmallDown",
        "Obstacles/Ramps/Fennic_RampPinkSmallUp",
    };
    if (type < 0 || type >= static_cast<int>(paths.size())) return "Obstacles/Fennic_PostBox";
    return paths[static_cast<size_t>(type)];
}

// On any of the three failures the object keeps the parent it had. Both callers set the local
// position and angles after this call, so that the values count from the tile's model.
void REObstacleInstance::ParentObjectToTile(engine::SceneObject* object, RETileInstance* tile) {
    if (!object) {
        engine::Log::Warning("ParentObjectToTile: object null, transform null");
        return;
    }
    if (!tile) {
        engine::Log::Warning("ParentObjectToTile: tile null");
        return;
    }
    engine::Transform* t = tile->GetCurrentTransform();
    if (!t) {
        engine::Log::Warning("ParentObjectToTile: tile.TileMesh null");
        return;
    }
    object->transform()->SetParent(t, false);
}

// Rebuilds the preview from nothing. The removal also takes down the end preview and the coin
// rows' models; the rows are not placed again here, which _AddToScene does once the new preview
// exists.
void REObstacleInstance::SetMeshFromType(KDObstacleType type) {
    _RemoveFromScene();
    m_ObstacleMesh = REContent::PlaceModel(GetMeshResourcePathFromType(static_cast<int>(type)), nullptr, true,
                                           false, false);
    if (!m_ObstacleMesh) return;  // logged by the loader: the obstacle shows no preview
    // Measured before the preview is parented, moved or turned. BoundsBoxLines adds these corners
    // to a world position, so they have to be offsets from the preview's own origin.
    REContent::ColliderBounds(m_ObstacleMesh.get(), m_BoundsMin, m_BoundsMax);
    REContent::ApplySelectors(m_ObstacleMesh.get(), *this);
    _PolyCount = REContent::TriangleCount(m_ObstacleMesh.get());
    ParentObjectToTile(m_ObstacleMesh.get(), TileParent);
    m_ObstacleMesh->transform()->setLocalPosition(Data->StartPosition());
    m_ObstacleMesh->transform()->setLocalEulerAngles(Data->StartRotation());
    _UpdateGUIWidgets();
}

// Both arguments are ignored: the preview hangs under the tile view and takes its place from the
// record. The coin rows follow last because their models need the preview as parent.
void REObstacleInstance::_AddToScene(engine::SceneObject*, const Vector3&) {
    SetMeshFromType(Data->ObsType());
    for (const auto& row : EditorCoinSets) row->_AddToScene(nullptr, row->Data->Position());
}

void REObstacleInstance::_RemoveFromScene() {
    // The coin rows' models hang under the preview; they go with it.
    for (const auto& row : EditorCoinSets) row->_RemoveFromScene();
    REContent::Destroy(m_ObstacleMesh);
    REContent::Destroy(m_ObstacleEndMesh);
    // The count belongs to the preview just destroyed. SetMeshFromType sets it again only if the
    // next model loads, so a failed load counts as zero triangles.
    _PolyCount = 0;
}

engine::Transform* REObstacleInstance::GetCurrentTransform() const {
    if (engine::SceneObject* m = m_ObstacleMesh.get()) return m->transform();
    // Logged only: the callers place their meshes without a parent.
    QVDebug::Log("Bad Transform for REObstacleInstance[" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "]");
    return nullptr;
}

// With Shift held this is the end node's place, provided its preview exists, and otherwise the
// start node's. BoundsBoxLines builds on it, so the box jumps to the node that the keys are
// moving. With no preview at all the result is the origin.
Vector3 REObstacleInstance::_GetWorldPosition() const {
    if (REUtility::ShiftHeld())
        if (engine::SceneObject* e = m_ObstacleEndMesh.get()) return e->transform()->position();
    if (engine::SceneObject* m = m_ObstacleMesh.get()) return m->transform()->position();
    return Vector3(0.0f);
}

// The end preview goes with the selection, while the start preview stays in the scene.
// UpdateEndPreview makes a new one when it next finds the nodes apart.
void REObstacleInstance::_OnLostFocusInHeirarchy() {
    REContent::Destroy(m_ObstacleEndMesh);
    REBaseInstance::_OnLostFocusInHeirarchy();
}

// Makes the translucent copy when the nodes first differ, reuses it on later calls and destroys it
// when they meet again. The type is read only on creation; a rebuild through SetMeshFromType
// destroys the copy, so the next call here picks up the new type.
void REObstacleInstance::UpdateEndPreview() {
    if (REUtility::JSONParsing::SameVector(Data->StartPosition(), Data->EndPosition())) {
        REContent::Destroy(m_ObstacleEndMesh);
        return;
    }
    if (!m_ObstacleEndMesh) {
        m_ObstacleEndMesh = REContent::PlaceModel(
            GetMeshResourcePathFromType(static_cast<int>(Data->ObsType())), nullptr, false, true, true);
        if (!m_ObstacleEndMesh) return;
        ParentObjectToTile(m_ObstacleEndMesh.get(), TileParent);
    }
    m_ObstacleEndMesh->transform()->setLocalPosition(Data->EndPosition());
    m_ObstacleEndMesh->transform()->setLocalEulerAngles(Data->EndRotation());
}

// Empty when the nodes coincide, which _OnPostRender takes as nothing to draw. Otherwise it holds
// two world points lifted by 0.01: without a tile transform, (0, 0, 0) to (0, 0, 5) becomes (0,
// 0.01, 0) to (0, 0.01, 5).
std::vector<Vector3> REObstacleInstance::PathLine() const {
    if (REUtility::JSONParsing::SameVector(Data->StartPosition(), Data->EndPosition())) return {};
    // The nodes are tile-local: drawn where the tile's model puts them.
    engine::Transform* tile = TileParent ? TileParent->GetCurrentTransform() : nullptr;
    auto world = [&](const Vector3& p) { return tile ? tile->TransformPoint(p) : p; };
    const Vector3 up(0.0f, 0.01f, 0.0f);
    return {world(Data->StartPosition()) + up, world(Data->EndPosition()) + up};
}

std::vector<Vector3> REObstacleInstance::BoundsBoxLines() const {
    const Vector3 o = _GetWorldPosition() + Vector3(0.0f, 0.01f, 0.0f);
    const Vector3 a = o + m_BoundsMin, b = o + m_BoundsMax;
    auto p = [&](bool x, bool y, bool z) { return Vector3(x ? b.x : a.x, y ? b.y : a.y, z ? b.z : a.z); };
    // Two points make one line. The first row gives the four edges of the face at the lowest z,
    // the second the same four at the highest z, and the third the four that join the two faces:
    // 24 points, 12 edges.
    return {p(0, 0, 0), p(1, 0, 0), p(0, 1, 0), p(1, 1, 0), p(0, 0, 0), p(0, 1, 0), p(1, 0, 0), p(1, 1, 0),
            p(0, 0, 1), p(1, 0, 1), p(0, 1, 1), p(1, 1, 1), p(0, 0, 1), p(0, 1, 1), p(1, 0, 1), p(1, 1, 1),
            p(0, 0, 0), p(0, 0, 1), p(1, 0, 0), p(1, 0, 1), p(0, 1, 0), p(0, 1, 1), p(1, 1, 0), p(1, 1, 1)};
}

void REObstacleInstance::_OnPostRender() {
    if (TileParent) TileParent->_OnPostRender();
    const auto path = PathLine();
    if (!path.empty()) engine::LineDrawer::DrawLines(path, RESettings::LineObstaclePositionColor);
    engine::LineDrawer::DrawLines(BoundsBoxLines(), RESettings::BoundsColor);
    REBaseInstance::_OnPostRender();
}
