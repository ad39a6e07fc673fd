#pragma once
// One coin instance: its logical position (what the pickup tests) and its
// fixed place in the shared spin.
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

class stCell;

enum class CoinDestroyReason { DEFAULT = 0, RECYCLING_TILE = 1, PLAYER_PICKUP = 2, DELETE_ALL = 3 };

class Coin : public engine::Component {
public:
    static constexpr float kParkY = -10000.0f;

    engine::Transform* m_ObjectTransform = nullptr;
    engine::MeshFilter* meshFilter = nullptr;
    engine::Vector3 Position{0.0f, kParkY, 0.0f};
    bool IsActive = false;
    std::weak_ptr<stCell> CurrentCell;
    std::weak_ptr<stCell> m_ParentCell;
    int MonetaryValue = 1;
    bool FromCurve = false;
    bool isShiny = false;
    engine::Ref<engine::SceneObject> parentObject;

    // Counts the times the coin was put out, so a holder from an earlier use can tell it is no longer its
    // coin.
    int Activations() const { return m_Activations; }

    void Activate(const engine::Vector3& pos, engine::SceneObject* parent, int rotOff);
    void UpdateCoin(float dt, const engine::Quaternion& rot, const engine::Quaternion& rotation);
    void UpdatePosition(const engine::Vector3& pos) { Position = pos; }
    void Deactivate(CoinDestroyReason) { Deactivate(); }
    void Deactivate();
    void Reset() { Deactivate(); }

    float YawOffset() const { return rotationOffset; }

private:
    engine::Quaternion rotationOffsetQuaternion = engine::math::Identity();
    float rotationOffset = 1.0f;
    float rotationOffsetMult = 20.0f;
    engine::Vector3 startPos{0.0f};
    int m_Activations = 0;
};
