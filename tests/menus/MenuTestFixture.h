#pragma once
// A small game scene with the menu stack and the menus the run uses, and a record
// of every call the menus make into the run, the sounds and the cues.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/MenuDeath.h"
#include "menus/MenuGiftBox.h"
#include "menus/MenuMain2.h"
#include "menus/MenuPause.h"
#include "menus/MenuPlay.h"
#include "menus/MenuResurrection.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "tests/support/TestSupport.h"

class MenuTest : public testing::Test {
protected:
    void SetUp() override {
        RecordHooks();
        main = AddMenu<MenuMain2>("Title");
        play = AddMenu<MenuPlay>("HUD");
        pause = AddMenu<MenuPause>("Pause");
        revive = AddMenu<MenuResurrection>("Revive");
        death = AddMenu<MenuDeath>("RunEnd");
        gift = AddMenu<MenuGiftBox>("GiftBox");
        mega = AddMenu<MenuMegaGiftBox>("MegaGiftBox");
        play->CoinText = AddChild<engine::UILabel>(play, "Coins");
        play->ScoreMultiplierText = AddChild<engine::UILabel>(play, "Multiplier");
        play->PauseButton = AddChild<engine::UIButton>(play, "PauseButton");
        play->NotificationTitle = AddChild<engine::UILabel>(play, "NoticeTitle");
        play->NotificationDescription = AddChild<engine::UILabel>(play, "NoticeText");
        play->WordBlack = AddChild<engine::UILabel>(play, "WordBlack");
        play->WordWhite = AddChild<engine::UILabel>(play, "WordWhite");
        revive->ButtonSaveMe = AddChild<engine::UIButton>(revive, "SaveMe");
        revive->ButtonWatchVid = AddChild<engine::UIButton>(revive, "WatchVid");
        revive->ButtonSaveMeBig = AddChild<engine::UIButton>(revive, "SaveMeBig");
        revive->GemsCostTextFront = AddChild<engine::UILabel>(revive, "Price");
        revive->notEnoughGemsOverlay = engine::SceneObject::Create("NotEnoughGems");
        revive->notEnoughGemsOverlay->SetActive(false);
        auto* managerObject = engine::SceneObject::Create("MenuManager");
        whiteBack = engine::SceneObject::Create("WhiteBack", managerObject->transform());
        whiteBack->AddComponent<engine::UISprite>();
        manager = managerObject->AddComponent<NMenuManager>();
        manager->ResurrectionWhiteBack = whiteBack;
        test::StepFrames(1);  // start: the title menu
        calls.clear();
    }

    template <class T>
    T* AddMenu(const char* name) {
        auto* obj = engine::SceneObject::Create(name);
        auto* panel = engine::SceneObject::Create(std::string(name) + "Panel", obj->transform());
        panel->AddComponent<engine::UIPanel>();
        T* menu = obj->template AddComponent<T>();
        menu->Panel = panel;
        return menu;
    }
    template <class T>
    T* AddChild(IMenu* menu, const char* name) {
        auto* obj = engine::SceneObject::Create(name, menu->Panel->transform());
        return obj->template AddComponent<T>();
    }

    void RecordHooks() {
        auto rec = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        RunHooks::StartNewGame = rec("StartNewGame");
        RunHooks::EndGame = rec("EndGame");
        RunHooks::RunAgain = rec("RunAgain");
        RunHooks::PauseObstacleAudio = [this](bool p) {
            calls.push_back(p ? "PauseObstacleAudio(true)" : "PauseObstacleAudio(false)");
        };
        RunHooks::KillPlayer = [this](bool forced) {
            calls.push_back(forced ? "KillPlayer(forced)" : "KillPlayer");
        };
        RunHooks::OnMenuResurrect = rec("OnMenuResurrect");
        RunHooks::SendToDeathMenu = rec("SendToDeathMenu");
        RunHooks::PauseAllSounds = rec("PauseAll");
        RunHooks::ResumeAllSounds = rec("ResumeAll");
        RunHooks::Cue = [this](MenuCue cue) { calls.push_back(std::string("cue:") + MenuCueName(cue)); };
        RunHooks::IsPlayerDead = [this] { return playerDead; };
    }

    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The calls recorded since the last Take, which forgets them.
    std::vector<std::string> Take() {
        auto out = calls;
        calls.clear();
        return out;
    }
    std::vector<std::string> Without(std::vector<std::string> list, const std::string& prefix) {
        std::erase_if(list, [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        return list;
    }

    // Coins are read once before a write, as the game always does: a rise written
    // before the first read would be replaced by the stored value.
    static void SetCoins(int coins) {
        SaveData::Coins();
        SaveData::SetCoins(coins);
    }

    bool Showing(IMenu* menu) const { return menu->IsPanelShowing(); }
    void PressKey(engine::KeyCode key);

    NMenuManager* manager = nullptr;
    MenuMain2* main = nullptr;
    MenuPlay* play = nullptr;
    MenuPause* pause = nullptr;
    MenuResurrection* revive = nullptr;
    MenuDeath* death = nullptr;
    MenuGiftBox* gift = nullptr;
    MenuMegaGiftBox* mega = nullptr;
    engine::SceneObject* whiteBack = nullptr;
    std::vector<std::string> calls;
    bool playerDead = false;
};
