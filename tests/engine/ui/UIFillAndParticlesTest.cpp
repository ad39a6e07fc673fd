// Radial fill (a turn from the top, either way) and UI particles, read from the draw list.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UIParticles.h"
#include "tests/engine/ui/UITestFixture.h"

namespace {

using namespace engine;

class UIFillAndParticlesTest : public uitest::UIFixture {};

// Degrees from the top to a point about a centre, clockwise (or counter-clockwise).
float AngleFromTop(Vector2 centre, Vector2 p, bool clockwise) {
    Vector2 d = p - centre;
    float a = std::atan2(clockwise ? d.x : -d.x, d.y) * 180.0f / math::kPi;
    return a < -1e-3f ? a + 360.0f : std::max(0.0f, a);
}

TEST_F(UIFillAndParticlesTest, RadialFillCoversItsAmountOfATurnFromTheTopEitherWay) {
    auto* s = SceneObject::Create("Ring", root->transform())->AddComponent<UISprite>();
    s->size = {100, 60};  // not square: the cuts at the corners follow the box
    s->fillDirection = UIFillDirection::Radial360;
    const Vector2 centre(320, 480);
    const float amounts[] = {0.0f, 0.05f, 0.125f, 0.25f, 0.4f, 0.5f, 0.75f, 0.9f, 1.0f};
    for (bool counter : {false, true}) {
        s->fillInvert = counter;
        for (float amount : amounts) {
            SCOPED_TRACE(std::string(counter ? "counter-clockwise " : "clockwise ") + std::to_string(amount));
            s->setFillAmount(amount);
            auto quads = UISystem::BuildDrawList().QuadsOf(s);
            float covered = 0.0f;
            for (const UIQuad* q : quads) {
                EXPECT_EQ(q->corners[0], centre);  // every piece fans out from the centre
                Vector2 a = q->corners[1] - centre, b = q->corners[2] - centre;
                covered +=
                    std::acos(std::clamp(glm::dot(a, b) / (glm::length(a) * glm::length(b)), -1.0f, 1.0f)) *
                    180.0f / math::kPi;
                // Both edge points within the covered part of the turn, measured the fill's way.
                for (int k : {1, 2}) {
                    float deg = AngleFromTop(centre, q->corners[static_cast<size_t>(k)], !counter);
                    if (deg > 359.9f) deg = 0.0f;
                    EXPECT_LE(deg, amount * 360.0f + 0.1f);
                }
                // On the box's edge.
                Rect r(270, 450, 100, 60);
                for (int k : {1, 2}) {
                    Vector2 p = q->corners[static_cast<size_t>(k)];
                    bool onEdge = std::fabs(p.x - r.x) < 0.01f || std::fabs(p.x - r.xMax()) < 0.01f ||
                                  std::fabs(p.y - r.y) < 0.01f || std::fabs(p.y - r.yMax()) < 0.01f;
                    EXPECT_TRUE(onEdge) << p.x << ", " << p.y;
                }
            }
            EXPECT_NEAR(covered, amount * 360.0f, 0.05f);
            if (amount == 0.0f) {
                EXPECT_TRUE(quads.empty());
            }
        }
    }
    // A quarter clockwise lies right of the centre, counter-clockwise left of it.
    s->setFillAmount(0.25f);
    s->fillInvert = false;
    EXPECT_GE(UISystem::BuildDrawList().BoundsOf(s).x, centre.x - 0.01f);
    s->fillInvert = true;
    EXPECT_LE(UISystem::BuildDrawList().BoundsOf(s).xMax(), centre.x + 0.01f);
}

TEST_F(UIFillAndParticlesTest, RadialFillMapsTheSpritesTexelsOntoItsPieces) {
    auto set = std::make_shared<UISpriteSet>("Rings", UITexture::SolidColor(64, 32, Color::White()));
    set->AddSprite("ring", Rect(32, 0, 32, 32));
    auto* s = SceneObject::Create("Ring", root->transform())->AddComponent<UISprite>(set, "ring");
    s->size = {100, 100};
    s->fillDirection = UIFillDirection::Radial360;
    s->setFillAmount(0.125f);  // one piece: centre, top middle, top-right corner
    auto quads = UISystem::BuildDrawList().QuadsOf(s);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->UV(0), Vector2(0.75f, 0.5f));  // the centre texel
    EXPECT_EQ(quads[0]->UV(1), Vector2(0.75f, 0.0f));  // the top middle (texel rows run top-down)
    EXPECT_EQ(quads[0]->UV(2), Vector2(1.0f, 0.0f));   // the top-right corner
}

TEST_F(UIFillAndParticlesTest, UIParticlesDrawOneQuadPerParticleWhilePlayingAndDieOutAfterStop) {
    auto* obj = SceneObject::Create("Stars", root->transform());
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->emissionRate = 30.0f;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 100.0f;
    ps->startSize = 10.0f;
    auto* ui = obj->AddComponent<UIParticles>();
    EXPECT_FALSE(ps->enabled());  // the 3D pass never draws it

    struct Step {
        const char* what;
        int frames;
        bool play, stop;
        int minQuads, maxQuads;
        bool playing;
    };
    const Step steps[] = {
        {"before play", 30, false, false, 0, 0, false},
        {"a second of play", 60, true, false, 12, 17, true},  // 30 a second living half a second
        {"just after stop", 1, false, true, 12, 17, false},
        {"after the last lifetime", 40, false, false, 0, 0, false},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        if (st.play) ui->Play();
        if (st.stop) ui->Stop();
        test::StepFrames(st.frames);
        size_t quads = UISystem::BuildDrawList().QuadsOf(ui).size();
        EXPECT_EQ(static_cast<int>(quads), ui->particleCount());
        EXPECT_GE(static_cast<int>(quads), st.minQuads);
        EXPECT_LE(static_cast<int>(quads), st.maxQuads);
        EXPECT_EQ(ui->isPlaying(), st.playing);
    }
    // The object's scale scales the particles.
    ui->Play();
    test::StepFrames(10);
    Rect one = UISystem::BuildDrawList().QuadsOf(ui).front()->Bounds();
    EXPECT_NEAR(one.width, 10.0f, 0.01f);
    obj->transform()->setLocalScale(Vector3(2.0f));
    Rect two = UISystem::BuildDrawList().QuadsOf(ui).front()->Bounds();
    EXPECT_NEAR(two.width, 20.0f, 0.01f);
    // Switched off, nothing is left to draw.
    obj->SetActive(false);
    EXPECT_EQ(ui->particleCount(), 0);
}

}  // namespace
