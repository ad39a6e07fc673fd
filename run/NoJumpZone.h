#pragma once
// A sphere in which the cat may not jump. Zones register when they start and
// leave the registry when destroyed.
#include <vector>

#include "engine/core/Behaviour.h"

class NoJumpZone : public engine::Cloneable<NoJumpZone, engine::Behaviour> {
public:
    float Radius = 1.0f;

    // Whether any registered zone holds the point; zones are asked in the order they started.
    static bool IsInNoJumpZone(const engine::Vector3& position);
    static size_t RegisteredCount() { return _JumpZones.size(); }

    void Start() override;
    void OnDestroy() override;

private:
    bool IsVectorInZone(const engine::Vector3& position) const;

    static std::vector<NoJumpZone*> _JumpZones;
    engine::SceneObject* m_CachedGameObject = nullptr;
    engine::Transform* m_CachedTransform = nullptr;
};
