#pragma once
// A HUD bar showing the remaining time of one power-up effect, in segments.
#include <vector>

#include "engine/core/Behaviour.h"

class PowerBar : public engine::Behaviour {
public:
    enum class PowerType { Magnet = 0, Shield = 1, DoubleJump = 2, X2 = 3 };

    std::vector<engine::SceneObject*> bars;
    engine::SceneObject* Magnet = nullptr;
    engine::SceneObject* Shield = nullptr;
    engine::SceneObject* DoubleJump = nullptr;
    engine::SceneObject* X2 = nullptr;

    // Shows the icon of type and the segments below value (0 to 1); hides the bar at 0.
    void SetValues(PowerType type, float value);
};
