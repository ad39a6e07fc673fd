/*
 * Drives tweens with fixed frame steps and checks where their targets end up, when callbacks run
 * and how a new run takes over from an old one. Begin starts a run on a scene object, and
 * StepFrames then advances it. CustomAlpha shows the same contract from the outside: its own Begin
 * sets the end points and starts the run, and OnUpdate receives the eased factor.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIWidgets.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using test::StepFrames;

namespace {

constexpr float kDt = 0.1f;

// A tweener written outside the engine, the way game code adds its own kinds.
class CustomAlpha : public Cloneable<CustomAlpha, Tweener> {
public:
    float from = 1, to = 0;
    // Negative means never sampled, which Begin reads as a start from 1.
    float value = -1;
    int samples = 0;
    bool sawFinished = false;
    static CustomAlpha* Begin(SceneObject* o, float duration, float alpha) {
        auto* t = Tweener::Begin<CustomAlpha>(o, duration);
        // Begin hands back the component already on the object, so value still holds where the
        // last run stopped and the new one goes on from there.
        t->from = t->value < 0 ? 1.0f : t->value;
        t->to = alpha;
        // This comes after from and to are set, because a run of zero duration applies its end
        // value right here.
        t->PlayForward();
        return t;
    }

protected:
    void OnUpdate(float f, bool finished) override {
        // Unclamped, so a factor outside 0 to 1 would carry past the end points instead of being
        // cut off.
        value = math::LerpUnclamped(from, to, f);
        ++samples;
        sawFinished = sawFinished || finished;
    }
};

TEST(TweenTest, NewTweenOfTheSameKindReplacesTheRunningOneFromWhereItIs) {
    SceneObject* o = SceneObject::Create("panel");
    int firstFinished = 0, secondFinished = 0;
    TweenPosition::Begin(o, 1.0f, {10, 0, 0})->onFinished.Add([&] { ++firstFinished; });
    StepFrames(5, kDt);
    // Five steps of 0.1 s are half of the one second run, so x is halfway to 10.
    EXPECT_NEAR(o->transform()->localPosition().x, 5.0f, 1e-4);

    auto* t = TweenPosition::Begin(o, 1.0f, {0, 10, 0});
    t->onFinished.Add([&] { ++secondFinished; });
    EXPECT_EQ(o->GetComponents<TweenPosition>().size(), 1u);
    EXPECT_EQ(t->from, Vector3(5, 0, 0));
    StepFrames(12, kDt);
    EXPECT_EQ(o->transform()->localPosition(), Vector3(0, 10, 0));
    // The replaced run never reached its end, and its listener must not be called when the new run
    // does.
    EXPECT_EQ(firstFinished, 0);
    EXPECT_EQ(secondFinished, 1);
    EXPECT_FALSE(t->isPlaying());
}

TEST(TweenTest, DelayHoldsTheStartAndIgnoreTimeScaleRunsWhileTimeStands) {
    SceneObject* o = SceneObject::Create("box");
    auto* t = TweenScale::Begin(o, 1.0f, {2, 2, 2});
    // Setting the delay after Begin still works, as no frame has passed yet.
    t->delay = 0.5f;
    StepFrames(4, kDt);
    EXPECT_EQ(o->transform()->localScale(), Vector3(1));
    StepFrames(2, kDt);  // 0.6 s in: 0.1 s of movement
    EXPECT_NEAR(o->transform()->localScale().x, 1.1f, 1e-4);

    Time::setTimeScale(0.0f);
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    TweenValue::Begin(a, 0.5f, 0, 1, nullptr)->ignoreTimeScale = true;
    TweenValue::Begin(b, 0.5f, 0, 1, nullptr);
    // One second of real time passes but no scaled time: a finishes its half second, while b and
    // the earlier scale tween stay where they were.
    StepFrames(10, kDt);
    EXPECT_EQ(a->GetComponent<TweenValue>()->value(), 1.0f);
    EXPECT_TRUE(b->GetComponent<TweenValue>()->isPlaying());
    EXPECT_NEAR(o->transform()->localScale().x, 1.1f, 1e-4);
}

TEST(TweenTest, EveryEasingStartsAndEndsExactly) {
    struct Case {
        TweenEase ease;
        // With neither flag set, the middle must be 0.5.
        bool midBelowHalf, midAboveHalf;
    } cases[] = {{TweenEase::Linear, false, false},
                 {TweenEase::EaseIn, true, false},
                 {TweenEase::EaseOut, false, true},
                 {TweenEase::EaseInOut, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(ApplyEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(ApplyEase(c.ease, 1.0f), 1.0f);
        float mid = ApplyEase(c.ease, 0.5f);
        if (c.midBelowHalf)
            EXPECT_LT(mid, 0.45f);
        else if (c.midAboveHalf)
            EXPECT_GT(mid, 0.55f);
        else
            EXPECT_NEAR(mid, 0.5f, 1e-5);
        EXPECT_LT(ApplyEase(c.ease, 0.25f), ApplyEase(c.ease, 0.75f));

        SceneObject* o = SceneObject::Create("o");
        o->transform()->setLocalPosition({3, 0, 0});
        // 0.35 s is no multiple of the step, so the fourth frame overshoots to 0.4 s. The target
        // must still land exactly on the end value, whatever the easing.
        TweenPosition::Begin(o, 0.35f, {-20, 0, 1})->ease = c.ease;
        StepFrames(4, 0.1f);
        EXPECT_EQ(o->transform()->localPosition(), Vector3(-20, 0, 1));
    }
}

TEST(TweenTest, EachKindWritesItsTarget) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform()->setLocalPosition({100, 0, 0});
    SceneObject* o = SceneObject::Create("item", parent->transform());
    auto* sprite = o->AddComponent<UISprite>();
    SceneObject* p = SceneObject::Create("panel");
    auto* panel = p->AddComponent<UIPanel>();
    float seen = -1;

    // The parent stands at x = 100, so reaching world (0, 5, 0) takes a local x of -100; the check
    // below therefore reads position().
    TweenPosition::Begin(o, 0.2f, {0, 5, 0}, /*worldSpace=*/true);
    TweenRotation::Begin(o, 0.2f, math::Euler(0, 0, 90));
    TweenColor::Begin(o, 0.2f, Color(1, 0, 0, 1));
    TweenAlpha::Begin(p, 0.2f, 0.0f);
    TweenValue::Begin(p, 0.2f, 2, 4, [&](float v) { seen = v; });
    StepFrames(3, kDt);
    EXPECT_NEAR(glm::length(o->transform()->position() - Vector3(0, 5, 0)), 0.0f, 1e-4);
    EXPECT_NEAR(math::Angle(o->transform()->localRotation(), math::Euler(0, 0, 90)), 0.0f, 0.1f);
    EXPECT_EQ(sprite->color, Color(1, 0, 0, 1));
    EXPECT_EQ(panel->alpha(), 0.0f);
    EXPECT_EQ(seen, 4.0f);

    // Alpha falls back to the widget's colour without a panel.
    TweenAlpha::Begin(o, 0.0f, 0.25f);
    // A zero duration applies at once, so no frame is stepped before this check.
    EXPECT_EQ(sprite->color.a, 0.25f);
}

