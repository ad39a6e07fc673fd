#pragma once
// Particles in the 2D UI: runs the simulation of the ParticleSystem on its object (play, stop,
// emit, scale by the object's scale, as in the 3D scene) and draws each particle as a quad of the
// draw list at the object's panel depth, instead of as a billboard of the 3D pass.
#include <memory>
#include <string>

#include "engine/render/Effects.h"
#include "engine/ui/UIWidgets.h"

namespace engine {

class UIParticles : public Cloneable<UIParticles, UIWidget> {
public:
    // The picture of one particle; without a set (or sprite) a plain square in the particle's colour.
    std::shared_ptr<UISpriteSet> spriteSet;
    std::string sprite;

    // The system on the same object (added if missing). Its own update and 3D drawing stay off:
    // this item steps it once per frame.
    ParticleSystem* system() const;
    void Play();
    void Stop();
    bool isPlaying() const;
    int particleCount() const;

    void AppendQuads(const UIDrawContext& ctx, std::vector<UIQuad>& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace engine
