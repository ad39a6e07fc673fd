/*
 * Checks the screen multipliers, which DetectDimensions measures once and then holds, and the fade
 * texture, which is created on first use and then shared. Both live in static state, so the order
 * of calls matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "foundation/utility/DrawingSettings.h"
#include "tests/support/TestSupport.h"

namespace {

// Setting the screen size alone changes nothing; the multipliers stay at 1 until DetectDimensions
// runs.
TEST(DrawingSettingsTest, MultipliersAreOneUntilMeasured) {
    engine::Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(DrawingSettings::WidthMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(DrawingSettings::HeightMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(DrawingSettings::ScaleMultiplier(), 1.0f);
}

TEST(DrawingSettingsTest, ScaleIsTheSmallerMultiplierAndLaterResizesAreNotFollowed) {
    struct Case {
        int width, height;
        float widthMul, heightMul, scale;
    };
    // The multipliers are relative to 640 x 960: 1080 / 640 = 1.6875 and 1920 / 960 = 2.
    const Case cases[] = {
        {1080, 1920, 1.6875f, 2.0f, 1.6875f},
        {1280, 1920, 2.0f, 2.0f, 2.0f},
        {1920, 1080, 3.0f, 1.125f, 1.125f},
        {640, 960, 1.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        DrawingSettings::DetectDimensions();
        // The size changes after measuring, so multipliers computed on demand would fail below.
        engine::Screen::SetSize(320, 480);
        EXPECT_FLOAT_EQ(DrawingSettings::WidthMultiplier(), c.widthMul) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(DrawingSettings::HeightMultiplier(), c.heightMul) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(DrawingSettings::ScaleMultiplier(), c.scale) << c.width << "x" << c.height;
    }
}

TEST(DrawingSettingsTest, FadeTextureIsOneTranslucentBlackPixelMadeOnce) {
    auto texture = DrawingSettings::FadeTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 1);
    EXPECT_EQ(texture->height(), 1);
    engine::Color pixel = texture->GetPixel(0, 0);
    EXPECT_EQ(pixel.r, 0.0f);
    EXPECT_EQ(pixel.g, 0.0f);
    EXPECT_EQ(pixel.b, 0.0f);
    // One 8-bit step of tolerance, since 0.65 * 255 = 165.75 is not a whole step.
    EXPECT_NEAR(pixel.a, 0.65f, 1.0f / 255.0f);

    // The alpha is read only when the texture is made, so this later change has no effect.
    DrawingSettings::_FadeTextureAlpha = 0.2f;
    EXPECT_EQ(DrawingSettings::FadeTexture(), texture);
    EXPECT_NEAR(DrawingSettings::FadeTexture()->GetPixel(0, 0).a, 0.65f, 1.0f / 255.0f);
}

}  // namespace