TEST(TweenTest, ZeroDurationCustomTweenerAppliesTheEndValueAtOnce) {
    SceneObject* o = SceneObject::Create("label");
    int finished = 0;
    auto* t = CustomAlpha::Begin(o, 0.0f, 0.3f);
    EXPECT_EQ(t->value, 0.3f);
    EXPECT_TRUE(t->sawFinished);
    EXPECT_FALSE(t->enabled());
    // The run ended inside Begin, so a listener added now is too late and must stay at zero calls.
    t->onFinished.Add([&] { ++finished; });
    StepFrames(2, kDt);
    EXPECT_EQ(t->value, 0.3f);
    EXPECT_EQ(finished, 0);

    // A later timed run on the same object goes from there.
    CustomAlpha::Begin(o, 0.2f, 1.0f);
    StepFrames(1, kDt);
    // Half of 0.2 s has passed on the way from 0.3 to 1, which gives 0.3 + 0.35 = 0.65. The old
    // pointer t sees it because the component was reused.
    EXPECT_NEAR(t->value, 0.65f, 1e-4);
    t->ResetToBeginning();
    EXPECT_NEAR(t->value, 0.3f, 1e-6);
    StepFrames(3, kDt);
    EXPECT_NEAR(t->value, 0.3f, 1e-6);  // reset stops it
}

}  // namespace
