/*
 * Checks particle systems, trails and video playback by stepping the world through frames of known
 * length and comparing counts, positions and times with what that much time should give.
 * Components are driven by their own calls, such as Play, Emit and Stop, or by switching their
 * object on and off. Several settings are read at the moment an object wakes, so some tests build
 * it inactive first. The video tests cover the playing state by itself, real decoding into a
 * texture, and sources that cannot be played.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Effects.h"
#include "engine/render/VideoPlayer.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Only playOnAwake is set before waking; whatever a test changes on the returned system comes
// after that, but before the first step.
ParticleSystem* MakeSystem(bool playOnAwake) {
    auto* obj = SceneObject::Create("fx");
    obj->SetActive(false);  // so the settings are in place when it wakes
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    obj->SetActive(true);
    return ps;
}

TEST(ParticleSystem, EmitsAtItsRateWhilePlaying) {
    ParticleSystem* ps = MakeSystem(false);
    ps->emissionRate = 30.0f;
    // Far longer than the test runs, so no particle dies and the count shows emission alone.
    ps->startLifetime = 100.0f;
    EXPECT_FALSE(ps->isPlaying());
    test::StepFrames(10);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    test::StepFrames(60);
    // A rate of 30 giving 30 particles means 60 default steps make one second; one more or less is
    // allowed for rounding.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    int left = ps->particleCount();
    test::StepFrames(30);
    EXPECT_EQ(ps->particleCount(), left);  // stopped: no new ones, the old ones live on
}

TEST(ParticleSystem, EmitWorksWithoutPlayingAndParticlesDieAtTheirLifetime) {
    ParticleSystem* ps = MakeSystem(false);
    ps->startLifetime = 0.5f;
    ps->startSpeed = 2.0f;
    ps->maxParticles = 15;
    ps->Emit(20);
    // The cap of 15 wins over the 20 asked for.
    EXPECT_EQ(ps->particleCount(), 15);
    EXPECT_FALSE(ps->isPlaying());
    // 6 * 0.05 = 0.3 s, short of the 0.5 s lifetime, so all 15 are still there.
    test::StepFrames(6, 0.05f);
    ASSERT_EQ(ps->particleCount(), 15);
    for (auto& p : ps->particles()) {
        EXPECT_NEAR(glm::length(p.position), 0.6f, 1e-3f);  // 0.3 s at 2 units/s
        EXPECT_GT(p.velocity.z, 0.0f);                      // inside the cone around +z
    }
    // Five more steps make 0.55 s, past the lifetime.
    test::StepFrames(5, 0.05f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, OneShotStopsPlayingWhenItsParticlesAreGone) {
    ParticleSystem* ps = MakeSystem(true);
    ps->loop = false;
    ps->duration = 0.5f;
    ps->emissionRate = 20.0f;
    ps->startLifetime = 0.25f;
    EXPECT_TRUE(ps->isPlaying());  // played when it was switched on
    // 10 * 0.05 s uses up the 0.5 s duration. Emission is over, but particles born near the end
    // still live, and the system counts as playing until they are gone.
    test::StepFrames(10, 0.05f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // Another 0.3 s outlasts the 0.25 s lifetime of the last particle.
    test::StepFrames(6, 0.05f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, ReactivationRestartsAndScaleFollowsTheObject) {
    ParticleSystem* ps = MakeSystem(true);
    ps->sceneObject()->transform()->setLocalScale({1.0f, 3.0f, 2.0f});
    // One number stands for three axes: of 1, 3 and 2 the system reports 3.
    EXPECT_EQ(ps->scale(), 3.0f);
    ps->Stop();
    ps->Emit(5);
    // Switching off clears live particles, even those from Emit on a stopped system. Switching on
    // plays again despite the earlier Stop, because playOnAwake is set.
    ps->sceneObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->sceneObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST(TrailRenderer, KeepsPointsAsTheObjectMovesForItsTime) {
    auto* obj = SceneObject::Create("cat");
    auto* trail = obj->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    // Each round moves far enough for a point, then only 0.2, under the 0.5 minimum, so one point
    // is added per 0.2 s.
    for (int i = 0; i < 5; ++i) {
        obj->transform()->setPosition({0.0f, 0.0f, static_cast<float>(i)});
        World::Step(0.1f);
        obj->transform()->setPosition({0.0f, 0.0f, static_cast<float>(i) + 0.2f});  // too short a step
        World::Step(0.1f);
    }
    // One point per unit moved; points older than half a second are gone.
    ASSERT_EQ(trail->positionCount(), 3);
    // The last point is at 4 although the object stands at 4.2.
    EXPECT_EQ(trail->points().back().position, Vector3(0, 0, 4));
    EXPECT_EQ(trail->WidthAt(0.0f), 1.0f);
    EXPECT_EQ(trail->WidthAt(0.5f), 0.5f);
    trail->emitting = false;
    // No new points come, and 0.6 s outlives the 0.5 s kept.
    test::StepFrames(6, 0.1f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(VideoPlayer, StateOnly) {
    auto* obj = SceneObject::Create("advert");
    obj->SetActive(false);
    auto* v = obj->AddComponent<VideoPlayer>();
    v->url = "/tmp/ad.mp4";
    v->isLooping = true;
    obj->SetActive(true);
    EXPECT_TRUE(v->isPlaying());
    test::StepFrames(3, 0.5f);
    // Three steps of 0.5 s count as two: 2 * 0.5 = 1.0.
    EXPECT_NEAR(v->time(), 1.0f, 1e-4f);  // the first frame starts it
    v->Pause();
    EXPECT_FALSE(v->isPlaying());
    EXPECT_TRUE(v->isPaused());
    test::StepFrames(2, 0.5f);
    EXPECT_NEAR(v->time(), 1.0f, 1e-4f);
    v->Play();
    // Unlike Pause, which keeps the time, Stop sets it back to zero.
    v->Stop();
    EXPECT_FALSE(v->isPlaying());
    EXPECT_EQ(v->time(), 0.0);
}

}  // namespace

TEST(VideoPlayer, DecodesTheHouseAdvertVideoIntoItsTextureAndLoops) {
    auto* obj = SceneObject::Create("video");
    auto* v = obj->AddComponent<VideoPlayer>();
    v->playOnAwake = false;
    v->isLooping = true;
    v->url = std::string(GAME_RESOURCES_DIR) + "/Video/HouseAdPlaceholder.mp4";
    v->Play();
    ASSERT_TRUE(v->texture());
    EXPECT_EQ(v->texture()->width(), 160);
    EXPECT_EQ(v->texture()->height(), 96);
    // Play decodes the first frame at once, so there is a picture before any step.
    EXPECT_EQ(v->framesDecoded(), 1);
    Color first = v->texture()->GetPixel(5, 50);
    uint64_t version = v->texture()->version();

    test::StepFrames(25, 0.02f);  // half a second of a 25 fps clip: about 12 more frames
    // 0.5 s at 25 fps is 12.5 frames on top of the one from Play; the range leaves room for
    // rounding.
    EXPECT_GE(v->framesDecoded(), 12);
    EXPECT_LE(v->framesDecoded(), 14);
    EXPECT_GT(v->texture()->version(), version);
    EXPECT_FALSE(v->texture()->GetPixel(5, 50) == first);  // the bars slide

    test::StepFrames(100, 0.02f);  // past the 2 s end: a looping player starts over
    EXPECT_TRUE(v->isPlaying());
    // Two seconds at 25 fps are 50 frames, so a higher count means a second pass has begun.
    EXPECT_GT(v->framesDecoded(), 50);

    v->isLooping = false;
    // 150 * 0.02 = 3 s is longer than the whole clip, so the end is reached from wherever playback
    // stood.
    test::StepFrames(150, 0.02f);
    EXPECT_FALSE(v->isPlaying());  // the end of a clip that does not loop
    DestroyImmediate(obj);
}

TEST(VideoPlayer, AFileThatIsNotAVideoShowsNothingAndIsLogged) {
    LogCapture logs;
    std::string path = testing::TempDir() + "/not-a-video.mp4";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // Play opens it.
    std::ofstream(path) << "this is text";
    auto* obj = SceneObject::Create("video");
    auto* v = obj->AddComponent<VideoPlayer>();
    v->playOnAwake = false;
    // Two kinds of refusal, a local file that is no video and a remote address; each has its own
    // log text, checked after the loop.
    for (const std::string& url : {path, std::string("https://127.0.0.1/x.mp4")}) {
        v->url = url;
        v->Play();
        test::StepFrames(3, 0.02f);
        EXPECT_TRUE(v->isPlaying()) << url;  // the state goes on as before
        EXPECT_FALSE(v->texture()) << url;
        v->Stop();
    }
    EXPECT_TRUE(logs.Contains("VideoPlayer: cannot play"));
    EXPECT_TRUE(logs.Contains("is not a local file"));
    DestroyImmediate(obj);
}
