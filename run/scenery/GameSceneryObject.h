#pragma once
// A tile decoration that slides across its cell with the runner's progress,
// spins about its own x axis, or both.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

class stCell;

class GameSceneryObject : public engine::Cloneable<GameSceneryObject, engine::Behaviour> {
public:
    // The cell that drives the slide; the runner's cell whenever the runner is on
    // the tile model the decoration sits on.
    std::weak_ptr<stCell> CurrentCell;
    bool IsMoving = false;
    bool IsOnCrossroad = false;  // a crossroad tile turns the slide by 90 degrees
    float OffsetMultiplier = 1.0f;
    engine::Vector3 PositionOffset{0.0f};
    float Rotation = 0.0f;  // degrees per second about the own x axis
    std::string AnimationToPlayOnActivate;
    std::string AnimationToPlayOnStart;

    void Start() override;
    void Update() override;

    // Places the decoration for a progress time (0 to 1) along its cell.
    void UpdatePositionForTime(float time);

private:
    void PlayClip(const std::string& name);
    bool OnRunnerModel(const stCell& runnerCell) const;

    engine::Vector3 m_Position{0.0f};
    engine::Transform* m_Transform = nullptr;
};
