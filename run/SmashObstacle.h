#pragma once
// On obstacle templates that get knocked aside by a crash: a hit switches the
// colliders off (but the one to keep) and picks a knock direction.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

class SmashObstacle : public engine::Cloneable<SmashObstacle, engine::Component> {
public:
    bool beenHit = false;
    std::vector<engine::Ref<engine::BoxCollider>> boxColliders;
    static constexpr float hitRotLeft = 10.0f;
    static constexpr float hitRotRight = -10.0f;
    static constexpr float moveLeft = 0.03f;
    static constexpr float moveRight = -0.03f;
    static constexpr float moveUp = 0.01f;
    float hitRotationDirection = 0.0f;
    engine::Vector3 hitDirection{0.0f};
    engine::Vector3 hitPosition{0.0f};
    engine::Vector3 hitRotation{0.0f};
    bool ShouldFlip = true;
    int Ignore = -1;

    void OnStart(std::vector<engine::Ref<engine::BoxCollider>> colliders) {
        boxColliders = std::move(colliders);
    }
    void OnHit(bool smash);
    // Whole again for its next use from the pool: colliders on, not hit.
    void Restore();

    void RemapReferences(const engine::RefRemap& remap) override {
        for (auto& c : boxColliders) remap.Apply(c);
    }
};
