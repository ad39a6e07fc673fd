/*
 * Runs two routines side by side: one turns the rainbow by half a circle while the other times the
 * particles, the clearing of obstacles and the switching off.
 */
#include "run/RainbowWall.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "run/csPellow.h"

void RainbowWall::StartRainbow() {
    // Back to the starting angle, since an earlier showing left it turned.
    if (rainbow) rainbow->transform()->setLocalEulerAngles(engine::Vector3(0.0f, 180.0f, 270.0f));
    if (particles) particles->Play();
    StartRoutine(MoveRainbow());
    StartRoutine(HideParticles());
}

engine::Routine RainbowWall::MoveRainbow() {
    float a = 0.0f;
    while (a < 180.0f) {
        // 180 / 1.5 is 120 degrees per second, so a frame of 0.02 s adds 2.4.
        a += engine::Time::deltaTime() * 180.0f / 1.5f;
        if (rainbow) rainbow->transform()->setLocalEulerAngles(engine::Vector3(0.0f, 180.0f, 270.0f + a));
        // Left in the world where it was put, so the cell it was shown on may go.
        transform()->SetParent(nullptr, true);
        co_await engine::EndOfFrame{};
    }
}

engine::Routine RainbowWall::HideParticles() {
    co_await engine::Seconds(0.5f);
    if (particles) particles->Stop();
    // The runner may be gone after the wait, so it is looked up only now.
    if (csPellow* pellow = csPellow::Instance.get())
        pellow->RemoveObstaclesPastRainbow(transform()->position());
    co_await engine::Seconds(2.5f);
    engine::Log::Info("removing rainbow " + std::to_string(engine::Random::Range(0, 100)));
    sceneObject()->SetActive(false);
}
