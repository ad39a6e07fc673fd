#pragma once
// The run camera's look-at point: moves with the cat, keeps the take-off height
// through jumps, follows drops quickly and is pushed ahead during a head start.
#include <memory>

#include "engine/maths/Maths.h"

class QVManagedGameObject;
class csSmoothFollow;
enum class PlayerState;
namespace engine {
class Transform;
}

class GameCamera {
public:
    static constexpr float runningFOV = 45.0f;

    GameCamera();
    ~GameCamera();

    std::shared_ptr<QVManagedGameObject> cameraTarget;
    engine::Transform* cameraTran = nullptr;
    bool jumpUp = false;

    void CreateNewCameraTarget(engine::Transform* playerTransform);
    void UpdatePosition(const engine::Vector3& position, const engine::Quaternion& newRotation,
                        bool isOnGround, float playerSlide, float dTime, PlayerState currentState,
                        csSmoothFollow* smoothFollow, bool inPipe, bool onSlide);
    void Translate(const engine::Vector3& by);
    void SetJumpUp(bool up) { jumpUp = up; }
    void Cleanup();

    float currentCameraHeight() const { return m_CurrentCameraHeight; }
    const engine::Vector3& boostMod() const { return BoostMod; }
    float currentFOV() const { return currentFOV_; }

private:
    float playerHeight = 0.0f;
    float m_CurrentCameraHeight = 0.0f;
    float prevGround = 0.0f;
    engine::Vector3 BoostMod{0.0f};
    float currentFOV_ = 45.0f;
    bool m_UsingCameraLevels = true;
};
