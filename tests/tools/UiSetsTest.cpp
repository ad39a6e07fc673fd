// The generated sprite sets load through the resource path and hold every sprite the menus name,
// the cat portraits by id in cat order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UITexture.h"

namespace {

using engine::UISpriteSet;

TEST(UiSets, EveryGeneratedSetLoadsWithEveryNameTheMenusUse) {
    engine::LogCapture log;
    auto menu = UISpriteSet::Load("UI/Menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->name(), "Menu");
    EXPECT_FLOAT_EQ(menu->pixelsPerUnit(), 100.0f);
    std::vector<std::string> names = {
        // countdown and digits
        "0",
        "1",
        "2",
        "3",
        "4",
        "5",
        "6",
        "7",
        "8",
        "9",
        // super-boost levels
        "boost1",
        "boost2",
        "boost3",
        // currency and token groups
        "fennic_coin",
        "fennic_gem",
        "token_one",
        "token_two",
        "token_three",
        // tabs
        "small_orange_btn",
        "small_orange_btn_pressed",
        // shop items and power-ups
        "shield",
        "store_boosterArrow",
        "store_powerCoinMult",
        "store_powerMagnet",
        "spring",
        "x2",
        // plain panels, backdrops, bars, ticks, stars, stamps
        "white",
        "panel",
        "panel_dark",
        "panel_light",
        "bar_back",
        "bar_fill",
        "ring",
        "tick",
        "tick_empty",
        "star",
        "star_empty",
        "stamp",
        "stamp_empty",
        "particle",
        "giftbox",
        "megabox",
    };
    for (const std::string& n : names) EXPECT_TRUE(menu->HasSprite(n)) << n;
    // Every button has its pressed look, and every pressed look its button.
    for (const std::string& n : menu->spriteNames()) {
        const std::string suffix = "_pressed";
        bool pressed =
            n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (pressed) {
            EXPECT_TRUE(menu->HasSprite(n.substr(0, n.size() - suffix.size()))) << n;
        } else if (n.rfind("btn_", 0) == 0) {
            EXPECT_TRUE(menu->HasSprite(n + suffix)) << n;
        }
        engine::Rect r;
        ASSERT_TRUE(menu->GetSprite(n, r));
        EXPECT_LE(r.xMax(), menu->texture()->width()) << n;
        EXPECT_LE(r.yMax(), menu->texture()->height()) << n;
    }
    // Nine-slice panels carry their borders.
    EXPECT_GT(menu->GetBorder("panel").x, 0.0f);
    EXPECT_EQ(menu->GetBorder("fennic_coin").x, 0.0f);

    auto portraits = UISpriteSet::Load("UI/Portraits");
    ASSERT_TRUE(portraits);
    const char* cats[12] = {"Midnight", "Marie", "Oscar",   "Floss", "Patches",       "Patrick",
                            "Summer",   "Rora",  "Charles", "Salem", "Puss No Boots", "Princess"};
    ASSERT_EQ(portraits->spriteNames().size(), 12u);
    for (int id = 0; id < 12; ++id) EXPECT_EQ(portraits->GetSpriteName(id), cats[id]) << id;
    EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0);
}

TEST(UiSets, TheSetsAreLegiblePictures) {
    // Not blank: the digits, a button and a portrait each have opaque texels of more than one colour.
    auto menu = UISpriteSet::Load("UI/Menu");
    auto portraits = UISpriteSet::Load("UI/Portraits");
    ASSERT_TRUE(menu && portraits);
    auto Colours = [](const UISpriteSet& set, const std::string& name) {
        engine::Rect r;
        set.GetSprite(name, r);
        int opaque = 0;
        std::vector<engine::Color> seen;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); y += 2)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); x += 2) {
                engine::Color c = set.texture()->PixelAt(x, y);
                if (c.a < 0.5f) continue;
                ++opaque;
                bool known = false;
                for (const auto& s : seen)
                    known = known || (std::abs(s.r - c.r) + std::abs(s.g - c.g) + std::abs(s.b - c.b) < 0.1f);
                if (!known && seen.size() < 8) seen.push_back(c);
            }
        return std::make_pair(opaque, seen.size());
    };
    for (const char* n : {"3", "btn_pause", "fennic_coin"}) {
        auto [opaque, colours] = Colours(*menu, n);
        EXPECT_GT(opaque, 50) << n;
        EXPECT_GE(colours, 2u) << n;
    }
    auto [opaque, colours] = Colours(*portraits, "Midnight");
    EXPECT_GT(opaque, 100);
    EXPECT_GE(colours, 3u);
}

}  // namespace
