#pragma once
// The three active missions (slots A, B and C) as rows with skip buttons, under the
// multiplier the rank gives and the count of completed missions of the set. Shown by the
// pause menu and the rewards screen.
#include <array>

#include "engine/core/Behaviour.h"
#include "menus/MissionTabObject.h"

class Mission;
namespace engine {
class UILabel;
}

class MissionPanel : public engine::Behaviour {
public:
    engine::UILabel* CurrentMultiplier = nullptr;
    engine::UILabel* ProgressToNext = nullptr;
    engine::UILabel* MissionSetText = nullptr;
    std::array<MissionTabObject, 3> MissionTabs;

    // Wires the skip buttons; call once the rows are filled in (the layout does).
    void WireButtons();
    void Show();
    void UpdateAllMissionTabs();
    void UpdateMissionTabA();
    void UpdateMissionTabB();
    void UpdateMissionTabC();
    void SetMultiplierText(int currentRank = 0);
    void FinishMissionAOnClick();
    void FinishMissionBOnClick();
    void FinishMissionCOnClick();
    void SkipMission(Mission& missionToSkip);
    engine::Routine UpdateProgressBar(int stars, int missionCurrentStars, int currentRank);
    engine::Routine ScaleUpDown(engine::SceneObject* obj, engine::Vector3 target, float time);

private:
    void UpdateTab(int row, int slot);
    void FinishSlot(int row, int slot);
    bool wired_ = false;
};
