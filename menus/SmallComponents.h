#pragma once
// Small scene components: the UI root's fixed height, the base of objects that
// hear button presses by name, and the purchase panel's button holder.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class UIButton;
}

// Lays the UI out for a screen 1133 units tall, whatever the device.
class ResolutionManager : public engine::Behaviour {
public:
    static constexpr int kManualHeight = 1133;

protected:
    void Awake() override;
};

// Hears the name of the button pressed and released.
class QVButtonHandler : public engine::Behaviour {
public:
    virtual void MouseUp(const std::string& buttonName) = 0;
    virtual void MouseDown(const std::string& buttonName) {}
};

class PurchasePanel : public engine::Behaviour {
public:
    engine::Ref<engine::UIButton> buyBtn;
};
