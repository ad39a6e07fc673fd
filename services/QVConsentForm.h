#pragma once
// The advertising consent form: looks up whether the device is in the European economic
// area, asks the player once whether adverts may be personalised, stores the answer and
// passes it to the video-ads service. Shown beside the menu stack, never pushed on it.
#include <string>

#include "menus/IMenu.h"

namespace engine {
class UIButton;
}

class QVConsentForm : public IMenu {
public:
    static constexpr const char* LookupPath = "/getconfig/pubvendors";
    // The display-ads provider's ad-service host ("name", "name:port", "[v6 address]:port");
    // nothing else (no scheme, user part or path). Reached over https.
    static constexpr const char* LookupHostSetting = "consent.lookup_host";
    // true: a loopback lookup host (a local advert host) is reached over plain http; every
    // other host stays on https with the certificate checked.
    static constexpr const char* LookupAllowHttpSetting = "consent.allow_http";
    // Seconds a lookup may take before it is abandoned (default 10).
    static constexpr const char* LookupTimeoutSetting = "consent.lookup_timeout";
    // Replies larger than this are refused unread.
    static constexpr size_t kMaxReplyBytes = 64 * 1024;

    engine::UIButton* YesButton = nullptr;
    engine::UIButton* NoButton = nullptr;
    engine::UIButton* YesPrefButton = nullptr;
    engine::UIButton* ManagePrefsButton = nullptr;
    engine::SceneObject* Screen1 = nullptr;
    engine::SceneObject* Screen2 = nullptr;
    engine::SceneObject* coinsGemsPanel = nullptr;

    // The lookup's answer; false until a lookup succeeds.
    static bool isInEEAOrUnknown;
    // A lookup has succeeded; no further lookups run in this process.
    static bool downloadedEEALocation;
    // Set and cleared by the menu stack as it shows and hides the form.
    static bool shown;

    // The three stored keys, read and written straight through the preferences store.
    static bool hasPickedConsent();
    static void hasPickedConsent(bool value);
    static bool personalisedAdsAllowed();
    static void personalisedAdsAllowed(bool value);
    static bool isGermany();
    static void isGermany(bool value);

    void Show() override;
    void Hide() override;

    void SetPersonalisedAdsStatus(bool areAllowed);
    // Asks the menu stack for the form while the player has not answered and the
    // lookup said the device is in the area or could not tell.
    void ShowConsentForm();

    void YesOnClick();
    void NoOnClick();
    void ManagePrefsOnClick();

    // The lookup's address from the host settings; empty without a usable host (problem, when
    // given, then says why; it never repeats the setting's value).
    static std::string LookupUrl(std::string* problem = nullptr);
    // Takes one lookup reply's text, as a finished lookup does: the answer, its log lines, the
    // Germany flag and the end of the lookups. False (nothing changed) for a reply that is not
    // a JSON object.
    static bool TakeLookupReply(const std::string& text);
    // A lookup request is out (there is never more than one).
    bool lookupInFlight() const { return lookupInFlight_; }

    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine LookupLoop();
    engine::Routine Lookup();
    void Answer(bool allowed);

    bool coinGemActive = false;
    bool lookupInFlight_ = false;
};
