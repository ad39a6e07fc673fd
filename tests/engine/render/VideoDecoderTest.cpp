// Hostile advert videos: each fixture is a small MP4 made to break one assumption of the decoder.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/VideoDecoder.h"
#include "engine/render/VideoPlayer.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

std::string Fixture(const std::string& name) {
    return test::SourcePath("tests/engine/render/fixtures/" + name);
}

TEST(VideoDecoder, AStreamThatChangesItsFramesEndsWhereTheyChange) {
    struct Case {
        const char* file;
        int goodFrames;       // frames of the size and format Open found
        const char* whyEnds;  // part of the error that ends the clip
    };
    const Case cases[] = {
        // 32 x 16, then an in-band header that makes the frames 96 x 64.
        {"size_change.mp4", 2, "a frame of 96 x 64 yuv420p inside a stream of 32 x 16 yuv420p"},
        // Same size, 4:2:0 then 4:4:4.
        {"format_change.mp4", 2, "yuv444p inside a stream of 32 x 16 yuv420p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        VideoDecoder d;
        ASSERT_TRUE(d.Open(Fixture(c.file))) << d.error();
        ASSERT_EQ(d.width(), 32);
        ASSERT_EQ(d.height(), 16);
        std::vector<uint8_t> rgba;
        double seconds = 0.0;
        int frames = 0;
        while (d.NextFrame(rgba, seconds)) {
            ++frames;
            ASSERT_EQ(rgba.size(), 32u * 16u * 4u);
            EXPECT_EQ(d.width(), 32);  // fixed at Open, whatever the stream says later
        }
        EXPECT_EQ(frames, c.goodFrames);
        EXPECT_NE(d.error().find(c.whyEnds), std::string::npos) << d.error();
    }
}

TEST(VideoDecoder, FilesItCannotShowAreRefusedAtOpen) {
    const std::string notMp4 = testing::TempDir() + "/frames.y4m.mp4";
    // A raw picture stream any demuxer would read: two frames of 2 x 2.
    std::ofstream(notMp4, std::ios::binary) << "YUV4MPEG2 W2 H2 F1:1 C420jpeg\nFRAME\n"
                                            << std::string(6, '\x40') << "FRAME\n"
                                            << std::string(6, '\x80');
    struct Case {
        std::string file;
        const char* why;
    };
    const Case cases[] = {
        // An H.264 track whose samples are gone: nothing tells the pixel format.
        {Fixture("unknown_pixel_format.mp4"), "pixel format unknown cannot be converted"},
        {notMp4, "not an MP4 file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        VideoDecoder d;
        EXPECT_FALSE(d.Open(c.file));
        EXPECT_FALSE(d.isOpen());
        EXPECT_EQ(d.error(), c.why);
    }
}

TEST(VideoPlayer, ABrokenClipIsLoggedOnceAndShowsNothing) {
    LogCapture logs;
    auto* obj = SceneObject::Create("video");
    auto* v = obj->AddComponent<VideoPlayer>();
    v->playOnAwake = false;
    v->isLooping = true;
    v->url = Fixture("size_change.mp4");
    v->Play();
    ASSERT_TRUE(v->texture());   // the first frame is good
    test::StepFrames(30, 0.1f);  // past the change, and past where a loop would start again
    EXPECT_FALSE(v->texture());
    EXPECT_TRUE(v->isPlaying());  // the state goes on, as with a missing file
    v->Stop();
    v->Play();
    test::StepFrames(5, 0.1f);
    EXPECT_FALSE(v->texture());
    int warnings = 0;
    for (const auto& line : logs.lines())
        if (line.message.find("VideoPlayer: cannot play") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(logs.Contains("inside a stream of 32 x 16", LogType::Warning));
    DestroyImmediate(obj);
}

// 60 frames a microsecond apart: every frame is due at once, in every frame of the game.
TEST(VideoPlayer, AClipWhoseFramesAllClaimOneInstantIsCaughtUpABitAtATime) {
    auto* obj = SceneObject::Create("video");
    auto* v = obj->AddComponent<VideoPlayer>();
    v->playOnAwake = false;
    v->isLooping = true;
    v->url = Fixture("one_instant.mp4");
    v->Play();
    ASSERT_EQ(v->framesDecoded(), 1);
    test::StepFrames(1, 0.1f);
    EXPECT_EQ(v->framesDecoded(), 31);  // not the clip again and again within one frame
    test::StepFrames(1, 0.1f);
    EXPECT_GT(v->framesDecoded(), 31);  // on through the end and round the loop
    EXPECT_LE(v->framesDecoded(), 61);
    EXPECT_TRUE(v->texture());
    DestroyImmediate(obj);
}

}  // namespace
