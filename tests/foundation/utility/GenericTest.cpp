/*
 * Exercises the general helpers: enum listing, time texts, cached component lookup, child
 * handling, JSON conversion, and the extensions for colours, sprites and lists. The types at the
 * top exist to give the templates something to work on, and must be declared with their
 * specialisation before the first test uses them. Tests that expect a message open a LogCapture
 * before the call that logs, and tests that depend on chance script the random numbers first.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/utility/Extensions.h"
#include "foundation/utility/Generic.h"
#include "tests/support/TestSupport.h"

using namespace QVUtils;
using Extensions::Colors::ColorExtension;
using Extensions::Ilist::IListExtension;
using Extensions::Transforms::TransformExtension;

namespace generictest {
// Declared out of numeric order on purpose of the sorting test: 5, 1, 3.
enum class Channel { Late = 5, Early = 1, Middle = 3 };
// The defaulted equality lets whole vectors of items be compared after a JSON round trip. The
// namespace has a name because PrintObject writes it out as part of the type.
struct Item {
    std::string name;
    int count = 0;
    bool operator==(const Item&) const = default;
};
// Generates the conversion functions that nlohmann::json finds by argument-dependent lookup, so it
// has to stand in the same namespace as Item.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Item, name, count)
}  // namespace generictest

// A specialisation must be declared in a namespace that encloses the template, hence outside
// generictest. GetEnumValues takes its list from here and returns it in ascending order.
template <>
struct QVUtils::EnumValues<generictest::Channel> {
    static constexpr generictest::Channel values[] = {generictest::Channel::Late, generictest::Channel::Early,
                                                      generictest::Channel::Middle};
};

namespace {

using generictest::Channel;
using generictest::Item;

// Two empty behaviours that differ only in type, which is all a lookup by type needs.
class Marker : public engine::Cloneable<Marker, engine::Behaviour> {};
class Holder : public engine::Cloneable<Holder, engine::Behaviour> {};

TEST(Generic, EnumValuesAscend) {
    EXPECT_EQ(Generic::GetEnumValues<Channel>(),
              (std::vector<Channel>{Channel::Early, Channel::Middle, Channel::Late}));
}

// 3725 seconds are 3600 + 2 * 60 + 5. For 90000 seconds the 86400 of a whole day are dropped,
// which leaves 3600, or one hour. Negative input is shown as zero.
TEST(Generic, DurationLeavesOutWholeDays) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const auto& c : {Case{3725, "01h02m05s"}, Case{90000, "01h00m00s"}, Case{59.4, "00h00m59s"},
                          Case{0, "00h00m00s"}, Case{-5, "00h00m00s"}})
        EXPECT_EQ(Generic::SecondsToTimeFormat(c.seconds), c.text) << c.seconds;
}

// The caller's Ref is the cache. The first call stores the marker in it, and later calls trust a
// filled Ref without searching again, so after the destruction the answer is null even though
// another Marker is attached. Only an empty Ref starts a new search.
TEST(Generic, ComponentLookupIsCachedEvenPastDestruction) {
    auto* obj = engine::SceneObject::Create("o");
    auto* item = obj->AddComponent<Holder>();
    auto* marker = obj->AddComponent<Marker>();
    engine::Ref<Marker> member;
    EXPECT_EQ(Generic::GetComponentOfType(item, member), marker);
    engine::World::DestroyImmediate(marker);
    auto* other = obj->AddComponent<Marker>();
    EXPECT_EQ(Generic::GetComponentOfType(item, member), nullptr);  // held, though destroyed
    engine::Ref<Marker> fresh;
    EXPECT_EQ(Generic::GetComponentOfType(item, fresh), other);
}

TEST(Generic, ChildrenLayersDestroyAndOrder) {
    auto* root = engine::SceneObject::Create("root");
    auto* a = engine::SceneObject::Create("a", root->transform());
    auto* b = engine::SceneObject::Create("b", root->transform());
    auto* deep = engine::SceneObject::Create("deep", a->transform());
    // One child is inactive, so that the calls below show whether they count inactive children.
    b->SetActive(false);
    b->AddComponent<Marker>();
    a->AddComponent<Marker>();

    // Only the direct children get the layer, inactive ones included; the root itself and the
    // grandchild keep 0.
    Generic::SetLayer(root->transform(), 8);
    EXPECT_EQ(a->layer(), 8);
    EXPECT_EQ(b->layer(), 8);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(deep->layer(), 0);

    auto all = TransformExtension::AllChildren(root->transform(), true);
    ASSERT_EQ(all.size(), 2u);
    // The children come back last first: b was created after a, yet stands at index 0.
    EXPECT_EQ(all[0]->sceneObject(), b);
    auto active = TransformExtension::AllChildren(root->transform(), false);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]->sceneObject(), a);
    EXPECT_EQ(TransformExtension::AllChildrenOfType<Marker>(root->transform(), true).size(), 2u);

    Generic::DestroyChildren(root->transform());
    // The count is read after a frame has passed, so the test does not require the children to be
    // gone within the call itself.
    test::StepFrames(1);
    EXPECT_EQ(root->transform()->childCount(), 0);
    engine::LogCapture log(true);
    Generic::DestroyChildren(nullptr);
    EXPECT_TRUE(log.Contains("QVUtils:/ DestroyChildren [transform == null]", engine::LogType::Warning));
}

// FixURL removes the backslash from the escaped slashes found in JSON text. For the times, a frame
// of 0.1 at scale 0.5 counts as 0.05 in normal mode and stays 0.1 unscaled, while the physics mode
// ignores the frame length.
TEST(Generic, UrlFixAndFrameTimes) {
    EXPECT_EQ(Generic::FixURL(R"(http:\/\/a.com\/b)"), "http://a.com/b");
    engine::Time::setTimeScale(0.5f);
    test::StepFrames(1, 0.1f);
    EXPECT_FLOAT_EQ(Generic::GetDT(AnimatorUpdateMode::Normal), 0.05f);
    EXPECT_FLOAT_EQ(Generic::GetDT(AnimatorUpdateMode::UnscaledTime), 0.1f);
    EXPECT_FLOAT_EQ(Generic::GetDT(AnimatorUpdateMode::AnimatePhysics), Generic::kFixedDeltaTime);
}

TEST(Generic, PrintObjectListsMembers) {
    engine::LogCapture log(true);
    Generic::PrintObject(Item{"box", 2});
    ASSERT_EQ(log.lines().size(), 1u);
    // The members appear sorted by key, as nlohmann::json keeps them, so count precedes name
    // although the struct declares name first. The whole object goes out as one message.
    EXPECT_EQ(log.lines()[0].message, "Contents of type generictest::Item:\ncount: 2\nname: box\n");
}

// ToJson wraps the array in an object under "Items", while the batch functions write a bare array.
// Each reader is paired with its own writer, and the second argument of ToJson must not affect
// what is read back.
TEST(JsonHelper, ArraysThroughTheWrapper) {
    std::vector<Item> items{{"a", 1}, {"b", 2}};
    EXPECT_EQ(JsonHelper::ToJson(items), R"({"Items":[{"count":1,"name":"a"},{"count":2,"name":"b"}]})");
    EXPECT_EQ(JsonHelper::FromJson<Item>(JsonHelper::ToJson(items, true)), items);
    EXPECT_EQ(JsonHelper::ToJsonBatch(items), R"([{"count":1,"name":"a"},{"count":2,"name":"b"}])");
    EXPECT_EQ(JsonHelper::FromJsonBatch<Item>(JsonHelper::ToJsonBatch(items)), items);
    EXPECT_EQ(JsonHelper::FromJsonBatch<int>("[]"), std::vector<int>{});
    EXPECT_EQ(JsonHelper::ToJsonBatch(std::vector<int>{}), "[]");
    EXPECT_EQ(JsonHelper::FromJsonBatch<int>("[1,2]"), (std::vector<int>{1, 2}));
    engine::LogCapture log(true);
    // Broken JSON yields an empty vector and one log line; no exception reaches the caller.
    EXPECT_TRUE(JsonHelper::FromJsonBatch<int>("[1,").empty());
    EXPECT_EQ(log.lines().size(), 1u);
}

// Two hex digits make one channel: 4A is 74, 8A is 138 and 80 is 128, each divided by 255. Six
// digits leave the alpha at 1.
TEST(ColorExtension, HexTexts) {
    engine::Color c = ColorExtension::Hex("4A8AFF");
    EXPECT_FLOAT_EQ(c.r, 74 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 138 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FLOAT_EQ(ColorExtension::Hex("4a8aff80").a, 128 / 255.0f);
    engine::LogCapture log(true);
    // The leading # makes the length 7. An odd length is logged and answered with white, whereas
    // an even length with characters that are not hex digits throws.
    EXPECT_EQ(ColorExtension::Hex("#4A8AFF"), engine::Color::White());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].message, "hex length: 7");
    EXPECT_EQ(log.lines()[1].message, "hex % 2 == 1");
    EXPECT_THROW(ColorExtension::Hex("4A8AZZ"), std::invalid_argument);
    // Each colour channel becomes 1 minus itself, so 0.25 turns into 0.75. The alpha is kept
    // unless a second argument replaces it.
    engine::Color back = ColorExtension::Inverse(engine::Color(0.25f, 0.5f, 1.0f, 0.3f));
    EXPECT_EQ(back, engine::Color(0.75f, 0.5f, 0.0f, 0.3f));
    EXPECT_EQ(ColorExtension::Inverse(back, 1.0f).a, 1.0f);
}

TEST(SpriteExtension, WholeTextureOnlyWhenTheWholeRectangleMatches) {
    auto sheet = std::make_shared<engine::Texture2D>(4, 2);
    // One red pixel in the upper row marks where the copy was taken from: (2, 1) in the sheet
    // becomes (2, 0) in the copy.
    sheet->SetPixel(2, 1, engine::Color(1, 0, 0, 1));
    using Extensions::Sprites::SpriteExtension;
    EXPECT_EQ(SpriteExtension::TextureFromSprite({sheet, engine::Rect(0, 0, 4, 2)}), sheet);
    // As wide as the texture but only its top row: a copy.
    auto top = SpriteExtension::TextureFromSprite({sheet, engine::Rect(0, 1, 4, 1)});
    ASSERT_NE(top, sheet);
    EXPECT_EQ(top->width(), 4);
    EXPECT_EQ(top->height(), 1);
    EXPECT_EQ(top->GetPixel(2, 0), engine::Color(1, 0, 0, 1));
}

TEST(IListExtension, RandomShuffleAndDefaults) {
    std::vector<int> one{7};
    // A list of one has nothing to swap, so the shuffle must not use up a random number; the draw
    // counter proves it.
    uint64_t draws = engine::Random::Draws();
    IListExtension::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(engine::Random::Draws(), draws);

    // n = 3 draws k = 0 and swaps slots 0 and 2; n = 2 draws k = 1 and swaps slot 1 with itself.
    std::vector<int> list{1, 2, 3};
    engine::Random::ScriptInts({0, 1});
    IListExtension::Shuffle(list);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    // The scripted 2 is used as an index into the shuffled list {3, 2, 1}, which gives 1.
    engine::Random::ScriptInts({2});
    EXPECT_EQ(IListExtension::GetRandom(list), 1);
    EXPECT_THROW(IListExtension::GetRandom(std::vector<int>{}), std::out_of_range);
    auto shared = std::make_shared<int>(1);
    auto filled = IListExtension::CreateArrayWithDefault(3, shared);
    EXPECT_EQ(filled.size(), 3u);
    // The slots hold the same pointer that was passed in, not new copies of the integer.
    EXPECT_EQ(filled[2], shared);
}

}  // namespace
