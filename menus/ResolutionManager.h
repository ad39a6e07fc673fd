#pragma once
// Lays the layout UI out for a screen 1133 units tall, whatever the device: at creation it takes
// the UI root on its own object, switches that object on and fixes the root's height.
#include "engine/core/Behaviour.h"

class ResolutionManager : public engine::Behaviour {
public:
    static constexpr int kManualHeight = 1133;

protected:
    void Awake() override;
};
