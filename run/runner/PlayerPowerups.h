#pragma once
// The timed effects of a run (coin sprint, magnet, shield, score doubler,
// double jump) and the pickups lying on the runner's cell. The timers live in
// the run state, where the HUD, the coins and the runner read them.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"

namespace engine {
class Material;
}

// Shows the magnet helmet on a cat model while the magnet runs.
class MagnetController : public engine::Cloneable<MagnetController, engine::Behaviour> {
public:
    void Setup(engine::SceneObject* magnetHelmet, engine::Transform* bmxBoy);
    void ShowMagnetHelmet();
    void HideMagnetHelmet();
    void HideHelmet() { isActive = false; }
    bool IsActive() const { return isActive; }
    bool IsMagnetActive() const { return isMagnetActive; }
    engine::SceneObject* Helmet() const { return MagnetHelmet.get(); }

    void RemapReferences(const engine::RefRemap& remap) override { remap.Apply(MagnetHelmet); }

private:
    engine::Ref<engine::SceneObject> MagnetHelmet;
    bool isActive = false;
    bool isMagnetActive = false;
};

class PlayerPowerups {
public:
    bool CanDoubleJump = false;

    void Start(MagnetController* magnetController, std::shared_ptr<engine::Material> rainbowMaterial);
    void UpdatePowerups(float dT);
    void UpdatePowerUpCollisions(const engine::Vector3& playerPosition);
    void StartShield();

private:
    void UpdateCoinSprint(float dT);
    void SetShieldAlpha(float alpha);

    engine::Ref<MagnetController> magnetController;
    std::shared_ptr<engine::Material> rainbowMaterial;
};
