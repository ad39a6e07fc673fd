// What stands between the player and the track, checked on the pixels of a real window: the sky
// over the title's top bar, the track ahead during a head start, and the coin pickup sparkle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "run/runner/GamePlayer.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Color;
using engine::Rect;

// The colours of the things that were in the way, told apart from sky, path, grass and fur by hue,
// so light and shade do not matter.
bool Reddish(Color c) {
    return c.r > 0.25f && c.r > 2.0f * c.g && c.r > 1.8f * c.b;
}
bool Wicker(Color c) {
    return c.r > 0.15f && c.g > 0.55f * c.r && c.g < 0.8f * c.r && c.b < 0.45f * c.r;
}
bool Path(Color c) {
    return c.r > 0.5f && c.g > 0.78f * c.r && c.g < 0.95f * c.r && c.b > 0.5f * c.r && c.b < 0.75f * c.r;
}
bool Sparkle(Color c) {
    return c.r > 0.8f && c.g > 0.7f && c.b < 0.45f;
}

// A part of the screen given from its top edge, as the player reads it; the picture's rows run
// from the bottom up.
Rect Area(float x, float top, float width, float height) {
    return Rect(x, 960.0f - top - height, width, height);
}

class RunView : public test::GameScreenshot {
protected:
    void BeforeScene() override {
        test::GameScreenshot::BeforeScene();
        SaveData::SetCurrentCharacter(1);  // a white cat: neither wicker, nor red, nor path
        SaveData::SetSuperBoost(3);
    }
    float Share(const engine::Texture2D& shot, const Rect& r, bool (*kind)(Color)) {
        return static_cast<float>(test::CountPixels(shot, r, kind)) / ((r.width - 4) * (r.height - 4));
    }
    GamePlayer* Runner() { return engine::World::FindObjectOfType<GamePlayer>(); }
};

TEST_F(RunView, NothingRedLinesTheTopOfTheTitle) {
    Step(30);
    const engine::Texture2D shot = Shot("runview-title");
    // The rows above the top bar show the sky the title camera looks into.
    EXPECT_EQ(test::CountPixels(shot, Area(0, 0, 640, 12), Reddish), 0);
}

TEST_F(RunView, AHeadStartLeavesTheTrackAheadInSight) {
    Step(30);
    Tap("TapToPlay", 60);
    Tap("SuperBoostButton", 90);
    GamePlayer* runner = Runner();
    ASSERT_TRUE(runner);
    ASSERT_EQ(runner->currentPlayerState, PlayerState::SuperBoost);
    ASSERT_TRUE(runner->m_Basket && runner->m_Basket->activeInHierarchy()) << "the cat rides its basket";
    const engine::Texture2D shot = Shot("runview-head-start");
    // The upper half is sky, trees and the track running away, with no balloon over it ...
    EXPECT_LT(Share(shot, Area(0, 0, 640, 480), Reddish), 0.01f);
    EXPECT_GT(Share(shot, Area(220, 300, 200, 120), Path), 0.5f) << "the track straight ahead";
    // ... and at the foot of the screen the basket shows round the cat's feet, not as a wall.
    EXPECT_LT(Share(shot, Area(0, 720, 640, 240), Wicker), 0.2f);
}

TEST_F(RunView, ACoinPickupSparklesRatherThanShowingASquare) {
    Step(30);
    Tap("TapToPlay", 30);
    GamePlayer* runner = Runner();
    ASSERT_TRUE(runner && runner->CoinParticles);
    auto* sparkle = runner->CoinParticles->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(sparkle);
    // One sparkle on its own, just out: at the cat's feet, over the path and the cat's shadow.
    ASSERT_TRUE(StepUntil(
        [&] { return sparkle->particleCount() == 1 && sparkle->particles()[0].age >= 0.03f; }, 1200))
        << "no coin picked up";
    const engine::Texture2D shot = Shot("runview-coin-sparkle");
    engine::Camera* camera = engine::Camera::main();
    const auto& p = sparkle->particles()[0];
    const engine::Vector3 right = camera->transform()->rotation() * engine::math::Right();
    const engine::Vector3 centre = camera->WorldToScreenPoint(p.position);
    const engine::Vector3 edge = camera->WorldToScreenPoint(p.position + right * (p.size * 0.5f));
    const float half = std::abs(edge.x - centre.x);
    ASSERT_GT(half, 6.0f) << "the sparkle is too small to look at";
    // Both the picture and the camera's screen points count from the bottom left.
    auto at = [&](float dx, float dy) {
        return shot.GetPixel(static_cast<int>(centre.x + dx), static_cast<int>(centre.y + dy));
    };
    EXPECT_TRUE(Sparkle(at(0, 0))) << "the glint's bright core";
    int cornersLit = 0;
    for (float sx : {-0.75f, 0.75f})
        for (float sy : {-0.75f, 0.75f}) cornersLit += Sparkle(at(sx * half, sy * half));
    EXPECT_EQ(cornersLit, 0) << "the corners of the particle's quad are filled in";
}

}  // namespace
