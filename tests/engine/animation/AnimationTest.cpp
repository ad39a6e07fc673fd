/*
 * Plays short clips on a small object, steps simulated frames and compares clip clocks, weights
 * and the body's pose with values worked out by hand. Clips start from a zero or identity key and
 * end on one other key, so a pose follows directly from the clip's time. Playback calls take
 * effect at once on which clip plays, while clocks and poses move as frames are stepped, so pose
 * checks come after an Elapse.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

constexpr float kEps = 1e-3f;
// Durations given to Elapse are multiples of this step, so 0.25 s is exactly five frames.
constexpr float kDt = 0.05f;

// The pose at time t is to * t / length, so a one-second clip to (1, 0, 0) puts the body at x =
// 0.25 after 0.25 s. The track name must match the child node that Cat creates, as that is how the
// keys find their target.
std::shared_ptr<AnimationClip> Clip(const char* name, WrapMode wrap, float length, Vector3 to) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->wrapMode = wrap;
    c->Track("Body").position = {{0.0f, Vector3(0.0f)}, {length, to}};
    // Has to follow the keys, because the length is nowhere passed to the clip directly.
    c->RecalculateLength();
    return c;
}

// A cat with a body node and four clips that move the body along different axes.
struct Cat {
    SceneObject* root;
    Transform* body;
    Animation* anim;

    explicit Cat(bool asTemplate = false) {
        root = asTemplate ? SceneObject::CreateTemplate("Cat") : SceneObject::Create("Cat");
        body = SceneObject::Create("Body", root->transform())->transform();
        anim = root->AddComponent<Animation>();
        // Off so that nothing plays until a test asks; the first test expects an idle component
        // right after construction.
        anim->playAutomatically = false;
        anim->AddClip(Clip("run", WrapMode::Loop, 1.0f, {1, 0, 0}));
        anim->AddClip(Clip("jump", WrapMode::Once, 0.5f, {0, 2, 0}));
        anim->AddClip(Clip("wave", WrapMode::PingPong, 1.0f, {0, 0, 1}));
        auto crash = std::make_shared<AnimationClip>();
        crash->name = "crash";
        crash->wrapMode = WrapMode::ClampForever;
        crash->Track("Body").rotation = {{0.0f, math::Identity()}, {0.5f, math::Euler(0, 90, 0)}};
        crash->RecalculateLength();
        anim->AddClip(crash);
    }
};

void Elapse(float seconds) {
    // Rounds instead of truncating: a quotient landing just below a whole number would otherwise
    // lose a frame.
    test::StepFrames(static_cast<int>(std::lround(seconds / kDt)), kDt);
}

TEST(Animation, PlayStopsTheOthersAndDoesNotRestartAPlayingClip) {
    Cat cat;
    EXPECT_FALSE(cat.anim->isPlaying());
    ASSERT_TRUE(cat.anim->Play("run"));
    Elapse(0.25f);
    EXPECT_NEAR(cat.body->localPosition().x, 0.25f, kEps);
    // A repeated Play reports success but leaves the clock alone: two quarter seconds add up to
    // 0.5, where a restart would show 0.25.
    EXPECT_TRUE(cat.anim->Play("run"));
    Elapse(0.25f);
    EXPECT_NEAR((*cat.anim)["run"]->time(), 0.5f, kEps);

    cat.anim->Play("wave");
    EXPECT_TRUE(cat.anim->IsPlaying("wave"));
    EXPECT_FALSE(cat.anim->IsPlaying("run"));
    EXPECT_EQ((*cat.anim)["run"]->time(), 0.0f);  // stopping rewinds
    EXPECT_TRUE(cat.anim->isPlaying());

    cat.anim->Stop("wave");
    EXPECT_FALSE(cat.anim->isPlaying());
}

TEST(Animation, UnknownOrEmptyNamesLogAndChangeNothing) {
    Cat cat;
    cat.anim->Play("run");
    LogCapture log;
    EXPECT_FALSE(cat.anim->Play("fly"));
    EXPECT_FALSE(cat.anim->Play(""));
    cat.anim->CrossFade("fly", 0.3f);
    cat.anim->Stop("fly");
    cat.anim->Rewind("");
    // One warning for each call above: two Play, one CrossFade, one Stop and one Rewind.
    EXPECT_EQ(log.Count(LogType::Warning), 5);
    EXPECT_TRUE(log.Contains("Animation: Play of a clip \"fly\" that \"Cat\" does not have"));
    EXPECT_TRUE(cat.anim->IsPlaying("run"));
    EXPECT_FALSE(cat.anim->IsPlaying("fly"));
    EXPECT_EQ((*cat.anim)["fly"], nullptr);
}

TEST(Animation, WrapModesDecideWhatHappensPastTheEnd) {
    struct Case {
        const char* clip;
        float seconds;
        bool playing;
        float time;
        Vector3 position;
    };
    // The clock is not wrapped, only the pose is: run at 1.25 s still reports 1.25 but stands at x
    // = 0.25. Wave turns round at 1 s, so 1.25 s is 0.25 into the way back (z = 0.75) and 2.25 s
    // is 0.25 into the next way out.
    const Case cases[] = {
        {"jump", 0.25f, true, 0.25f, {0, 1, 0}},
        {"jump", 0.6f, false, 0.0f, {0, 2, 0}},  // stops on its end pose and rewinds
        {"run", 1.25f, true, 1.25f, {0.25f, 0, 0}},
        {"wave", 1.25f, true, 1.25f, {0, 0, 0.75f}},
        {"wave", 2.25f, true, 2.25f, {0, 0, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " after " + std::to_string(c.seconds));
        // Cat does not destroy its objects itself, so each row resets before building a new one.
        test::ResetAll();
        Cat cat;
        cat.anim->Play(c.clip);
        Elapse(c.seconds);
        EXPECT_EQ(cat.anim->IsPlaying(c.clip), c.playing);
        EXPECT_NEAR((*cat.anim)[c.clip]->time(), c.time, kEps);
        // Comparing by distance also catches movement on an axis the clip should leave alone.
        EXPECT_NEAR(glm::length(cat.body->localPosition() - c.position), 0.0f, kEps);
    }

    // Clamped forever: holds the last pose and keeps counting as playing.
    Cat cat;
    cat.anim->Play("crash");
    Elapse(2.0f);
    EXPECT_TRUE(cat.anim->IsPlaying("crash"));
    EXPECT_LT(math::Angle(cat.body->localRotation(), math::Euler(0, 90, 0)), 0.01f);
    // The clock runs on past the held pose: 2 s over a 0.5 s clip gives 4, not 1.
    EXPECT_NEAR((*cat.anim)["crash"]->normalizedTime(), 4.0f, kEps);
}

TEST(Animation, CrossFadeBlendsBothClipsUntilTheOldOneFadesOut) {
    Cat cat;
    cat.anim->Play("run");
    Elapse(0.5f);
    cat.anim->CrossFade("wave", 0.5f);
    Elapse(0.25f);
    AnimationState* run = cat.anim->GetState("run");
    AnimationState* wave = cat.anim->GetState("wave");
    EXPECT_TRUE(run->enabled());
    EXPECT_TRUE(wave->enabled());
    EXPECT_NEAR(run->weight(), 0.5f, kEps);
    EXPECT_NEAR(wave->weight(), 0.5f, kEps);
    // Half of run at 0.75 along x, half of wave at 0.25 along z.
    EXPECT_NEAR(cat.body->localPosition().x, 0.375f, kEps);
    EXPECT_NEAR(cat.body->localPosition().z, 0.125f, kEps);

    // Passes the 0.25 s of fade that remained, so run is stopped and rewound and wave alone sets
    // the pose at 0.25 + 0.3 = 0.55.
    Elapse(0.3f);
    EXPECT_FALSE(cat.anim->IsPlaying("run"));
    EXPECT_EQ(run->time(), 0.0f);
    EXPECT_NEAR(wave->weight(), 1.0f, kEps);
    EXPECT_NEAR(cat.body->localPosition().x, 0.0f, kEps);
    EXPECT_NEAR(cat.body->localPosition().z, 0.55f, kEps);

    // Fading to the clip that already plays alone keeps it going; no length means a plain play.
    cat.anim->CrossFade("wave", 0.3f);
    // Checked before any frame is stepped, so a fade started over from zero would show here.
    EXPECT_NEAR(wave->weight(), 1.0f, kEps);
    cat.anim->CrossFade("jump", 0.0f);
    EXPECT_FALSE(cat.anim->IsPlaying("wave"));
    EXPECT_NEAR(cat.anim->GetState("jump")->weight(), 1.0f, kEps);
}

TEST(Animation, SpeedTimeAndRewindControlTheClock) {
    Cat cat;
    cat.anim->Play("run");
    AnimationState* run = cat.anim->GetState("run");
    run->setSpeed(2.0f);
    Elapse(0.25f);
    EXPECT_NEAR(run->time(), 0.5f, kEps);
    run->setSpeed(0.0f);  // a paused clip holds still but keeps playing
    Elapse(0.25f);
    EXPECT_NEAR(run->time(), 0.5f, kEps);
    EXPECT_TRUE(cat.anim->IsPlaying("run"));
    // Unlike Stop, Rewind resets the clock and leaves the clip playing.
    cat.anim->Rewind("run");
    EXPECT_TRUE(cat.anim->IsPlaying("run"));
    EXPECT_EQ(run->time(), 0.0f);
    // Half of the one-second clip is 0.5 s, and 0.1 s at normal speed brings the body to 0.6.
    run->setNormalizedTime(0.5f);
    run->setSpeed(1.0f);
    Elapse(0.1f);
    EXPECT_NEAR(cat.body->localPosition().x, 0.6f, kEps);

    // A game time scale of zero freezes every clip.
    Time::setTimeScale(0.0f);
    Elapse(0.5f);
    EXPECT_NEAR(run->time(), 0.6f, kEps);
    // The time scale is global and would carry over into later code if left at zero.
    Time::setTimeScale(1.0f);

    cat.anim->Stop();
    EXPECT_FALSE(cat.anim->isPlaying());
    EXPECT_EQ(run->time(), 0.0f);
}

TEST(Animation, StatesIterateInOrderAndAddClipReplacesByName) {
    Cat cat;
    std::vector<std::string> names;
    for (AnimationState& s : *cat.anim) names.push_back(s.name());
    EXPECT_EQ(names, (std::vector<std::string>{"run", "jump", "wave", "crash"}));
    EXPECT_EQ(cat.anim->GetClipCount(), 4);
    EXPECT_NEAR((*cat.anim)["jump"]->length(), 0.5f, kEps);
    EXPECT_EQ((*cat.anim)["jump"]->wrapMode(), WrapMode::Once);

    // The second argument wins over the clip's own name, so "other" takes the place of "jump" and
    // the count stays at four.
    cat.anim->AddClip(Clip("other", WrapMode::Loop, 2.0f, {5, 0, 0}), "jump");
    EXPECT_EQ(cat.anim->GetClipCount(), 4);
    EXPECT_NEAR((*cat.anim)["jump"]->length(), 2.0f, kEps);
    EXPECT_EQ((*cat.anim)["jump"]->wrapMode(), WrapMode::Loop);
}

TEST(Animation, InstancesAnimateTheirOwnNodes) {
    Cat tmpl(true);
    // Set on the template before instantiating, so the copy comes up with both settings.
    tmpl.anim->playAutomatically = true;
    tmpl.anim->setDefaultClip("wave");
    Ref<SceneObject> copy = World::Instantiate(tmpl.root);
    auto* anim = copy->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim, tmpl.anim);
    EXPECT_TRUE(anim->IsPlaying("wave"));  // the default clip starts when enabled
    Elapse(0.5f);
    EXPECT_NEAR(copy->transform()->Find("Body")->localPosition().z, 0.5f, kEps);
    // The copy's track moved the copy's own Body; the template's node has not moved.
    EXPECT_EQ(tmpl.body->localPosition(), Vector3(0.0f));

    // A node that goes away is skipped.
    World::DestroyImmediate(copy->transform()->Find("Body")->sceneObject());
    Elapse(0.1f);
    EXPECT_TRUE(anim->IsPlaying("wave"));
}

}  // namespace
}  // namespace engine
