/*
 * Checks that pictures decode to the same pixels whether they go through image::Decode or
 * Texture2D::Decode, and that unacceptable ones are refused with a readable reason. The inputs are
 * files from the fixtures directory, pictures encoded on the spot and hand-assembled PNG bytes
 * whose header can claim a size without carrying the pixels. Both tests walk a table of cases, and
 * SCOPED_TRACE names the row that failed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

std::string Fixture(const std::string& name) {
    return test::ReadFile(test::SourcePath("tests/engine/render/fixtures/" + name));
}

std::string BlankPng(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return image::EncodePng(w, h, rgba.data());
}

// A PNG of any claimed size whose pixel data is one empty chunk: enough for its header to be read.
std::string PngClaiming(uint32_t w, uint32_t h) {
    // PNG stores its integers high byte first: 8193 (0x2001) becomes 00 00 20 01.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        // The checksum covers type and data, while the length written in front counts the data
        // alone, so the two are joined here first.
        std::string body = type + data;
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : body) {
            crc ^= c;
            // CRC-32 one bit at a time. 0 - (crc & 1) is all ones when the low bit is set and zero
            // otherwise, so the polynomial is mixed in without a branch.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return be32(static_cast<uint32_t>(data.size())) + body + be32(~crc);
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5)) + chunk("IDAT", "") +
           chunk("IEND", "");
}

TEST(ImageCodec, TexturesAndDownloadsGetTheSamePixelsFromOneDecoder) {
    const Texture2D sample = [] {
        Texture2D t(3, 2);
        t.SetPixel(0, 0, Color(1, 0, 0, 1));
        t.SetPixel(2, 1, Color(0, 1, 0, 0.5f));
        return t;
    }();
    struct Case {
        const char* what;
        std::string bytes;
        int width, height;
    };
    const Case cases[] = {
        {"our own PNG", sample.EncodeToPNG(), 3, 2},
        {"an advert JPEG", Fixture("advert.jpg"), 9, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        auto decoded = image::Decode(c.bytes, &why);
        ASSERT_TRUE(decoded) << why;
        EXPECT_EQ(decoded->width, c.width);
        EXPECT_EQ(decoded->height, c.height);
        auto texture = Texture2D::Decode(c.bytes);
        ASSERT_TRUE(texture);
        // The texture holds the same rows, bottom row first.
        const size_t row = static_cast<size_t>(c.width) * 4;
        // For the 9 x 7 JPEG a row is 36 bytes, and decoded row 0 is matched with texture row 6.
        for (int y = 0; y < c.height; ++y)
            EXPECT_EQ(std::memcmp(&texture->pixels()[static_cast<size_t>(c.height - 1 - y) * row],
                                  &decoded->rgba[static_cast<size_t>(y) * row], row),
                      0)
                << "row " << y;
    }
    auto png = Texture2D::Decode(cases[0].bytes);
    EXPECT_EQ(png->pixels(), sample.pixels());  // lossless
}

TEST(ImageCodec, PicturesOutsideTheLimitsOrBrokenAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::string bytes;
        int maxSide;
        const char* why;
    };
    // 4096 x 4097 keeps both sides under 8192, so it is the pixel count that gets it refused.
    const Case cases[] = {
        {"wider than any picture may be", PngClaiming(image::kMaxSide + 1, 1), 0,
         "8193 x 1 pixels is over the limits"},
        {"more pixels than any picture may have", PngClaiming(4096, 4097), 0,
         "4096 x 4097 pixels is over the limits"},
        {"wider than the caller allows", BlankPng(40, 10), 32, "40 x 10 pixels is over the limits"},
        // Its Huffman table definition once made the decoder write past the table.
        {"a JPEG with a bogus Huffman table", Fixture("huffman_overflow.jpg"), 0, "Huffman table"},
        {"a GIF", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), 0, "not a PNG or JPEG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(image::Decode(c.bytes, &why, c.maxSide));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // Texture2D::Decode is given no side limit here, so the row that depends on one is left
        // out.
        if (c.maxSide == 0) {
            EXPECT_FALSE(Texture2D::Decode(c.bytes));
        }
    }
    // The limit is inclusive: a side of exactly 40 passes where 32 was refused.
    std::string why;
    EXPECT_TRUE(image::Decode(BlankPng(40, 10), &why, 40)) << why;
}

}  // namespace
