/*
 * Schedules four local reminders, counted from the moment of the call, by handing ids, times and
 * texts to the native-services object. SetUpNotifications is the entry point, and the two setters
 * turn hours into a point in time.
 */
#include "services/ShowNotification.h"

#include <chrono>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "services/NativeManager.h"

namespace {
std::chrono::system_clock::time_point HoursFromNow(double hours) {
    // Counting in double hours allows fractions: 0.5 becomes 1800 seconds before the cast to the
    // clock's own ticks.
    return engine::Time::Now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                     std::chrono::duration<double, std::ratio<3600>>(hours));
}
}  // namespace

void ShowNotification::SetUpNotifications() {
    // The flag belongs to this object and is not stored, so it stops repeats only during the
    // object's lifetime.
    if (notifsSet) return;
    notifsSet = true;
    // The first three texts are tied to ids 1 to 3; only the repeating reminder picks its text at
    // random.
    SetTimedNotification(1, 24.0, notifTitle, notifs[0]);
    SetTimedNotification(2, 72.0, notifTitle, notifs[1]);
    SetTimedNotification(3, 168.0, notifTitle, notifs[2]);
    SetRepeatingNotification(
        4, 240.0, 259200, notifTitle,
        notifs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(notifs.size())))]);
}

void ShowNotification::SetTimedNotification(int id, double hoursDelay, const std::string& title,
                                            const std::string& content) {
    PluginInterface::NativeInstance()->SetNotification(id, HoursFromNow(hoursDelay), title, content);
}

void ShowNotification::SetRepeatingNotification(int id, double hoursDelay, int repeat,
                                                const std::string& title, const std::string& content) {
    PluginInterface::NativeInstance()->SetNotificationRepeating(id, HoursFromNow(hoursDelay), repeat, title,
                                                                content);
}
