// Cats bought by taps in the game process (title -> Characters -> a cat -> buy), from a data
// folder seeded with the balances; the next start on the same folder reads what prefs.db kept,
// shows the bought cat as the selected one and runs it when play is tapped.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/MenuCharacterSelect.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "tests/support/TestSupport.h"

#ifdef GAME_PATH
namespace {

void Open(const std::string& dataDir) {
    app::Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.resourcesDir = test::SourcePath("resources");
    app::Configure(o);
    SaveData::Reset();
    SaveData::Coins();  // a coin rise is written only once the balance has been read
}

// The balances and flags the player starts the process with.
void Seed(const std::string& dataDir, const std::function<void()>& values) {
    Open(dataDir);
    SaveData::SetCompletedTutorial(true);
    values();
    SaveData::SaveCoins();
    SaveData::SaveAll();
    engine::Prefs::Close();
}

// Plays the game process on the folder with the taps; its summary line.
std::string Play(const std::string& dataDir, const std::string& taps, int frames) {
    std::string script = dataDir + "/taps.txt";
    std::ofstream(script) << taps;
    std::string out = dataDir + "/out.txt";
    std::string command = "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(GAME_PATH) +
                          " --headless --frames " + std::to_string(frames) + " --script " + script +
                          " --resources " + test::SourcePath("resources") + " --data-dir " + dataDir + " > " +
                          out + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::string line, summary;
    while (std::getline(in, line))
        if (line.rfind("summary:", 0) == 0) summary = line;
    return summary;
}

// The title's buttons slide in, Characters slides the title away and the cats slide in.
std::string ToCat(int cat) {
    return "40 tap Characters\n100 tap Character" + std::to_string(cat) + "\n";
}

struct Buy {
    const char* what;
    std::function<void()> seed;
    std::string taps;
    const char* summary;  // part of the summary line
    int cat;              // index of the cat bought
    bool bought;
    std::function<bool()> balance;  // the balance left as expected
};

TEST(CharacterSelectFlow, CatsBoughtByTapsAreKeptByTheNextStartWhichRunsTheCurrentCat) {
    const Buy buys[] = {
        {"coins, 10000", [] { SaveData::SetCoins(10000); }, ToCat(2) + "110 tap buyBtn\n", " bank=0 ", 1,
         true, [] { return SaveData::Coins() == 0; }},
        {"coins, 9999", [] { SaveData::SetCoins(9999); }, ToCat(2) + "110 tap buyBtn\n", " bank=9999 ", 1,
         false, [] { return SaveData::Coins() == 9999; }},
        {"tokens, 15", [] { SaveData::SetTokenOne(15); },
         ToCat(6) + "110 tap buyBtn\n120 tap unlockConfirmBtn\n", " menu=MenuCharacterSelect ", 5, true,
         [] { return SaveData::TokenOne() == 0; }},
        {"tokens, 14", [] { SaveData::SetTokenOne(14); },
         ToCat(6) + "110 tap buyBtn\n120 tap unlockConfirmBtn\n", " menu=MenuCharacterSelect ", 5, false,
         [] { return SaveData::TokenOne() == 14; }},
        {"regional gems, 500",
         [] {
             SaveData::SetGems(500);
             engine::Prefs::SetInt("isGermany", 1);
         },
         ToCat(12) + "110 tap buyBtn\n", " gems=0 ", 11, true, [] { return SaveData::Gems() == 0; }},
    };
    for (const Buy& b : buys) {
        SCOPED_TRACE(b.what);
        test::TempDir data;
        Seed(data.path(), b.seed);
        std::string summary = Play(data.path(), b.taps, 150) + " ";
        EXPECT_NE(summary.find(b.summary), std::string::npos) << summary;
        EXPECT_NE(summary.find(" state=MainMenu "), std::string::npos) << summary;

        // The next start on the same folder.
        Open(data.path());
        EXPECT_EQ(MenuCharacterSelect::IsOwned(b.cat), b.bought);
        EXPECT_EQ(SaveData::CurrentCharacter(), b.bought ? b.cat : 0);
        EXPECT_TRUE(b.balance());
        app::RegisterScenes();
        engine::World::LoadSceneImmediate(app::kMainSceneName);
        test::StepFrames(2);
        NMenuManager::Manager->DisplayCharacterSelect();
        test::StepFrames(30);
        MenuCharacterSelect* menu = NMenuManager::Manager->m_MenuCharacterSelect;
        EXPECT_EQ(menu->previewedCat(), SaveData::CurrentCharacter());
        EXPECT_EQ(menu->Ticks[static_cast<size_t>(b.cat)]->activeSelf(), b.bought);
        EXPECT_TRUE(menu->selected->activeInHierarchy());
        auto* play = menu->EquipButton;
        play->Press();
        play->Release(true);
        test::StepFrames(40);
        EXPECT_EQ(TempData::GameState, GameState::Playing);
        EXPECT_EQ(TempData::CharacterUsedOnRun, SaveData::CurrentCharacter());
        GamePlayer* player = GamePlayer::m_GamePlayer.get();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->m_PlayerObject.get(), nullptr);
        std::string model = "Cat" + std::to_string(SaveData::CurrentCharacter() + 1);
        const std::string& name = player->m_PlayerObject->name();
        EXPECT_TRUE(name.rfind(model, 0) == 0 &&
                    (name.size() == model.size() || !std::isdigit(name[model.size()])))
            << name;
        engine::World::SendApplicationQuit();
        engine::World::Reset();
        engine::Prefs::Close();
    }
}

}  // namespace
#endif
