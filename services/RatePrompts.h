#pragma once
// The rating prompts: Rate1 asks for stars and sends five-star players to the store's
// page of the game; Rate2 offers to write to support. Each closes by switching its own
// object off.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class UIButton;
}

class Rate1 : public engine::Behaviour {
public:
    engine::SceneObject* rate2 = nullptr;  // the second prompt; no answer opens it
    engine::UIButton* Stars5Btn = nullptr;
    engine::UIButton* Stars14Btn = nullptr;

    void Stars5Click();
    void Stars14Click();
    // "https://<store host>/store/apps/details?id=<package id>" (StoreLinks); "" when the
    // package id or the store host is unusable.
    static std::string StorePageUrl();

protected:
    void Start() override;
};

class Rate2 : public engine::Behaviour {
public:
    // The one support address of the game (the options' feedback mail uses it too).
    static constexpr const char* SupportEmailSetting = "support.email";
    static std::string SupportAddress();

    engine::UIButton* EmailUsBtn = nullptr;
    engine::UIButton* NotNowBtn = nullptr;

    void CloseClick();
    void EmailClick();
    // The support mail with its subject and body, as handed to the mail application.
    static std::string SupportMailUrl();
    // URL escaping with spaces as "%20", the form mail applications read.
    static std::string MyEscapeURL(const std::string& url);

protected:
    void Start() override;
};
