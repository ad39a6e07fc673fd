#pragma once
// The game scene "main" as the game builds it, with the store stand-in selling the
// product table at distinct prices, stepped frame by frame and tapped by object name.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "app/MainScene.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Store.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/level/KDSegmentManager.h"
#include "services/IAPPurchaser.h"
#include "tests/support/TestSupport.h"

class StoreScene : public testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Application::resourcesPath();
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        engine::Settings::Set("net.offline", "true");
        engine::Settings::Set("audio.backend", "silent");
        engine::Settings::Set("services.focus_on_overlay", "false");
        SetCatalogue();
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
        LoadMain();
    }
    void TearDown() override {
        KDSegmentManager::EditorReset();
        KDSegmentManager::ResetData();
        engine::Application::setResourcesPath(previous_);
    }

    static void SetCatalogue() {
        std::vector<engine::StoreStandIn::CatalogueEntry> entries;
        const char* ids[] = {"drovelcoins1", "drovelcoins2", "drovelcoins3",      "drovelcoins4",
                             "drovelcoins5", "drovelcoins6", "drovelgems1",       "drovelgems2",
                             "drovelgems3",  "drovelgems4",  "drovelresourcepack"};
        for (int i = 0; i < 11; ++i)
            entries.push_back({ids[i], "EUR " + std::to_string(i + 1) + ".49", true});
        engine::Store::StandIn().SetCatalogue(entries);
    }
    void LoadMain() {
        engine::World::LoadSceneImmediate(app::kMainSceneName);
        Step(3);  // the store page's start registers the products; the stand-in answers a frame later
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            realtime_ += 1.0 / 60.0;
            engine::Time::SetRealtime(realtime_);
            engine::World::Step(1.0f / 60.0f);
        }
    }
    // A finger on the UI item of the object of that name (or path ending).
    void Tap(const std::string& name) {
        engine::SceneObject* obj = Find(name);
        ASSERT_NE(obj, nullptr) << name;
        auto* item = obj->GetComponent<engine::UIItem>();
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isTouchable()) << name;
        item->Press();
        item->Release(true);
        Step(1);
    }
    static engine::SceneObject* Find(const std::string& name) {
        auto slash = name.find('/');
        if (slash == std::string::npos) return engine::World::Find(name);
        engine::SceneObject* parent = engine::World::Find(name.substr(0, slash));
        engine::Transform* child = parent ? parent->transform()->Find(name.substr(slash + 1)) : nullptr;
        return child ? child->sceneObject() : nullptr;
    }
    static std::string Text(const std::string& name) {
        engine::SceneObject* obj = Find(name);
        auto* label = obj ? obj->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "<no label " + name + ">";
    }
    static bool Shown(const std::string& name) {
        engine::SceneObject* obj = Find(name);
        return obj && obj->activeInHierarchy();
    }
    // The balance loaded first: a set before the first read would be replaced by the stored one.
    static void SetCoins(int coins) {
        SaveData::Coins();
        SaveData::SetCoins(coins);
        SaveData::SaveCoins();
    }
    static NMenuManager& Menus() { return *NMenuManager::Manager; }
    static std::string TopName() {
        IMenu* top = Menus().Top();
        return top ? top->sceneObject()->name() : "none";
    }
    // The events of that name, as "parameter=value".
    static std::vector<std::string> Events(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& e : engine::Analytics::StandIn().events())
            if (e.name == name) out.push_back(e.parameter + "=" + e.value);
        return out;
    }

private:
    std::string previous_;
    double realtime_ = 0.0;
};
