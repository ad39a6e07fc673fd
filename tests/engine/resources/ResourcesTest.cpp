/*
 * Checks the cache behind Resources::Load against a temporary folder of small files. Paths are
 * given relative to the resources folder and without extension. A loaded object is shared by later
 * loads of the same path, and it survives an unload for as long as somebody holds it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class OtherKind : public Asset {};

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = Application::resourcesPath();
        Application::setResourcesPath(dir_.path());
        std::filesystem::create_directories(dir_.File("JSON/LevelData"));
        std::ofstream(dir_.File("JSON/LevelData/tiles.json")) << "{\"a\":1}";
        std::ofstream(dir_.File("Keys.txt")) << "key";
    }
    void TearDown() override { Application::setResourcesPath(previous_); }
    test::TempDir dir_;
    std::string previous_;
};

TEST_F(ResourcesTest, LoadsTextByPathWithoutExtensionAndKeepsOneObject) {
    auto a = Resources::Load<TextAsset>("JSON/LevelData/tiles");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(), "{\"a\":1}");
    EXPECT_EQ(a->path(), "JSON/LevelData/tiles");
    EXPECT_EQ(Resources::Load<TextAsset>("JSON/LevelData/tiles"), a);
    // Only the variable a counts: the temporary from the line above is gone, and the cache's own
    // reference is left out.
    EXPECT_EQ(Resources::UseCount(typeid(TextAsset), "JSON/LevelData/tiles"), 1);
}

TEST_F(ResourcesTest, MissingWrongKindOrEscapingPathGivesNone) {
    LogCapture log;
    EXPECT_FALSE(Resources::Load<TextAsset>("JSON/LevelData/none"));
    EXPECT_TRUE(log.Contains("JSON/LevelData/none"));
    // Keys.txt exists, so this load fails because of the kind asked for and not the path.
    EXPECT_FALSE(Resources::Load<OtherKind>("Keys"));
    EXPECT_FALSE(Resources::Load<TextAsset>("../outside"));
    EXPECT_FALSE(Resources::Load<TextAsset>("/etc/passwd"));
}

TEST_F(ResourcesTest, UnloadUnusedDropsOnlyWhatNobodyHolds) {
    auto held = Resources::Load<TextAsset>("Keys");
    // The result is dropped at once, so only the cache still has this asset and the next call
    // removes exactly one.
    Resources::Load<TextAsset>("JSON/LevelData/tiles");
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);
    EXPECT_TRUE(Resources::IsLoaded(typeid(TextAsset), "Keys"));
    EXPECT_FALSE(Resources::IsLoaded(typeid(TextAsset), "JSON/LevelData/tiles"));
    Resources::Unload("Keys");
    EXPECT_FALSE(Resources::IsLoaded(typeid(TextAsset), "Keys"));
    EXPECT_EQ(held->text(), "key") << "a holder keeps its object after an unload";
}

}  // namespace
