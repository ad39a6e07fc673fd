#pragma once
// Small scene components: the base of objects that hear button presses by name,
// and the purchase panel's button holder.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class UIButton;
}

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
