// Run by its own registration with the video libraries hidden behind unloadable files of the
// same names; under the ordinary suite the libraries load and there is nothing to check here.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/VideoDecoder.h"
#include "engine/render/VideoPlayer.h"
#include "tests/support/TestSupport.h"

using namespace engine;

TEST(VideoWithoutLibraries, AGoodClipFailsAsABrokenFileDoesAndTheCauseIsLoggedOnce) {
    if (!std::getenv("GAME_VIDEO_LIBRARIES_HIDDEN")) GTEST_SKIP() << "the video libraries are loadable here";
    LogCapture logs;
    const std::string clip = std::string(GAME_RESOURCES_DIR) + "/Video/HouseAdPlaceholder.mp4";
    for (int attempt = 0; attempt < 2; ++attempt) {
        VideoDecoder decoder;
        EXPECT_FALSE(decoder.Open(clip));
        EXPECT_FALSE(decoder.isOpen());
        EXPECT_EQ(decoder.error(), "the video libraries are not available");
        EXPECT_EQ(decoder.width(), 0);
        std::vector<uint8_t> rgba;
        double seconds = -1.0;
        EXPECT_FALSE(decoder.NextFrame(rgba, seconds));
        EXPECT_FALSE(decoder.Rewind());
    }

    auto* obj = SceneObject::Create("video");
    auto* v = obj->AddComponent<VideoPlayer>();
    v->playOnAwake = false;
    v->url = clip;
    v->Play();
    test::StepFrames(3, 0.02f);
    EXPECT_TRUE(v->isPlaying());  // the player's state goes on, as with a broken file
    EXPECT_FALSE(v->texture());
    EXPECT_EQ(v->framesDecoded(), 0);
    EXPECT_TRUE(logs.Contains("cannot play", LogType::Warning));
    DestroyImmediate(obj);

    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_TRUE(logs.Contains("VideoDecoder: the video libraries are not available", LogType::Error));
    EXPECT_TRUE(logs.Contains("libavutil.so.", LogType::Error));  // names what could not be loaded
}
