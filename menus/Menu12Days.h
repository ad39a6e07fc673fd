#pragma once
// The twelve-day event: a card of twelve day numbers that takes one stamp on each new calendar
// day the player opens it. The twelfth stamp clears the numbers, raises the cat holder and
// shows an equip button that starts a run. The card pays no reward.
#include <string>
#include <vector>

#include "engine/maths/Maths.h"
#include "menus/IMenu.h"

namespace engine {
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

class Menu12Days : public IMenu {
public:
    static constexpr int kDays = 12;
    // Where the cat holder stands on a full card.
    static const engine::Vector3 CatHolderShown;

    Menu12Days();

    std::vector<engine::UISprite*> ticks;       // the stamps, day 1 first
    std::vector<engine::SceneObject*> numbers;  // the printed day numbers, day 1 first
    engine::SceneObject* mainPanel = nullptr;
    engine::UIButton* closeBtn = nullptr;
    engine::UIButton* buyBtn = nullptr;
    engine::UIButton* equipBtn = nullptr;
    engine::SceneObject* catHolder = nullptr;
    engine::UILabel* daysLeftTxt = nullptr;

    void Start() override;
    void Show() override;
    void OnBackButtonPressed() override;

    void GiveStamp(int pos);
    void BuyClick() {}
    void EquipClick();
    void CloseClick();
    void BackButtonOnClick();
    bool PlayedUnlock() const { return playedUnlock; }
    bool IsAnimating() const { return m_Animating; }

private:
    engine::Routine StampAnimation(engine::UISprite* stamp);
    engine::Routine CompletionAnimation();
    engine::Routine SlideAway();
    bool m_Animating = false;
    bool playedUnlock = false;
    engine::Vector3 origMainPanelPos{0.0f};
};
