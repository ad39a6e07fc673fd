/*
 * Gives the menu tests a common start: SetUp installs recording hooks, builds the menus, steps one
 * frame and then empties the record. From there a test drives the manager or a menu directly,
 * steps frames to let animations and timers run, and reads the strings in calls through Count,
 * Take and Without. The hooks hold the fixture's address and append in call order, so the record
 * shows sequence as well as number. A fixture that derives from this one must run this SetUp
 * before it touches manager or the menu pointers, which are null until then.
 */
#pragma once
// A small game scene with the menu stack and the menus the run uses, and a record
// of every call the menus make into the run, the sounds and the cues.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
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
#include "menus/MenuScene.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "tests/support/TestSupport.h"

class MenuTest : public testing::Test {
protected:
    void SetUp() override {
        // The hooks go in before anything is built, so a menu that calls out while it wakes or
        // starts lands in the record.
        RecordHooks();
        manager = menus::BuildMenuObjects();
        main = manager->m_MenuMain2;
        play = manager->m_MenuPlay;
        pause = manager->m_MenuPause;
        revive = manager->m_MenuResurrection;
        death = manager->m_MenuDeath;
        gift = manager->m_MenuGiftBox;
        mega = manager->m_MenuMegaGiftBox;
        whiteBack = manager->ResurrectionWhiteBack;
        ASSERT_TRUE(main && play && pause && revive && death && gift && mega && whiteBack);
        test::StepFrames(1);  // start: the title menu
        calls.clear();
    }

    template <class T>
    T* AddMenu(const char* name) {
        auto* obj = engine::SceneObject::Create(name);
        // The panel is a child of the object that holds the menu, so hiding the panel leaves the
        // menu's own object active.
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
        auto rec = [this](std::string name) {
            // Each hook keeps its own copy of the name, because rec's argument is gone by the time
            // the hook is called.
            return [this, name = std::move(name)] { calls.push_back(name); };
        };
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
        // Reads the flag at the time of the call, so a test can change playerDead midway.
        RunHooks::IsPlayerDead = [this] { return playerDead; };
    }

    // Matches whole strings: KillPlayer does not count KillPlayer(forced).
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
        // rfind from position 0 can match only at the start, so the prefix cue:ResumeMusic removes
        // that cue and keeps cue:MenuForward. The list is a copy, and calls stays as it was.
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
