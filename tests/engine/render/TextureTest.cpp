/*
 * Checks a texture's pixels through PNG encoding and decoding, out-of-range access, bad image data
 * and loading by resource path. Most tests start from the same small sample picture, and the
 * loading test writes it to a temporary folder that it makes the resources folder for a while.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Only the four corners are set, each differently, so a flipped or mirrored picture cannot pass
// for the right one.
Texture2D Sample() {
    Texture2D t(3, 2);
    t.SetPixel(0, 0, Color(1, 0, 0, 1));
    t.SetPixel(2, 0, Color(0, 1, 0, 0.5f));
    t.SetPixel(0, 1, Color(0, 0, 1, 1));
    // White under zero alpha: the round trip must keep the colour even where it is invisible.
    t.SetPixel(2, 1, Color(1, 1, 1, 0));
    return t;
}

TEST(Texture2D, PngRoundTripKeepsEveryPixelAndItsPlace) {
    Texture2D t = Sample();
    std::string png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto back = Texture2D::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->pixels(), t.pixels());
    EXPECT_EQ(back->GetPixel(0, 1), Color(0, 0, 1, 1));
}

// Writes outside are ignored, while reads are clamped to the nearest edge: (9, 9) reads (2, 1).
TEST(Texture2D, PixelAccessOutsideTheTexture) {
    Texture2D t = Sample();
    auto before = t.pixels();
    t.SetPixel(3, 0, Color::Black());
    t.SetPixel(-1, 1, Color::Black());
    EXPECT_EQ(t.pixels(), before);
    EXPECT_EQ(t.GetPixel(-5, -5), t.GetPixel(0, 0));
    EXPECT_EQ(t.GetPixel(9, 9), t.GetPixel(2, 1));
}

TEST(Texture2D, BadImageDataLeavesTheTextureAsItWas) {
    Texture2D t = Sample();
    auto before = t.pixels();
    std::string png = t.EncodeToPNG();
    // The halved PNG still starts with a valid header, so it fails only once decoding is under
    // way.
    for (const std::string& bad :
         {std::string(), std::string("not an image"), png.substr(0, png.size() / 2)}) {
        EXPECT_FALSE(t.LoadImage(bad));
        EXPECT_EQ(t.width(), 3);
        EXPECT_EQ(t.pixels(), before);
    }
    EXPECT_FALSE(Texture2D::Decode("junk"));
}

TEST(Texture2D, LoadedFromResourcesByPath) {
    test::TempDir dir;
    std::string oldResources = Application::resourcesPath();
    WriteFile(dir.File("Letters/T.png"), Sample().EncodeToPNG());
    WriteFile(dir.File("Letters/X.png"), "broken");
    Application::setResourcesPath(dir.path());
    Resources::Reset();
    {
        LogCapture log;
        auto t = Resources::Load<Texture2D>("Letters/T");
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width(), 3);
        // The same pointer, not an equal copy: the second load comes from the cache.
        EXPECT_EQ(Resources::Load<Texture2D>("Letters/T"), t);
        EXPECT_FALSE(Resources::Load<Texture2D>("Letters/Q"));
        EXPECT_FALSE(Resources::Load<Texture2D>("Letters/X"));
        EXPECT_TRUE(log.Contains("Texture2D: cannot decode"));
    }
    // Drops the cached sample before the old path returns, so later loads cannot get it.
    Resources::Reset();
    Application::setResourcesPath(oldResources);
}

}  // namespace
