/*
 * Drives an AudioSource through playing, pausing, looping, one-shots, enabling and filtering, and
 * checks the state it reports. The fixture picks the silent backend and builds one speaker with a
 * one-second clip. Elapse then moves the clock by stepping game frames instead of waiting, so
 * positions can be compared closely. The last test does not use the fixture: it chooses its
 * backend and cleans up by itself, and checks only states that need no time to pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// The times used below are multiples of this step, so they fall on whole frames: 0.45 s is 9
// frames.
constexpr float kDt = 0.05f;

// The clip's length follows from the sample count and the rate: 1.0 s at 8000 Hz gives 8000 mono
// samples. The peak of 10000 fits in int16_t.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds, int rate = 8000) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(10000.0 *
                                    std::sin(2.0 * 3.14159265 * 440.0 * static_cast<double>(i) / rate));
    return AudioClip::Create(name, 1, rate, std::move(s));
}

// Rounds rather than truncates: a quotient such as (1.05f - 0.9f) / kDt may land just under 3, and
// truncating it would lose a frame.
void Elapse(float seconds) {
    test::StepFrames(static_cast<int>(std::lround(seconds / kDt)), kDt);
}

// The state machine on the silent backend, which follows game time.
class AudioSourceTest : public testing::Test {
protected:
    void SetUp() override {
        Settings::Set("audio.backend", "silent");
        // Comes after the setting, so that the backend brought up next is the silent one and
        // numbers its voices from the start.
        Audio::Shutdown();
        object = SceneObject::Create("Speaker");
        source = object->AddComponent<AudioSource>();
        source->setClip(Tone("one-second", 1.0f));
    }
    void TearDown() override {
        World::Reset();
        Audio::Shutdown();
        Settings::Set("audio.backend", "");
    }
    // Neither pointer is owned here. Both are set again in SetUp and must not be used after
    // World::Reset.
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayEndsWhenTheClipHasPlayedAtItsPitch) {
    EXPECT_STREQ(Audio::BackendName(), "silent");
    struct Case {
        float pitch;
        // Game seconds just before and just after the one-second clip ends, which is at 1 / pitch.
        float stillPlayingAt, stoppedAt;
    };
    const Case cases[] = {{1.0f, 0.9f, 1.05f}, {2.0f, 0.45f, 0.55f}, {0.5f, 1.9f, 2.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        source->Stop();
        source->setPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        Elapse(c.stillPlayingAt);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(source->time(), c.stillPlayingAt * c.pitch, 1e-3f);
        // At pitch 2 the first 9 frames brought time() to 0.9. These 2 more pass the end at 0.5 s,
        // and a finished source reads 0 again.
        Elapse(c.stoppedAt - c.stillPlayingAt);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseOrPlayResumesIt) {
    source->Play();
    Elapse(0.4f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Twice the clip's length passes here, so a clock that ran on during the pause could not still
    // read 0.4.
    Elapse(2.0f);
    EXPECT_NEAR(source->time(), 0.4f, 1e-3f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Elapse(0.2f);
    EXPECT_NEAR(source->time(), 0.6f, 1e-3f);

    source->Pause();
    source->Play();  // resumes rather than restarts
    EXPECT_NEAR(source->time(), 0.6f, 1e-3f);
    source->Play();  // playing: starts again
    EXPECT_EQ(source->time(), 0.0f);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();  // nothing to resume
    EXPECT_FALSE(source->isPlaying());

    source->setTime(0.9f);  // where the next play starts
    source->Play();
    // Only 0.1 s of the clip was left from 0.9, so these 4 frames run past its end. Started from 0
    // it would still be playing.
    Elapse(0.2f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndWrapsTheTime) {
    source->setLoop(true);
    source->Play();
    // Two whole rounds and a half: 2.5 s into a one-second clip reads 0.5.
    Elapse(2.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->setLoop(false);
    // With looping off the current round is still played out: 0.5 s were left, and 0.6 s pass.
    Elapse(0.6f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapFollowThePitchAndStopWithTheSource) {
    auto shortClip = Tone("short", 0.5f);
    source->PlayOneShot(shortClip, 0.5f);
    source->PlayOneShot(shortClip, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    Elapse(0.3f);
    source->PlayOneShot(shortClip);
    // At 0.6 s the first two one-shots are over, having ended at 0.5 s. The third began at 0.3 s
    // and has 0.2 s left.
    Elapse(0.3f);
    EXPECT_TRUE(source->isPlaying());  // the last one still sounds
    source->setPitch(2.0f);            // and speeds up: 0.2 s left become 0.1 s
    Elapse(0.15f);
    EXPECT_FALSE(source->isPlaying());

    // A one-shot on top of the clip; Stop ends both, Pause holds both.
    source->setPitch(1.0f);
    source->Play();
    source->PlayOneShot(Tone("long", 3.0f));
    Elapse(1.2f);
    EXPECT_TRUE(source->isPlaying());  // only the one-shot is left
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Longer than the 1.8 s the one-shot has left, so it can only be playing after UnPause if the
    // pause really held it.
    Elapse(5.0f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    LogCapture log;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("AudioSource: PlayOneShot without a clip"));
}

TEST_F(AudioSourceTest, EnablingDisablingAndClipChangesDriveThePlayback) {
    // Switching the source or its object off stops it; a disabled source will not start.
    source->Play();
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    {
        LogCapture log;
        source->Play();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_TRUE(
            log.Contains("AudioSource: Play on a disabled audio source (\"Speaker\")", LogType::Warning));
    }
    // Has to be off before the source is enabled again, or enabling would itself start the clip
    // and the next check would fail.
    source->setPlayOnAwake(false);
    source->setEnabled(true);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());

    // With play-on-awake the clip starts whenever the source comes on, copies included.
    source->setPlayOnAwake(true);
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    Ref<SceneObject> copy = World::Instantiate(object);
    auto* copied = copy->GetComponent<AudioSource>();
    EXPECT_TRUE(copied->isPlaying());
    EXPECT_EQ(copied->clip(), source->clip());

    // A new clip stops the old one; the same clip changes nothing.
    source->setClip(source->clip());
    EXPECT_TRUE(source->isPlaying());
    // Both sources held the same clip, yet the change stops only this one: the copy has its own
    // playback state.
    source->setClip(Tone("other", 1.0f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(copied->isPlaying());
}

TEST_F(AudioSourceTest, LowPassFilterFollowsItsComponent) {
    source->Play();  // the first voice of a fresh backend
    // The filter is added while the voice is already sounding, and must reach it without a new
    // Play. 5000 is the cutoff of an untouched filter.
    auto* filter = object->AddComponent<AudioLowPassFilter>();
    EXPECT_FLOAT_EQ(Audio::Backend().LowPass(1), 5000.0f);
    filter->setCutoffFrequency(800.0f);
    EXPECT_FLOAT_EQ(Audio::Backend().LowPass(1), 800.0f);
    // A disabled filter reads back as 0, not as its last cutoff of 800.
    filter->setEnabled(false);
    EXPECT_FLOAT_EQ(Audio::Backend().LowPass(1), 0.0f);
}

TEST(AudioBackendChoice, OpenALSoftRunsTheSameStateMachine) {
    Settings::Set("audio.backend", "");
    Audio::Shutdown();
    LogCapture log;
    // Falling back must leave a warning in the log. Only then is the rest skipped, as it needs a
    // sound device.
    if (std::string(Audio::BackendName()) != "openal") {
        EXPECT_TRUE(log.Contains("using the silent backend", LogType::Warning));
        GTEST_SKIP() << "no OpenAL device here";
    }
    EXPECT_TRUE(log.Contains("Audio: using the OpenAL Soft backend"));
    SceneObject* o = SceneObject::Create("Speaker");
    auto* s = o->AddComponent<AudioSource>();
    s->setClip(Tone("long", 5.0f));
    // Looping a five-second clip keeps it from ending by itself while the checks run.
    s->setLoop(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    o->AddComponent<AudioLowPassFilter>()->setCutoffFrequency(1200.0f);
    EXPECT_FLOAT_EQ(Audio::Backend().LowPass(1), 1200.0f);
    s->PlayOneShot(Tone("blip", 0.1f), 0.3f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    World::Reset();
    Audio::Shutdown();
}

}  // namespace
}  // namespace engine
