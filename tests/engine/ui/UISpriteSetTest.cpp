// Sprite sets from files: what loads, what is refused (one log line, no set), a missing sprite
// logged once and drawn as nothing, nine-slice panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/ui/UITestFixture.h"

namespace {

using namespace engine;

// Points the resources path at a temporary directory, so that UISpriteSet::Find("X") reads the
// UI/X.json and UI/X.png a test has just written there.
class UISpriteSetTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Application::setResourcesPath(dir.path());
    }
    void WriteFile(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(dir.path() + "/UI");
        // Binary mode keeps PNG bytes from being altered by newline translation. The stream is a
        // temporary, so the file is closed and complete when this statement ends.
        std::ofstream(dir.path() + "/UI/" + name, std::ios::binary) << bytes;
    }
    // Only the image's size matters to the callers, so no pixels are set.
    void WritePng(const std::string& set, int w, int h) {
        Texture2D t(w, h);
        WriteFile(set + ".png", t.EncodeToPNG());
    }
    test::TempDir dir;
};

TEST_F(UISpriteSetTest, ASetLoadsByPathAndIsFoundByName) {
    WritePng("Good", 64, 32);
    WriteFile("Good.json",
              R"({"pixelsPerUnit": 100, "sprites": [{"id": 0, "name": "a", "rect": [0, 0, 32, 32]},
                  {"id": 1, "name": "b", "rect": [32, 0, 32, 32], "border": [8, 8, 8, 8]}]})");
    auto set = UISpriteSet::Find("Good");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetSpriteName(1), "b");
    EXPECT_EQ(set->GetBorder("b"), Vector4(8.0f));
    EXPECT_EQ(UISpriteSet::Find("Good"), set);  // registered: loaded once
    auto* s = SceneObject::Create("S", root->transform())->AddComponent<UISprite>();
    s->setSpriteSet("Good");
    s->setSpriteName("a");
    // With no size set on the sprite, its natural size is the texel rectangle over pixelsPerUnit:
    // 32 / 100 = 0.32.
    EXPECT_EQ(s->naturalSize(), Vector2(0.32f));
}

