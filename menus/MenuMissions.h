#pragma once
// The rewards screen: a missions tab with the mission panel and a daily task tab with the
// daily-word panel. Back returns to the title; the top bar's plus buttons open the store page.
#include <functional>

#include "engine/maths/Maths.h"
#include "menus/IMenu.h"

class DailyTaskPanel;
class MissionPanel;
namespace engine {
class UIButton;
class UISprite;
}  // namespace engine

class MenuMissions : public IMenu {
public:
    MenuMissions();

    engine::UIButton* Back = nullptr;
    engine::UIButton* Missions = nullptr;
    engine::UIButton* DailyTask = nullptr;
    engine::UISprite* MissionBtn = nullptr;
    engine::UISprite* DailyTaskBtn = nullptr;
    engine::SceneObject* MissionTab = nullptr;
    engine::SceneObject* DailyTaskTab = nullptr;
    engine::SceneObject* mainPanel = nullptr;
    engine::SceneObject* bottomPanel = nullptr;
    MissionPanel* missionPanel = nullptr;
    DailyTaskPanel* dailyTaskPanel = nullptr;

    void Start() override;
    void Show() override;
    void GemClick() override;
    void CoinClick() override;
    void OnBackButtonPressed() override;

    void MissionClick();
    void DailyTaskClick();
    void BackButtonOnClick();
    bool IsAnimating() const { return m_Animating; }

private:
    engine::Routine SlideAway(std::function<void()> completion);
    engine::Routine PressAtEndOfFrame(engine::UISprite* sprite);
    void OpenStore();
    bool m_Animating = false;
    engine::Vector3 origMainPanelPos{0.0f};
    engine::Vector3 origBottomPanelPos{0.0f};
};
