#pragma once
// The run-end menu: counts up the run, lets the player claim the run's coins (as they are, or
// multiplied by a video), decides once per run whether an interstitial, a full-screen house
// advert or the rating prompt comes up, and leads on to play again, the shop, the title or the
// store page. The run's coins are not in the balance until they are claimed here.
#include <functional>
#include <string>

#include "engine/maths/Maths.h"
#include "menus/IMenu.h"

namespace engine {
class UIButton;
class UICollider;
class UILabel;
class UIParticles;
class UISprite;
}  // namespace engine
class QVAdRenderer;

// The multiplier offered after a row of runs collected without the video.
struct CoinMultiplier {
    const char* label;
    int value;
};
CoinMultiplier CoinMultiplierFor(int runsNotMultiplied);

class MenuDeath : public IMenu {
public:
    static constexpr const char* kRemarks[6] = {"That was fun!", "Again!",    "I'm so fast!",
                                                "So awesome!",   "Loved It!", "That hurt!"};

    // Panels.
    engine::SceneObject* MainPanelParent = nullptr;
    engine::SceneObject* ButtonPanel = nullptr;
    // Texts.
    engine::UILabel* ScoreValue = nullptr;
    engine::UILabel* DistanceValue = nullptr;
    engine::UILabel* CoinsValue = nullptr;
    engine::UILabel* TotalCoins = nullptr;
    engine::UILabel* TotalGems = nullptr;
    engine::UILabel* DeathText = nullptr;
    engine::UILabel* coinsCollected = nullptr;
    engine::UILabel* coinsCollectedMultiplier = nullptr;
    engine::UILabel* coinMultiplyValue = nullptr;
    // Buttons.
    engine::UIButton* PlayButton = nullptr;
    engine::UIButton* HomeButton = nullptr;
    engine::UIButton* ShopButton = nullptr;
    engine::UIButton* CharactersButton = nullptr;
    engine::UIButton* CharactersButton2 = nullptr;
    engine::UIButton* freeCoinsButton = nullptr;
    engine::UIButton* collectCoinsBtn = nullptr;
    engine::UIButton* multiplyCoinsBtn = nullptr;
    engine::UIButton* fullScreenAdCloseButton = nullptr;
    engine::UISprite* portrait = nullptr;
    engine::UIParticles* coinsParticleEffect = nullptr;
    engine::SceneObject* screenBlock = nullptr;
    // The rating prompt and its feedback panel; none until the rating prompt is in the game.
    engine::SceneObject* Rate1 = nullptr;
    engine::SceneObject* rate2 = nullptr;
    engine::SceneObject* videoWatchedObject = nullptr;
    // House adverts.
    engine::SceneObject* fullScreenHouseAd = nullptr;
    QVAdRenderer* fullScreenHouseAdRenderer = nullptr;
    engine::SceneObject* houseAdOnline[4] = {};
    engine::SceneObject* houseAdOffline[4] = {};
    engine::SceneObject* videoHouseAd = nullptr;
    QVAdRenderer* videoHouseAdRenderer = nullptr;
    engine::UILabel* videoHouseAdText = nullptr;
    engine::UICollider* videoHouseAdCollider = nullptr;
    engine::SceneObject* offlineVideoHouseAd = nullptr;
    int Main_Panel_Y_Offset = 30;
    int Button_Panel_Y_Offset = -30;

    bool m_Animating = false;
    int GameCount = 0;
    int runsNotMultiplied = 0;
    // The coin choice is closed on this show.
    bool coinsClaimed = false;
    bool videoShowing = false;
    // A multiply video was started and its result has not arrived.
    bool multiplyInFlight = false;
    // The multiplier of the offer on screen.
    int multiplierValue = 2;
    // Interstitials asked for since the scene loaded.
    int interstitialRequests = 0;

    void Start() override;
    void Update() override;
    void Show() override;
    void Hide() override;
    void GemClick() override;
    void CoinClick() override;
    void OnBackButtonPressed() override;

    void CollectCoins();
    void MultiplyCoins();
    void CloseAd();
    void CloseInterstitial(bool shown);
    void PlayButtonOnClick();
    void CharactersButton_OnClick();
    void ShopButtonOnClick();
    void HomeButtonOnClick();

private:
    void OpenStore();
    void CloseCoinChoice();
    void OnVideoResult(bool played);
    void ShowFinalTally();
    void VideoAdvertCheck();
    engine::Routine AnimatedShow();
    engine::Routine TallyScores();
    engine::Routine AnimatedHide(std::function<void()> finishAction);
    engine::Routine DisableScreenBlock(float delay);
    engine::RoutineHandle blockLift_;
    // What the run-end shows of its run, kept from the run's first show until the next run.
    struct RunFigures {
        long long score = 0;
        long long distance = 0;
        long long coins = 0;
    };
    RunFigures runFigures_;
    std::string remark_;
    engine::Vector3 origMainPanelPos{0.0f};
    engine::Vector3 origButtonPanelPos{0.0f};
};
