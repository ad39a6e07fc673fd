/*
 * Connects the buttons of the two rating prompts to their actions. Five stars opens the store page
 * and records the answer, both in the save data and for the running session; the lower choice only
 * closes the prompt. The support prompt builds a mailto link carrying device details and hands it
 * to the system.
 */
#include "services/RatePrompts.h"

#include "engine/core/Application.h"
#include "engine/net/Url.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIItems.h"
#include "player/SaveData.h"
#include "services/NativeManager.h"
#include "services/StoreLinks.h"

void Rate1::Start() {
    // A button left unassigned is skipped, so the prompt still starts without it.
    if (Stars14Btn) Stars14Btn->onClick.Add([this] { Stars14Click(); }, this);
    if (Stars5Btn) Stars5Btn->onClick.Add([this] { Stars5Click(); }, this);
}

std::string Rate1::StorePageUrl() {
    return StoreLinks::StorePageUrl(engine::Application::identifier()).value_or("");
}

void Rate1::Stars5Click() {
    sceneObject()->SetActive(false);
    StoreLinks::Open(engine::Application::identifier());
    SaveData::SetAskedToRate(1);
    engine::Prefs::Save();
    // No further prompt until the next launch.
    PluginInterface::NativeInstance()->hasRated = true;
}

void Rate1::Stars14Click() {
    sceneObject()->SetActive(false);
}

void Rate2::Start() {
    if (NotNowBtn) NotNowBtn->onClick.Add([this] { CloseClick(); }, this);
    if (EmailUsBtn) EmailUsBtn->onClick.Add([this] { EmailClick(); }, this);
}

void Rate2::CloseClick() {
    sceneObject()->SetActive(false);
}

std::string Rate2::MyEscapeURL(const std::string& url) {
    std::string escaped = engine::UrlEscape(url);
    std::string out;
    // Only the plus signs left by the escaping are replaced: "a b" becomes "a+b", then "a%20b".
    for (char c : escaped) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

std::string Rate2::SupportAddress() {
    return engine::Settings::Get(SupportEmailSetting, "support@catrunner.example");
}

std::string Rate2::SupportMailUrl() {
    using engine::Application;
    std::string subject = MyEscapeURL("What I think of " + Application::productName());
    // Seven line breaks leave the player room to write above the device details. Subject and body
    // are escaped separately, so an ampersand in a product or device name cannot end its field
    // early.
    std::string body = MyEscapeURL("\n\n\n\n\n\n\nmodel:" + Application::deviceModel() + "\nversion:" +
                                   Application::version() + "\nOS: " + Application::operatingSystem());
    return "mailto:" + SupportAddress() + "?subject=" + subject + "&body=" + body;
}

void Rate2::EmailClick() {
    sceneObject()->SetActive(false);
    engine::Application::OpenURL(SupportMailUrl());
}