// Headless start-up must not pay for decoding atlases nobody draws: a set's image is decoded
// when its pixels are first needed, and reads exactly as a decoded file; an image whose body is
// broken reads as clear, with one log line.
TEST_F(UISpriteSetTest, AnAtlasIsDecodedWhenItsPixelsAreFirstNeeded) {
    // All eight pixels get different colours, so swapped rows or columns would show up in the
    // comparison below.
    Texture2D picture(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) picture.SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, 1.0f));
    const std::string png = picture.EncodeToPNG();
    WriteFile("Lazy.png", png);
    WriteFile("Lazy.json", R"({"sprites": [{"name": "a", "rect": [0, 0, 4, 2]}]})");
    auto set = UISpriteSet::Find("Lazy");
    ASSERT_TRUE(set);
    const auto& texture = set->texture();
    // Order matters here: the size must be known while the image is still undecoded, and the
    // pixels() call further down is what triggers the decoding.
    EXPECT_FALSE(texture->decoded());
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
    auto decoded = Texture2D::Decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(texture->pixels(), UITexture::FromTexture(*decoded)->pixels());
    EXPECT_TRUE(texture->decoded());

    // The header is whole, the image data is not.
    WriteFile("Torn.png", png.substr(0, 40));
    // The 40 bytes kept hold the PNG signature (8), the whole header chunk (25) and 7 bytes of
    // what follows. The size can therefore be read and the set loads; the failure shows only when
    // pixels are asked for.
    WriteFile("Torn.json", R"({"sprites": [{"name": "a", "rect": [0, 0, 4, 2]}]})");
    auto torn = UISpriteSet::Find("Torn");
    ASSERT_TRUE(torn);
    // Capturing starts after the set has loaded, so the single line counted below comes from the
    // failed decode. Reading the pixels twice, through pixels() and PixelAt, must not log it
    // twice.
    LogCapture log;
    EXPECT_EQ(torn->texture()->pixels(), std::vector<uint8_t>(4 * 2 * 4, 0));
    EXPECT_EQ(torn->texture()->PixelAt(1, 1), Color::Clear());
    EXPECT_TRUE(log.Contains("UITexture: \"UI/Torn\" does not decode"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(UISpriteSetTest, ABrokenOrMissingSetGivesNoneAndOneLogLine) {
    struct Case {
        const char* name;
        const char* json;  // nullptr: no description file
        int w, h;          // 0: no image
    };
    // Each entry breaks one rule. OutsideImage reaches 8 + 16 = 24 in a 16 wide image, OutOfOrder
    // has id 1 at position 0, BadBorder needs 5 + 5 = 10 texels of an 8 texel sprite, and
    // HugeImage is one texel over the limit on one side only, which keeps it cheap to write.
    const Case cases[] = {
        {"NoFiles", nullptr, 0, 0},
        {"NoImage", R"({"sprites": []})", 0, 0},
        {"NoJson", nullptr, 16, 16},
        {"NotJson", "{sprites: oops", 16, 16},
        {"NoList", R"({"pixelsPerUnit": 100})", 16, 16},
        {"BadScale", R"({"pixelsPerUnit": -1, "sprites": []})", 16, 16},
        {"OutsideImage", R"({"sprites": [{"name": "a", "rect": [8, 8, 16, 16]}]})", 16, 16},
        {"OutOfOrder", R"({"sprites": [{"id": 1, "name": "a", "rect": [0, 0, 8, 8]}]})", 16, 16},
        {"Twice",
         R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8]}, {"name": "a", "rect": [0, 0, 8, 8]}]})", 16,
         16},
        {"NoName", R"({"sprites": [{"rect": [0, 0, 8, 8]}]})", 16, 16},
        {"BadBorder", R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8], "border": [5, 0, 5, 0]}]})", 16,
         16},
        {"HugeImage", R"({"sprites": []})", UISpriteSet::kMaxImageSide + 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.json) WriteFile(std::string(c.name) + ".json", c.json);
        if (c.w > 0) WritePng(c.name, c.w, c.h);
        // A fresh capture for each case makes the count of one cover both Find calls of this name
        // alone.
        LogCapture log;
        EXPECT_FALSE(UISpriteSet::Find(c.name));
        EXPECT_FALSE(UISpriteSet::Find(c.name));  // asked again: still none, not logged again
        EXPECT_EQ(log.lines().size(), 1u);
        // The check on the count above does not stop the test, so this guards the index when
        // nothing was logged.
        if (!log.lines().empty()) {
            EXPECT_NE(log.lines()[0].message.find(c.name), std::string::npos);
        }
    }
    // A PNG that only pretends to be one.
    WriteFile("Fake.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x'));
    // The signature is right but filler stands where the header belongs, so no size can be read.
    // Unlike the torn image above, this one is refused when the set is loaded.
    WriteFile("Fake.json", R"({"sprites": []})");
    LogCapture log;
    EXPECT_FALSE(UISpriteSet::Find("Fake"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(UISpriteSetTest, TooManySpritesIsRefused) {
    std::string json = R"({"sprites": [)";
    // The inclusive bound writes kMaxSprites + 1 entries, one too many. Names differ and each
    // rectangle fits the 4 x 4 texture, so neither the duplicate rule nor the bounds rule can be
    // the cause of the refusal.
    for (size_t i = 0; i <= UISpriteSet::kMaxSprites; ++i)
        json += (i ? "," : "") + std::string(R"({"name": "s)") + std::to_string(i) +
                R"(", "rect": [0, 0, 1, 1]})";
    json += "]}";
    std::string error;
    EXPECT_FALSE(UISpriteSet::FromJson("Many", json, UITexture::SolidColor(4, 4, Color::White()), error));
    EXPECT_NE(error.find("sprites"), std::string::npos);
}

TEST_F(UISpriteSetTest, AMissingSpriteIsLoggedOnceAndDrawsNothing) {
    auto set = std::make_shared<UISpriteSet>("Icons", UITexture::SolidColor(16, 16, Color::White()));
    set->AddSprite("a", Rect(0, 0, 16, 16));
    auto* s = SceneObject::Create("S", root->transform())->AddComponent<UISprite>(set, "a");
    s->size = {50, 50};
    LogCapture log;
    // Setting the same missing name again must not repeat the log line.
    for (int i = 0; i < 3; ++i) s->setSpriteName("gone");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(UISystem::BuildDrawList().QuadsOf(s).empty());
    // A missing name does not spoil the component: a valid one brings its quad back.
    s->setSpriteName("a");
    EXPECT_EQ(UISystem::BuildDrawList().QuadsOf(s).size(), 1u);
}

TEST_F(UISpriteSetTest, ANineSlicePanelKeepsItsCornersAndStretchesItsMiddle) {
    auto set = std::make_shared<UISpriteSet>("Panels", UITexture::SolidColor(30, 30, Color::White()));
    set->AddSprite("panel", Rect(0, 0, 30, 30));
    set->SetBorder("panel", Vector4(10.0f));
    auto* s = SceneObject::Create("P", root->transform())->AddComponent<UISprite>(set, "panel");
    s->size = {200, 100};
    auto quads = UISystem::BuildDrawList().QuadsOf(s);
    // Stops the test here if the count is off, since the lines below index the quads.
    ASSERT_EQ(quads.size(), 9u);
    Rect corner = quads[0]->Bounds(), middle = quads[4]->Bounds();
    EXPECT_FLOAT_EQ(corner.width, 10.0f);
    EXPECT_FLOAT_EQ(corner.height, 10.0f);
    // Two borders of 10 come off each side length: 200 - 20 = 180 wide and, below, 100 - 20 = 80
    // high.
    EXPECT_FLOAT_EQ(middle.width, 180.0f);
    EXPECT_FLOAT_EQ(middle.height, 80.0f);
    EXPECT_FLOAT_EQ(quads[0]->uvMax.x, 10.0f / 30.0f);  // the corner shows only the corner's texels
}

}  // namespace
