/*
 * Places the look-at point that the follow camera aims at. Each UpdatePosition sets it from the
 * runner's position and a smoothed height, then adds the boost push and a fixed offset, and also
 * eases the field of view. Translate shifts it further afterwards, so it has to be called after
 * UpdatePosition, which would otherwise overwrite the shift.
 */
#include "run/runner/GameCamera.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "run/PoolingManager.h"
#include "run/TempData.h"
#include "run/runner/csSmoothFollow.h"

using engine::Vector3;
namespace math = engine::math;

GameCamera::GameCamera() = default;
GameCamera::~GameCamera() = default;

void GameCamera::CreateNewCameraTarget(engine::Transform* playerTransform) {
    cameraTarget = std::make_shared<QVManagedGameObject>(engine::SceneObject::Create("Camera Lookat"));
    cameraTran = cameraTarget->transform();
    if (playerTransform) cameraTran->setPosition(playerTransform->position() + Vector3(0.0f, 0.25f, -0.1f));
}

void GameCamera::UpdatePosition(const Vector3& position, const engine::Quaternion& newRotation,
                                bool isOnGround, float, float dTime, PlayerState,
                                csSmoothFollow* smoothFollow, bool, bool) {
    if (!cameraTarget || !cameraTarget->transform()) return;
    cameraTran->setRotation(newRotation);
    if (m_UsingCameraLevels) {
        const float y = position.y;
        float aim;
        bool fast = false;
        // The flag works for one call: it aims at the stored playerHeight and is cleared, after
        // which the ground tests decide again.
        if (jumpUp) {
            aim = playerHeight;
            jumpUp = false;
        } else if (isOnGround) {
            playerHeight = prevGround = y;
            aim = y;
        } else if (y < prevGround) {
            playerHeight = y;
            aim = y;
            fast = true;
        } else {
            playerHeight = prevGround;
            aim = prevGround;
        }
        // With a step of 1/60 s the height closes 6% of the gap, or 10% when falling below the
        // last ground.
        m_CurrentCameraHeight = math::Lerp(m_CurrentCameraHeight, aim, (fast ? 6.0f : 3.6f) * dTime);
        cameraTran->setPosition(Vector3(position.x, m_CurrentCameraHeight, position.z));
    }
    const float s = TempData::SuperBoostTime;
    // The push fades as the boost runs out: 0.8 above 2 s, 0.4 at 1.75 s and nothing from 1.5 s
    // down. Both ends meet, so the camera does not jump.
    BoostMod =
        s > 2.0f ? Vector3(0, 0, 0.8f) : (s > 1.5f ? Vector3(0, 0, (s - 1.5f) * 2.0f * 0.8f) : Vector3(0.0f));
    cameraTran->Translate(BoostMod);
    cameraTran->Translate(Vector3(0.0f, 1.0f, 0.4f));
    currentFOV_ = math::Lerp(currentFOV_, runningFOV, dTime);
    if (engine::Camera* cam = engine::Camera::main()) cam->fieldOfView = currentFOV_;
    if (smoothFollow) smoothFollow->height = 0.89f;
}

void GameCamera::Translate(const Vector3& by) {
    if (cameraTarget && cameraTarget->transform()) cameraTran->Translate(by);
}

void GameCamera::Cleanup() {
    if (!cameraTarget) return;
    // The look-at point is not pooled: handing its object over destroys it.
    if (engine::SceneObject* o = cameraTarget->gameObject()) {
        if (PoolingManager::Instance())
            PoolingManager::Recycle(o);
        else
            engine::World::Destroy(o);
    }
    // Dropping both pointers makes later UpdatePosition and Translate calls return early.
    cameraTarget.reset();
    cameraTran = nullptr;
}
