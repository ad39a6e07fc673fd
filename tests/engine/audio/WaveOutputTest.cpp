#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// Runs under OpenAL Soft's wave driver (see tests.cmake), which writes the mix to a file.
TEST(AudioWaveOutput, APlayedClipIsAudibleInTheWrittenFile) {
    const char* out = std::getenv("GAME_WAVE_OUTPUT");
    if (!out) GTEST_SKIP() << "needs the wave driver set up by its own test registration";
    std::filesystem::remove(out);
    Settings::Set("audio.backend", "");
    Audio::Shutdown();
    ASSERT_STREQ(Audio::BackendName(), "openal");

    const int rate = 22050;
    std::vector<int16_t> tone(static_cast<size_t>(rate / 2));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(12000.0 *
                                       std::sin(2.0 * 3.14159265 * 440.0 * static_cast<double>(i) / rate));
    SceneObject* o = SceneObject::Create("Speaker");
    auto* source = o->AddComponent<AudioSource>();
    source->setClip(AudioClip::Create("tone", 1, rate, std::move(tone)));
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    // The driver mixes in real time.
    for (int i = 0; i < 80 && source->isPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(source->isPlaying());
    World::Reset();
    Audio::Shutdown();  // closing the device completes the file

    auto written = AudioClip::FromWav(test::ReadFile(out), "out");
    ASSERT_NE(written, nullptr);
    int loud = 0;
    for (int16_t s : written->data())
        if (std::abs(static_cast<int>(s)) > 4000) ++loud;
    // Half a second of tone on both channels, most of its samples well above silence.
    EXPECT_GT(loud, rate / 4);
}

}  // namespace
}  // namespace engine
