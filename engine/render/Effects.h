#pragma once
// Effects drawn as camera-facing geometry: trails behind moving objects and
// particle systems of simple billboards. Both keep plain state; the renderer
// builds their geometry for each camera.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"

namespace engine {

// Leaves a ribbon of points behind the object as it moves; points live `time` seconds.
class TrailRenderer : public Cloneable<TrailRenderer, Behaviour> {
public:
    struct Point {
        Vector3 position;
        float time;  // game time when it was emitted
    };

    float time = 5.0f;
    float startWidth = 1.0f;  // at the newest point
    float endWidth = 0.0f;    // at the oldest point
    Color startColor = Color::White();
    Color endColor = Color::White();
    float minVertexDistance = 0.1f;
    bool emitting = true;
    std::shared_ptr<Material> material;

    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void Clear() { points_.clear(); }
    // Width and colour at a point's age as a fraction of `time` (0 newest, 1 oldest).
    float WidthAt(float ageFraction) const {
        return math::LerpUnclamped(startWidth, endWidth, math::Clamp01(ageFraction));
    }
    Color ColorAt(float ageFraction) const { return Color::Lerp(startColor, endColor, ageFraction); }

    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer&) = default;
    ~TrailRenderer() override;
    // Every trail that is switched on, in the order they were switched on.
    static const std::vector<TrailRenderer*>& enabledTrails();

protected:
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Point> points_;
};

enum class SimulationSpace { Local, World };

class ParticleSystem : public Cloneable<ParticleSystem, Behaviour> {
public:
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        Color color;
    };

    float duration = 5.0f;  // seconds of emission per cycle
    bool loop = true;
    bool playOnAwake = true;  // plays whenever the object becomes active
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f;  // multiples of 9.81 m/s^2 downwards
    float emissionRate = 10.0f;    // particles per second while playing
    float coneAngle = 25.0f;       // particles leave along the object's forward within this angle
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    std::shared_ptr<Material> material;  // none: unlit transparent white

    void Play();
    // Stops emitting; particles already out live to the end of their lifetime.
    void Stop();
    void Clear() { particles_.clear(); }
    // Emits n particles at once, whether playing or not.
    void Emit(int n);
    // True from Play until Stop, or until a cycle without looping has ended and its particles are gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Scale of the particles from the object's scale (its largest axis).
    float scale() const;
    // Advances by dt seconds (the frame update does this with the frame time).
    void Simulate(float dt);

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = default;
    ~ParticleSystem() override;
    // Every particle system that is switched on, in the order they were switched on.
    static const std::vector<ParticleSystem*>& enabledSystems();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float elapsed_ = 0.0f;
    float emitCarry_ = 0.0f;
    // Its own generator: effects never shift the game's random sequence.
    std::minstd_rand rng_{12345u};
};

}  // namespace engine
