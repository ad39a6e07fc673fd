#pragma once
// What the menus read of the advertising consent form. The form sets these when it is part of
// the scene; while they are unset there is no form, which reads as a region lookup that has not
// finished (the consent button stays hidden, more games stays closed).
#include <functional>

struct ConsentQuery {
    static inline std::function<bool()> DownloadedEEALocation;  // the region lookup has answered
    static inline std::function<bool()> IsInEEAOrUnknown;       // ... that the device needs consent
    static inline std::function<bool()> HasPickedConsent;       // the player answered the form

    static bool LookupFinished() { return DownloadedEEALocation && DownloadedEEALocation(); }
    static bool InEEAOrUnknown() { return IsInEEAOrUnknown && IsInEEAOrUnknown(); }
    static bool PickedConsent() { return HasPickedConsent && HasPickedConsent(); }
    static void Reset() {
        DownloadedEEALocation = nullptr;
        IsInEEAOrUnknown = nullptr;
        HasPickedConsent = nullptr;
    }
};
