#pragma once
// The end-of-run mission screen of the star ranks: the current rank with its star slots and the
// three active missions as tabs. Each completed mission flies its stars into the rank's free
// slots, a full rank swaps in the next rank's panel and a completed tab slides out for a fresh
// one; after the third tab the menu closes itself and opens the run-end menu.
//
// The screen only animates: the stars, rank and rewards are counted by the mission model
// (Mission::UpdateIndividualMission), once per completed mission. The menu manager opens no such
// screen; a flow that wants it pushes it on the stack.
#include <array>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"
#include "menus/IMenu.h"

class Mission;
namespace engine {
class UILabel;
}

class MissionCompleteMenu : public IMenu {
public:
    struct MissionTabObject {
        int pos = 0;  // the mission slot: 0 A, 1 B, 2 C
        engine::SceneObject* ParentObject = nullptr;
        engine::UILabel* Description = nullptr;
        engine::UILabel* Progress = nullptr;
        std::vector<engine::SceneObject*> Stars;
        engine::SceneObject* StarHolder = nullptr;
        engine::SceneObject* Complete = nullptr;
        int starsOnMission = 0;

        void SetMissionText(const Mission& mission);
        void UpdateStars(const Mission& mission);
        void UpdateWithMission(const Mission* mission, MissionCompleteMenu& menu);
    };
    struct RankObject {
        engine::SceneObject* ParentObject = nullptr;
        engine::UILabel* Rank = nullptr;
        std::vector<engine::SceneObject*> Stars;  // the star slots
        engine::SceneObject* StarHolder = nullptr;
        engine::UILabel* Description = nullptr;
        int starsInRank = 0;

        // The slots of the rank at that index, the first `filled` of them filled.
        void UpdateStars(int rankIndex, int filled);
        void SetText(int rankIndex);
    };

    static constexpr float STAR_SPACING = 0.13f;
    static constexpr float xoffscreenOffset = -10.0f;
    static const engine::Vector3 RankPos, Mission1Pos, Mission2Pos, Mission3Pos;
    static const engine::Vector3 SlideInRankPos, SlideInMission1Pos, SlideInMission2Pos, SlideInMission3Pos;

    std::array<MissionTabObject, 3> MissionTabs;
    std::array<MissionTabObject, 3> SlideInMissionsTabs;
    RankObject Rank;
    RankObject SlideInRank;
    const Mission* currentMissionA = nullptr;
    const Mission* currentMissionB = nullptr;
    const Mission* currentMissionC = nullptr;
    int currentMission = 0;
    bool isAnimating = false;
    bool showingSlideRank = false;
    std::array<bool, 3> showingSlideMission{};

    void Show() override;
    void OnBackButtonPressed() override;
    void BackButtonOnClick();
    void UpdateAllMissionTabs();
    void UpdateMissionTab(int tabPos);
    bool IsClosing() const { return closing_; }

private:
    friend struct MissionTabObject;
    void NextTab();
    void ResetMissionTabsForAnimation();
    engine::Routine AnimatedShow();
    engine::Routine AnimatedHide();
    engine::Routine MoveStars(int tabPos);
    engine::Routine SlideInAfter(engine::SceneObject* obj, engine::Vector3 target, float delay);
    void SlideOutRank();
    void SlideOutMission(int pos);
    RankObject& RankInView() { return showingSlideRank ? SlideInRank : Rank; }
    bool closing_ = false;
    int shownRank_ = 0;
    int shownStars_ = 0;
};
