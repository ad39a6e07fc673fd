/*
 * Runs a sibling ParticleSystem as a UI widget: Awake disables the system, Update steps it by
 * hand, and AppendQuads turns its live particles into screen-space quads. The enable and disable
 * hooks stand in for the system's own start and cleanup.
 */
#include "engine/ui/UIParticles.h"

#include "engine/core/Time.h"

namespace engine {

ParticleSystem* UIParticles::system() const {
    return GetComponent<ParticleSystem>();
}

void UIParticles::Awake() {
    ParticleSystem* ps = system();
    if (!ps) ps = sceneObject()->AddComponent<ParticleSystem>();
    // Stepped and drawn here; off for the 3D pass (which skips disabled systems).
    ps->setEnabled(false);
}

void UIParticles::OnEnable() {
    // The system itself is disabled, so its play-on-awake is honoured here.
    if (ParticleSystem* ps = system(); ps && ps->playOnAwake) {
        ps->Stop();
        ps->Play();
    }
}

void UIParticles::OnDisable() {
    if (ParticleSystem* ps = system()) {
        // Stop is followed by Clear so that no old particles reappear when the item is enabled
        // again.
        ps->Stop();
        ps->Clear();
    }
}

void UIParticles::Update() {
    if (ParticleSystem* ps = system()) ps->Simulate(Time::deltaTime());
}

void UIParticles::Play() {
    if (ParticleSystem* ps = system()) ps->Play();
}

void UIParticles::Stop() {
    if (ParticleSystem* ps = system()) ps->Stop();
}

bool UIParticles::isPlaying() const {
    ParticleSystem* ps = system();
    return ps && ps->isPlaying();
}

int UIParticles::particleCount() const {
    ParticleSystem* ps = system();
    return ps ? ps->particleCount() : 0;
}

void UIParticles::AppendQuads(const UIDrawContext& ctx, std::vector<UIQuad>& out) const {
    ParticleSystem* ps = system();
    if (!ps || ps->particles().empty()) return;
    Rect texels(0, 0, 1, 1);
    std::shared_ptr<UITexture> tex = UITexture::White();
    if (spriteSet && !sprite.empty()) {
        // A sprite name the set does not know draws nothing instead of falling back to the white
        // square.
        if (!spriteSet->GetSprite(sprite, texels)) return;
        tex = spriteSet->texture();
    }
    float tw = static_cast<float>(std::max(1, tex->width())),
          th = static_cast<float>(std::max(1, tex->height()));
    // Texel rows run downwards, so uvMin takes the bottom edge, yMax, to match the first corner at
    // (-h, -h).
    Vector2 uvMin(texels.x / tw, texels.yMax() / th), uvMax(texels.xMax() / tw, texels.y / th);
    bool local = ps->simulationSpace == SimulationSpace::Local;
    // Only local-space particles take on the system's scale.
    float scale = local ? ps->scale() : 1.0f;
    // World-space particles are placed by the view alone.
    UIDrawContext world = ctx;
    world.model = Matrix4(1.0f);
    for (const ParticleSystem::Particle& p : ps->particles()) {
        Vector2 c = local ? ctx.ToScreen(p.position) : world.ToScreen(p.position);
        // Half the side in screen units: size 0.2, scale 2 and 100 pixels per unit give 20.
        float h = p.size * scale * 0.5f * ctx.pixelsPerUnit;
        UIQuad q;
        q.corners = {c + Vector2(-h, -h), c + Vector2(-h, h), c + Vector2(h, h), c + Vector2(h, -h)};
        q.uvMin = uvMin;
        q.uvMax = uvMax;
        q.color = Color(p.color.r * color.r, p.color.g * color.g, p.color.b * color.b,
                        p.color.a * color.a * ctx.alpha);
        q.texture = tex;
        q.clip = ctx.clip;
        q.widget = this;
        out.push_back(std::move(q));
    }
}

}  // namespace engine
