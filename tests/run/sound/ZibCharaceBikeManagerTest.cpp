/*
 * Checks the catalogue of cat models: looking up a record by position and costume, loading its
 * model, and falling back when the saved choice does not exist. The manager keeps one model loaded
 * at a time, so loading another cat unloads the previous one. Looking up a record never loads it,
 * which lets the fixture inspect the whole catalogue without changing it.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "run/ZibCharaceBikeManager.h"
#include "tests/support/TestSupport.h"

namespace {

class ZibCharaceBikeManagerTest : public testing::Test {
protected:
    void SetUp() override {
        cats = engine::SceneObject::Create("Cats")->AddComponent<ZibCharaceBikeManager>();
    }
    std::vector<int> Loaded() {
        std::vector<int> out;
        // Covers positions 0 to 11, the full catalogue. A shorter one would return null here and
        // crash the test.
        for (int i = 0; i < 12; ++i)
            if (cats->GetCharacter(i, 0)->IsLoaded()) out.push_back(i);
        return out;
    }
    ZibCharaceBikeManager* cats = nullptr;
};

TEST_F(ZibCharaceBikeManagerTest, CatalogueByPositionAndCostume) {
    struct Case {
        int pos, costume;
        const char* path;  // none: no record
    } cases[] = {
        {0, 0, "Characters/Cat1"}, {4, 0, "Characters/Cat5"}, {11, 0, "Characters/Cat12"},
        {12, 0, nullptr},          {-1, 0, nullptr},          {0, 1, nullptr},
    };
    for (const Case& c : cases) {
        ZibCharacterAssetData* record = cats->GetCharacter(c.pos, c.costume);
        if (!c.path) {
            EXPECT_EQ(record, nullptr) << c.pos << "/" << c.costume;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.pos;
        EXPECT_EQ(record->Path, c.path);
        EXPECT_FALSE(record->IsLoaded());
    }
}

TEST_F(ZibCharaceBikeManagerTest, OneCatLoadedAtATime) {
    engine::SceneObject* five = cats->LoadCharacter(5, 0);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(Loaded(), std::vector<int>{5});
    EXPECT_EQ(cats->LoadCharacter(5, 0), five);  // not loaded twice

    // Loading position 3 drops the model of position 5, so the pointer five must not be used from
    // here on.
    ASSERT_NE(cats->LoadCharacter(3, 0), nullptr);
    EXPECT_EQ(Loaded(), std::vector<int>{3});

    // A second Initialize keeps the catalogue and what it holds.
    cats->Initialize();
    EXPECT_EQ(Loaded(), std::vector<int>{3});

    engine::Ref<engine::SceneObject> cat = cats->InstantiateCharacter(3, 0);
    ASSERT_TRUE(cat);
    EXPECT_FALSE(cat->isTemplate());
    EXPECT_NE(cat->GetComponent<engine::Animation>(), nullptr);

    cats->ClearCharacters();
    EXPECT_TRUE(Loaded().empty());
}

TEST_F(ZibCharaceBikeManagerTest, ASavedPositionOutsideTheCatalogueMeansTheFirstCat) {
    // A bad costume also leads to the first cat: {2, 4} loads position 0, not position 2 in its
    // plain costume.
    for (auto [pos, costume] : {std::pair{12, 0}, std::pair{-3, 0}, std::pair{2, 4}}) {
        engine::LogCapture log;
        engine::SceneObject* cat = cats->LoadCharacter(pos, costume);
        EXPECT_NE(cat, nullptr) << pos;
        EXPECT_EQ(Loaded(), std::vector<int>{0}) << pos;
        EXPECT_TRUE(log.Contains("using the first cat", engine::LogType::Warning)) << pos;
    }
}

TEST(ZibCharacterAssetData, AMissingModelStaysUnloadedAndLogs) {
    ZibCharacterAssetData record("Characters/NoSuchCat");
    engine::LogCapture log;
    record.Load();
    EXPECT_FALSE(record.IsLoaded());
    EXPECT_TRUE(
        log.Contains(" Issue loading GameObject from path: Characters/NoSuchCat", engine::LogType::Error));
    // Asking for the model does not try to load it again. It returns null and logs a second error
    // of its own.
    EXPECT_EQ(record.ObjectData(), nullptr);
    EXPECT_TRUE(log.Contains(" Returning a GameObject that hasn't yet been loaded! [Characters/NoSuchCat]",
                             engine::LogType::Error));
}

TEST(ZibCharacterAssetData, EveryCatAndTitleModelLoads) {
    for (const auto& paths : {ZibBikeCharacterPrefabPaths::Models, ZibBikeCharacterPrefabPaths::Titles}) {
        ZibCharacterCatalogue catalogue = ZibCharaceBikeManager::MakeCatalogue(paths);
        ASSERT_EQ(catalogue.size(), 12u);
        // The reference must not be const or a copy, since Load changes the record that IsLoaded
        // then reads.
        for (auto& costumes : catalogue) {
            ASSERT_EQ(costumes.size(), 1u);
            costumes[0].Load();
            EXPECT_TRUE(costumes[0].IsLoaded()) << costumes[0].Path;
        }
    }
}

}  // namespace
