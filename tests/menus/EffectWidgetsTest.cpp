// The effect widgets, driven by their own engine steps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIWidgets.h"
#include "menus/EffectWidgets.h"
#include "run/TempData.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Color;

// Builds each effect widget on bare scene objects without loading the game scene, moves time on by
// frames or by setting real time, and reads back the colour, alpha and scale it wrote. Effects
// that add up frame time are checked after a counted number of frames, while the button flash is
// checked at chosen points of real time. The helpers create a coloured sprite and compare colours
// channel by channel within a tolerance, which allows for frame steps that do not land exactly on
// a turning point.
void ExpectColor(const Color& actual, const Color& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

engine::UISprite* Sprite(const char* name, Color c = Color::White()) {
    auto* s = engine::SceneObject::Create(name)->AddComponent<engine::UISprite>();
    s->color = c;
    return s;
}

TEST(EffectWidgetsTest, TextPulsesWhileTheScoreDoublerRunsAndIsItselfAgainTheFrameItEnds) {
    auto* obj = engine::SceneObject::Create("Multiplier");
    auto* text = obj->AddComponent<engine::UILabel>("X2");
    text->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    auto* pulse = obj->AddComponent<TextPulse>();
    pulse->textMesh = engine::Ref<engine::UILabel>(text);
    pulse->pulseColor = Color::Yellow();
    auto* particles = engine::SceneObject::Create("Sparks");
    particles->SetActive(false);
    pulse->particles = engine::Ref<engine::SceneObject>(particles);

    TempData::ScoreMultiplierTimeRemaining = 5.0f;
    test::StepFrames(30);  // half a second of pulse
    EXPECT_EQ(text->color, Color::Yellow());
    EXPECT_TRUE(particles->activeSelf());
    // At half a second the scale is 1 + 0.2 * sin(0.5), about 1.096. Depth is left alone, so z
    // stays at 1.
    EXPECT_NEAR(obj->transform()->localScale().x, 1.0f + 0.2f * std::sin(0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(obj->transform()->localScale().z, 1.0f);

    TempData::ScoreMultiplierTimeRemaining = 0.0f;
    test::StepFrames(1);
    EXPECT_EQ(text->color, Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(obj->transform()->localScale(), engine::Vector3(1.0f));
    EXPECT_FALSE(particles->activeSelf());
    // The pulse starts over from the rest size.
    TempData::ScoreMultiplierTimeRemaining = 1.0f;
    test::StepFrames(1);
    // One frame after the restart the scale is about 1.003. Had the pulse kept its old phase of
    // half a second, it would be near 1.1.
    EXPECT_NEAR(obj->transform()->localScale().x, 1.0f + 0.2f * std::sin(1.0f / 60.0f), 1e-4f);
}

TEST(EffectWidgetsTest, ColourCycleStartsFromWhiteAndStepsThroughTheListFromItsSecondColour) {
    auto* a = Sprite("A");
    auto* b = Sprite("B");
    auto* change = engine::SceneObject::Create("Cycle")->AddComponent<ColorChange>();
    change->sprites = {engine::Ref<engine::UISprite>(a), engine::Ref<engine::UISprite>(b)};
    change->allowedColours = {Color::Red(), Color::Yellow(), Color::Blue()};
    test::StepFrames(1);
    ExpectColor(a->color, Color::White(), 0.05f, "start");
    // The blend starts at white and heads for index 1, then 2, then wraps to 0 and on to 1, so
    // red, the first colour in the list, is reached in the third second.
    const Color after[] = {Color::Yellow(), Color::Blue(), Color::Red(), Color::Yellow()};
    for (const Color& c : after) {
        test::StepFrames(60);
        // A channel going from 0 to 1 in a second moves about 0.017 a frame, so a tolerance of
        // 0.05 covers some three frames of offset, including the extra frame stepped at the start.
        ExpectColor(a->color, c, 0.05f, "each second");
        EXPECT_EQ(b->color, a->color);
    }
}

TEST(EffectWidgetsTest, ColourCycleWithoutColoursOrWithoutDurationNeverHangs) {
    auto* s = Sprite("S", Color::Green());
    auto* empty = engine::SceneObject::Create("Empty")->AddComponent<ColorChange>();
    // This cycle has a sprite but no colours, so it must leave the sprite green. The next one has
    // colours and a zero duration but no sprites, and is read through currentColour.
    empty->sprites = {engine::Ref<engine::UISprite>(s)};
    auto* instant = engine::SceneObject::Create("Instant")->AddComponent<ColorChange>();
    instant->allowedColours = {Color::Red(), Color::Blue()};
    instant->changeDuration = 0.0f;
    test::StepFrames(3);
    EXPECT_EQ(s->color, Color::Green());
    // One colour a frame: blue, red, blue.
    EXPECT_EQ(instant->currentColour(), Color::Blue());
}

TEST(EffectWidgetsTest, FadeBreathesBetweenHalfAndFullAndStopsWithItsObject) {
    auto* s = Sprite("Glow", Color(1.0f, 0.5f, 0.0f, 1.0f));
    auto* fade = s->sceneObject()->AddComponent<FadeColour>();
    fade->spriteToFade = engine::Ref<engine::UISprite>(s);
    float lo = 1.0f, hi = 0.0f;
    // The alpha is 0.5 + PingPong(time * 2.5, 0.5), which goes up and back in 0.4 s. These two
    // seconds therefore cover five full breaths, enough to meet both ends.
    for (int f = 0; f < 120; ++f) {
        test::StepFrames(1);
        lo = std::min(lo, s->color.a);
        hi = std::max(hi, s->color.a);
        EXPECT_FLOAT_EQ(s->color.g, 0.5f);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.52f);
    EXPECT_GT(hi, 0.98f);

    s->sceneObject()->SetActive(false);
    float held = s->color.a;
    test::StepFrames(7);
    EXPECT_FLOAT_EQ(s->color.a, held);
    s->sceneObject()->SetActive(true);
    test::StepFrames(1);
    // The alpha is worked out from the engine's time and not from a phase of its own. After seven
    // frames off it jumps to where it would have been, and does not go on from the held value.
    EXPECT_FLOAT_EQ(s->color.a, 0.5f + engine::math::PingPong(engine::Time::time() * 2.5f, 0.5f));
}

TEST(EffectWidgetsTest, FlashGoesToItsColourAndBackInPointEightSecondsFromTheRecordedColour) {
    auto* s = Sprite("Play", Color::White());
    auto* obj = s->sceneObject();
    obj->SetActive(false);
    obj->AddComponent<ButtonFlash>();
    engine::Time::SetRealtime(0.2);  // a quarter of the way round: half-way to black
    // The colour is checked with no frame stepped, so enabling must apply the flash at once. It is
    // already half grey, which shows that the phase comes from real time and not from the moment
    // of enabling.
    obj->SetActive(true);
    ExpectColor(s->color, Color(0.5f, 0.5f, 0.5f, 1.0f), 1e-4f, "at 0.2 s");
    engine::Time::SetRealtime(0.4);
    test::StepFrames(1);
    ExpectColor(s->color, Color::Black(), 1e-4f, "at 0.4 s");
    engine::Time::SetRealtime(0.8);
    test::StepFrames(1);
    ExpectColor(s->color, Color::White(), 1e-4f, "at 0.8 s");

    // Switched off mid-flash and on again: the flash blends from the first colour it recorded.
    engine::Time::SetRealtime(0.3);
    test::StepFrames(1);
    obj->SetActive(false);
    engine::Time::SetRealtime(0.6);
    obj->SetActive(true);
    // At 0.3 s the sprite stood at 0.25 grey. At 0.6 s the flash is half-way back, so from the
    // recorded white it gives 0.5; recording the colour again on enabling would have given 0.125.
    ExpectColor(s->color, Color(0.5f, 0.5f, 0.5f, 1.0f), 1e-4f, "after re-enable");
}

TEST(EffectWidgetsTest, AlphaTweenOnASpriteOrAText) {
    auto* s = Sprite("Badge", Color(1.0f, 0.0f, 0.0f, 1.0f));
    // A zero duration sets the end alpha inside Begin and leaves the tween disabled, with no frame
    // needed.
    TweenTKAlpha* now = TweenTKAlpha::Begin(s->sceneObject(), 0.0f, 0.25f);
    EXPECT_FLOAT_EQ(s->color.a, 0.25f);  // at once
    EXPECT_FALSE(now->enabled());
    EXPECT_FLOAT_EQ(s->color.r, 1.0f);

    auto* label = engine::SceneObject::Create("Caption")->AddComponent<engine::UILabel>("hello");
    // The arguments are duration, start and end: 15 frames are 0.25 s of 0.5 s, so the alpha is
    // half-way from 1 to 0.
    TweenTKAlpha* t = TweenTKAlpha::Begin(label->sceneObject(), 0.5f, 1.0f, 0.0f);
    test::StepFrames(15);
    EXPECT_NEAR(label->color.a, 0.5f, 1e-4f);
    test::StepFrames(15);
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
    EXPECT_FALSE(t->isPlaying());
    // The one-value form starts from where the alpha stands.
    TweenTKAlpha::Begin(label->sceneObject(), 0.5f, 1.0f);
    test::StepFrames(15);
    EXPECT_NEAR(label->color.a, 0.5f, 1e-4f);
}

}  // namespace
