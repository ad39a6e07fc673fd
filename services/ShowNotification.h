#pragma once
// The older reminder component. Nothing runs its routine; its callbacks do nothing.
#include <array>
#include <string>

#include "engine/core/Behaviour.h"

class ShowNotification : public engine::Behaviour {
public:
    std::array<std::string, 4> notifs = {
        "All of your cats are ready to run, come back now!",
        "Lets collect some coins with your cats today!",
        "Come and run with your cats now to collect your daily reward.",
        "Meow, your cats are missing you, come back and run!",
    };
    std::string notifTitle = "Mirrowen 2";
    bool notifsSet = false;

    // Once: reminders 1, 2 and 3 after 24, 72 and 168 hours, and reminder 4 first after 240
    // hours, repeating, with a random one of the texts; through the native-services object.
    void SetUpNotifications();
    void SetTimedNotification(int id, double hoursDelay, const std::string& title,
                              const std::string& content);
    void SetRepeatingNotification(int id, double hoursDelay, int repeat, const std::string& title,
                                  const std::string& content);

protected:
    void Start() override {}
    void OnApplicationPause(bool) override {}
    void OnApplicationQuit() override {}
};
