#pragma once
// The rainbow shown when a coin sprint starts: it sweeps over the track, the
// track beyond it is cleared, and it hides itself 3 s after the start.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/Effects.h"

class RainbowWall : public engine::Cloneable<RainbowWall, engine::Behaviour> {
public:
    engine::Ref<engine::SceneObject> rainbow;
    engine::Ref<engine::ParticleSystem> particles;

    void StartRainbow();

    void RemapReferences(const engine::RefRemap& remap) override {
        remap.Apply(rainbow);
        remap.Apply(particles);
    }

private:
    engine::Routine MoveRainbow();
    engine::Routine HideParticles();
};
