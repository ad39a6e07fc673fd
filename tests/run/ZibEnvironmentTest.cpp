/*
 * Checks the catalogue of environment models: that its records are made once and in a fixed order,
 * that they load and unload by theme, and that the helper picks the right tile for an area. The
 * fixture points the resources path at the source tree and initialises the shared manager before
 * each test. Lookups take the current area from TempData and answer with a model's template
 * object, which the tests compare by pointer with the one loaded directly from the expected path.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/Model.h"
#include "run/TempData.h"
#include "run/ZibEnvironment.h"
#include "tests/support/TestSupport.h"

namespace {

class ZibEnvironmentTest : public testing::Test {
protected:
    // The old path is saved before it is replaced, and the replacement comes before Initialise and
    // any model load.
    void SetUp() override {
        previous_ = engine::Application::resourcesPath();
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        ZibEnvironmentManager::Instance().Initialise();
    }
    void TearDown() override { engine::Application::setResourcesPath(previous_); }
    // Gives null when the model can't be loaded; otherwise the template object that the helper's
    // answer has to be identical to.
    static engine::SceneObject* Template(const std::string& path) {
        auto m = engine::Resources::Load<engine::ModelAsset>(path);
        return m ? m->templateObject() : nullptr;
    }
    std::string previous_;
};

TEST_F(ZibEnvironmentTest, InitialiseTwiceMakesTheRecordsOnceInCatalogueOrder) {
    // SetUp has already initialised the manager, so a second call that added records would push
    // the size past 28.
    ZibEnvironmentManager::Instance().Initialise();
    const auto& all = ZibEnvironmentManager::Instance().AssetData;
    ASSERT_EQ(all.size(), 28u);
    EXPECT_EQ(all[0]->Path, "Env/Start/StartTile");
    EXPECT_EQ(all[6]->Path, "Env/Start/StartTile2");
    EXPECT_EQ(all[18]->Path, "Env/Park1/Park_Var1_Straight") << "Park2 has no start tile";
    EXPECT_EQ(all[27]->Path, "Env/City1/City_Var1_to_Park1");
}

TEST_F(ZibEnvironmentTest, LoadsOnceAndAgainAfterUnloadWithTheSameTemplate) {
    auto& m = ZibEnvironmentManager::Instance();
    m.LoadEnvironment(enCellTheme::NewYork);
    for (auto* r : m.AssetData) EXPECT_TRUE(r->IsLoaded()) << r->Path;
    engine::SceneObject* straight = ZibEnvironmentSet::City1::Data.Straight1->ObjectData();
    ASSERT_NE(straight, nullptr);
    // A repeated load has to keep the template pointer, since pools use it as their key.
    m.LoadEnvironment(enCellTheme::NewYork);
    EXPECT_EQ(ZibEnvironmentSet::City1::Data.Straight1->ObjectData(), straight);

    m.UnloadEnvironment(enCellTheme::NewYork);
    for (auto* r : m.AssetData) EXPECT_FALSE(r->IsLoaded());
    m.LoadEnvironment(enCellTheme::NewYork);
    EXPECT_EQ(ZibEnvironmentSet::City1::Data.Straight1->ObjectData(), straight)
        << "the same template for a path, so pools keyed by it keep working";
}

TEST_F(ZibEnvironmentTest, LookupByAreaAndTransition) {
    ZibEnvironmentManager::Instance().LoadEnvironment(enCellTheme::NewYork);
    using S = enCellSubTheme;
    struct Case {
        S area;
        const char* start;
        const char* straight;
    };
    for (const Case& c : {Case{S::Park1, "Env/Start/StartTile2", "Env/Park1/Park_Var1_Straight"},
                          Case{S::Park2, "Env/Start/StartTile", "Env/Park1/Park_Var1_Straight"},
                          Case{S::Default, "Env/Start/StartTile", "Env/City1/City_Var1_Straight"},
                          Case{S::Tutorial, "Env/Start/StartTile", "Env/City1/City_Var1_Straight"}}) {
        // The area is an input through shared state, not an argument, so it has to be set before
        // the lookups. Park2 takes Park1's straight tile but the common start tile; Default and
        // Tutorial both fall to the City1 models.
        TempData::CurrentSubTheme = c.area;
        EXPECT_EQ(ZibEnvironmentHelper::GetStartTile(nullptr), Template(c.start));
        EXPECT_EQ(ZibEnvironmentHelper::GetRandomStraightTile(nullptr, true), Template(c.straight));
    }
    struct Transition {
        S from, to;
        const char* path;  // none: no model
    };
    // Numbered areas share models: Park2 to City2 gives the Park1 to City1 piece, and Park1 to
    // Park2 a Park1 to Park1 piece. Staying in City1, leaving the tutorial and going from City2 to
    // Default have no model, so null is the expected answer.
    for (const Transition& t :
         {Transition{S::Park2, S::City2, "Env/Park1/Park_Var1_to_City1"},
          Transition{S::City1, S::Park1, "Env/City1/City_Var1_to_Park1"},
          Transition{S::Park1, S::Park2, "Env/Park1/Park_Var1_to_Park1"},
          Transition{S::City1, S::City1, nullptr}, Transition{S::Tutorial, S::City1, nullptr},
          Transition{S::City2, S::Default, nullptr}}) {
        TempData::CurrentSubTheme = t.from;
        EXPECT_EQ(ZibEnvironmentHelper::GetTransition(nullptr, t.to), t.path ? Template(t.path) : nullptr)
            << static_cast<int>(t.from) << " -> " << static_cast<int>(t.to);
    }
    // The models were loaded for NewYork; under this other theme value the lookup gives null.
    TempData::CurrentTheme = static_cast<enCellTheme>(1);
    EXPECT_EQ(ZibEnvironmentHelper::GetRandomCrossroadTile(nullptr, false), nullptr);
}

TEST_F(ZibEnvironmentTest, AMissingModelLogsItsPathAndGivesNone) {
    engine::LogCapture log;
    ZibEnvironmentAssetData record(enCellTheme::NewYork, "Env/Nowhere/Missing");
    record.Load();
    EXPECT_EQ(record.ObjectData(), nullptr);
    EXPECT_TRUE(log.Contains("Issue loading GameObject from path: Env/Nowhere/Missing"));
    EXPECT_TRUE(log.Contains("hasn't yet been loaded! [Env/Nowhere/Missing]"));
    // The record lives on this test's stack, so its pointer must leave the shared list before the
    // scope ends, or a later walk over AssetData would follow a dangling pointer. The checks above
    // don't return early on failure, so this line is still reached.
    std::erase(ZibEnvironmentManager::Instance().AssetData, &record);
}

}  // namespace
