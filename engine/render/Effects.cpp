/*
 * Advances trails and particle systems and keeps the lists of those switched on. Simulate emits
 * through Emit and EmitOne, then moves, ages and removes particles; playing and emitting are
 * separate flags, because a system that does not loop stays playing until its last particle is
 * gone. The enable and disable callbacks maintain the lists, and the destructors also take their
 * object out so that no dangling pointer stays behind.
 */
#include "engine/render/Effects.h"

#include "engine/core/Time.h"

namespace engine {

void TrailRenderer::LateUpdate() {
    float now = Time::time();
    // Points expire even when emitting is off, so a stopped trail still fades out. The bare time
    // is the trail's lifetime, p.time the moment of emission.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    Vector3 pos = transform()->position();
    if (points_.empty() || math::Distance(points_.back().position, pos) >= minVertexDistance)
        points_.push_back({pos, now});
}

void ParticleSystem::Play() {
    if (!playing_) {
        elapsed_ = 0.0f;
        emitCarry_ = 0.0f;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop() {
    emitting_ = false;
    playing_ = false;
}

void ParticleSystem::Emit(int n) {
    // Particles over the cap are dropped, not queued: with 995 of 1000 alive, Emit(20) adds 5.
    for (int i = 0; i < n && particleCount() < maxParticles; ++i) EmitOne();
}

float ParticleSystem::scale() const {
    Vector3 s = glm::abs(transform()->lossyScale());
    return std::max(s.x, std::max(s.y, s.z));
}

void ParticleSystem::EmitOne() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A direction inside the cone around +z, uniformly over its solid angle.
    float cosMax = std::cos(math::Clamp(coneAngle, 0.0f, 180.0f) * math::kDeg2Rad);
    // Equal steps in cosine cover equal areas of a sphere, while a uniform angle would crowd the
    // axis. At 25 degrees cosT runs from 1 down to about 0.906.
    float cosT = 1.0f - unit(rng_) * (1.0f - cosMax);
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = unit(rng_) * 2.0f * math::kPi;
    Vector3 local(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    Particle p;
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    if (simulationSpace == SimulationSpace::Local) {
        p.position = Vector3(0.0f);
        p.velocity = local * startSpeed;
    } else {
        // World particles take the object's pose and scale at birth, so moving it later leaves
        // them alone.
        float s = scale();
        p.position = transform()->position();
        p.velocity = transform()->rotation() * local * startSpeed * s;
        p.size *= s;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (emitting_) {
        float active = dt;
        elapsed_ += dt;
        if (!loop && elapsed_ >= duration) {
            active -= elapsed_ - duration;
            emitting_ = false;
        }
        emitCarry_ += std::max(0.0f, active) * std::max(0.0f, emissionRate);
        int n = static_cast<int>(emitCarry_);
        // The fraction is carried over: 10 per second at dt 0.25 gives 2.5, so 2 now and 3 in the
        // next step.
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // Local velocities are in the object's axes, so the world's down is turned into them.
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform()->rotation()) * gravity;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

namespace {
EnabledList<TrailRenderer>& Trails() {
    static auto* list = new EnabledList<TrailRenderer>();  // outlives every trail, even at exit
    return *list;
}
EnabledList<ParticleSystem>& Systems() {
    static auto* list = new EnabledList<ParticleSystem>();
    return *list;
}
}  // namespace

TrailRenderer::~TrailRenderer() {
    Trails().Remove(this);
}
const std::vector<TrailRenderer*>& TrailRenderer::enabledTrails() {
    return Trails().items();
}
void TrailRenderer::OnEnable() {
    Trails().Add(this);
}
void TrailRenderer::OnDisable() {
    Trails().Remove(this);
}

ParticleSystem::~ParticleSystem() {
    Systems().Remove(this);
}
const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() {
    return Systems().items();
}

void ParticleSystem::OnEnable() {
    Systems().Add(this);
    if (playOnAwake) {
        // Cleared so that Play restarts the cycle even in a copy of a running system, which
        // inherits the flag.
        playing_ = false;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Systems().Remove(this);
    particles_.clear();
    playing_ = emitting_ = false;
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

}  // namespace engine
