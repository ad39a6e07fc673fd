#pragma once
// Designer-marked boxes on a tile model: where each starts and ends along the
// tile and across its lanes, and whether the runner can jump over or duck
// under it. Only the editor view draws them.
#include <vector>

#include "engine/core/Behaviour.h"

class CellCollisionArea {
public:
    float LengthStart = 0.0f;  // 0 is the tile's +z end, 1 its -z end
    float LengthEnd = 0.0f;
    float LeanStart = 0.0f;  // units across the tile; positive towards -x
    float LeanEnd = 0.0f;
    engine::Color color;
    bool Jumpable = false;
    bool Duckable = false;
};

class CellCollisionManager : public engine::Cloneable<CellCollisionManager, engine::Behaviour> {
public:
    std::vector<CellCollisionArea> CollisionAreas;

    // Clamps lengths into [0, 1] and leans into [-1.5, 1.5].
    void ForceConstraints();
    static engine::Vector3 RotateAroundPoint(const engine::Vector3& point, const engine::Vector3& pivot,
                                             const engine::Quaternion& angle);
    // Every area as a yellow wire box for the editor view.
    void OnDrawGizmos();
};
