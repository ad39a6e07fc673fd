#pragma once
// The gift-box menus: tap the closed box, it opens, the reward is rolled and paid at once and
// its model grows out of the box, then continue. At the end of a run each entry of the stack
// is one box; continuing pops it and uncovers the next one, then the run-end menu.
#include <array>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/maths/Maths.h"
#include "menus/GiftBoxRewards.h"
#include "menus/IMenu.h"

namespace engine {
class Animation;
class UIButton;
}  // namespace engine

// What the two box menus share: the slide in from the right on every show, the slide out
// to the left before the back key pops the menu, continue, the templates of the reward
// models and the box's one opening.
class GiftBoxMenuBase : public IMenu {
public:
    static constexpr const char* kBaseStack = "Base Stack";

    engine::SceneObject* mainPanel = nullptr;
    engine::SceneObject* tapText = nullptr;
    engine::SceneObject* youWon = nullptr;
    engine::UIButton* tapBtn = nullptr;
    engine::UIButton* continueBtn = nullptr;
    engine::Animation* boxAnimation = nullptr;
    engine::SceneObject* BoxHolder = nullptr;
    engine::SceneObject* TokenOnePrefab = nullptr;
    engine::SceneObject* TokenTwoPrefab = nullptr;
    engine::SceneObject* TokenThreePrefab = nullptr;
    engine::SceneObject* SmallCoinPrefab = nullptr;
    engine::SceneObject* BigCoinPrefab = nullptr;
    engine::SceneObject* GemPrefab = nullptr;
    engine::SceneObject* ShieldPrefab = nullptr;
    engine::SceneObject* HeadStartPrefab = nullptr;
    bool m_Animating = false;
    // Set by the first tap, cleared by Show: a box pays once.
    bool opened = false;

    void Start() override;
    void Show() override;
    void OnBackButtonPressed() override;
    void BackButtonOnClick();
    void ContinueClick();
    virtual void TapClick() = 0;

    // The template of a reward's model (none for the jackpot).
    engine::SceneObject* Template(GiftReward reward) const;

protected:
    // A reward's model under BoxHolder at a place, growing from nothing after 0.5 s over 1 s.
    engine::SceneObject* MakeModel(GiftReward reward, engine::Vector3 place);
    // The shared start of an opening: false when the box is already open.
    bool BeginOpening();
    // Sets the animation's "Base Stack" to its first frame and plays it; StopAnim stops it next frame.
    void RewindAndPlay(engine::Animation* animation);
    engine::Routine StopAnim(engine::Animation* a, engine::Animation* b);
    engine::Routine AnimatedShow();
    engine::Routine AnimatedHide(std::function<void()> finishAction);
    engine::Vector3 origMainPanelPos{0.0f};
    // The regional flag and the groups, refreshed at each opening.
    TokenGroups Groups() const;
};

class MenuGiftBox : public GiftBoxMenuBase {
public:
    engine::Animation* jackpotAnimation = nullptr;
    engine::Ref<engine::SceneObject> reward;
    GiftReward lastReward = GiftReward::SmallCoins;

    // A seller's side of a box (the shop, character select): takes SaveData.GiftBoxCost coins and
    // records the box in SaveData.UnopenedBoxes, both on disk at once, before the seller slides
    // away; the box is the player's from then on, opened at once or at the next run end. False,
    // taking nothing, when the coins fall short.
    static bool BuyBox();
    // Opens the box just bought over its seller. Only that box comes off the saved count when it
    // pays: a box of the run end was taken off when the run ended.
    static void OpenBoughtBox();

    void Show() override;
    void Hide() override;
    void TapClick() override;

private:
    bool m_ShowsBoughtBox = false;  // the box on screen is one counted in SaveData.UnopenedBoxes

    engine::Routine ShowContinue();
    engine::Routine ShowYouWon();
};

class MenuMegaGiftBox : public GiftBoxMenuBase {
public:
    engine::SceneObject* starburst = nullptr;
    engine::Ref<engine::SceneObject> reward1, reward2, reward3;
    std::array<GiftReward, 3> lastRewards{};

    void Show() override;
    void TapClick() override;
    // Rolls, pays and shows one reward at a place; the slot receives the model.
    void AddReward(engine::Vector3 location, engine::Ref<engine::SceneObject>& slot,
                   const TokenGroups& groups, int index);

private:
    engine::Routine ShowYouWon();
};
