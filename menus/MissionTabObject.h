#pragma once
// One row of the mission panel: a mission's description, progress text and bar, stars, the
// complete tick and the skip button with its price.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/maths/Maths.h"

class Mission;
namespace engine {
class Behaviour;
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

class MissionTabObject {
public:
    static constexpr engine::Vector3 kNotRecorded{0.0f, 1000.0f, 0.0f};

    engine::SceneObject* ParentObject = nullptr;
    engine::UISprite* progressBar = nullptr;
    engine::UILabel* costTxt = nullptr;
    engine::UILabel* Description = nullptr;
    engine::UILabel* Skip = nullptr;
    engine::UILabel* Progress = nullptr;
    std::vector<engine::SceneObject*> Stars;
    engine::UIButton* SkipMissionButton = nullptr;
    bool IsAnimating = false;
    engine::SceneObject* barHolder = nullptr;
    engine::SceneObject* completeTick = nullptr;

    // Fills the row; with resetPos the row goes back to its resting place.
    void UpdateWithMission(const Mission& mission, bool resetPos);
    void ResetToStartPos();
    // The pulse of the shown star, then the row swaps to nextMission. The routines run on the
    // run controller (or, without one, on host), so they go on while the menu is hidden.
    void AnimateComplete(const Mission& nextMission, engine::Behaviour* host = nullptr);
    engine::Routine ScaleUpDown(engine::SceneObject* obj, engine::Vector3 target, float time);
    engine::Routine ScrollOffThenOnScreen(engine::SceneObject* obj, engine::Vector3 right,
                                          engine::Vector3 left, float time);

    const Mission* CurrentMission() const { return currentMission; }
    engine::Vector3 StartPos() const { return startPos; }

    // "N0": a whole number, rounded, with group separators.
    static std::string WholeNumber(float value);

private:
    engine::Behaviour* Host() const;
    const Mission* currentMission = nullptr;
    const Mission* nextMission = nullptr;
    engine::Vector3 startPos = kNotRecorded;
    int activeStars = -1;
    engine::Behaviour* host_ = nullptr;
};
