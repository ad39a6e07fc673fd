/*
 * Finds out from a web lookup whether advert consent must be asked for, and keeps the player's
 * answer. Awake starts LookupLoop, which runs one Lookup at a time until TakeLookupReply accepts a
 * reply and sets downloadedEEALocation. From then on Update asks for the form outside a run, until
 * an answer is stored. Both answers go through Answer, which writes the preferences before it
 * tells the advert services. The lookup result is static and lasts for the process, while the
 * answer itself lives in the preferences.
 */
#include "services/QVConsentForm.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/VideoAds.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIItems.h"
#include "menus/NMenuManager.h"
#include "run/TempData.h"
#include "services/AdConsent.h"
#include "services/QVHouseAdManager.h"

bool QVConsentForm::isInEEAOrUnknown = false;
bool QVConsentForm::downloadedEEALocation = false;
bool QVConsentForm::shown = false;

namespace {
const char* kPickedKey = "hasPickedConsent";
const char* kAllowedKey = "personalisedAdsAllowed";
const char* kGermanyKey = "isGermany";

// A key that was not yet written reads as 0, so an unanswered form and a refusal both give false
// for personalised adverts; hasPickedConsent tells them apart.
bool ReadFlag(const char* key) {
    return engine::Prefs::GetInt(key, 0) > 0;
}
void WriteFlag(const char* key, bool value) {
    engine::Prefs::SetInt(key, value ? 1 : 0);
}

double LookupTimeout() {
    std::string text = engine::Settings::Get(QVConsentForm::LookupTimeoutSetting);
    double seconds = 0.0;
    if (!text.empty()) {
        // Zero, a negative number or text that does not parse ends in the warning and the default
        // of 10; an empty setting gives 10 without a warning.
        if (engine::ParseWhole(text, seconds) && seconds > 0.0) return seconds;
        engine::Log::Warning("QVConsentForm: " + std::string(QVConsentForm::LookupTimeoutSetting) +
                             " is not a positive number of seconds; using 10");
    }
    return 10.0;
}

// Why a lookup host setting cannot be used; empty for a host name or address with an optional
// port (name is then the host part). The value itself is never repeated: a user part may hold
// a password.
std::string HostProblem(const std::string& host, std::string& name) {
    if (host.find('@') != std::string::npos) return "it holds a user part (before \"@\")";
    if (host.find("://") != std::string::npos)
        return "it must be a host name with an optional port, not an address";
    std::string port;
    // front() needs a non-empty host, which LookupUrl has checked. For "[::1]:8080" the bracket
    // closes at index 4, so name becomes "[::1]" and port "8080".
    if (host.front() == '[') {
        size_t close = host.find(']');
        if (close == std::string::npos) return "its address in brackets is not closed";
        name = host.substr(0, close + 1);
        for (char c : name.substr(1, name.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return "its address in brackets is not an IPv6 address";
        if (close + 1 < host.size()) {
            if (host[close + 1] != ':') return "it holds something after its address";
            port = host.substr(close + 2);
        }
    } else {
        // A name ends at its first colon: "ads.local:8443" gives "ads.local" and "8443". A second
        // colon stays in the port part and is left to the number test below.
        size_t colon = host.find(':');
        name = host.substr(0, colon);
        if (colon != std::string::npos) port = host.substr(colon + 1);
        if (name.empty() || name.size() > 253) return "it has no host name";
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
                return "its host name holds a character other than letters, digits, \"-\" and \".\"";
    }
    // A trailing colon leaves port empty, just as a missing port does, so the colon itself is
    // tested here.
    if (host.back() == ':') return "its port is empty";
    if (!port.empty()) {
        int number = 0;
        if (!engine::ParseWhole(port, number) || number < 1 || number > 65535)
            return "its port is not a number from 1 to 65535";
    }
    return {};
}

// The list's country header is "XX" until a download has told it; only a real code counts.
bool IsCountryCode(const std::string& code) {
    return code.size() == 2 && std::isupper(static_cast<unsigned char>(code[0])) &&
           std::isupper(static_cast<unsigned char>(code[1])) && code != "XX";
}
}  // namespace

bool QVConsentForm::hasPickedConsent() {
    return ReadFlag(kPickedKey);
}
void QVConsentForm::hasPickedConsent(bool value) {
    WriteFlag(kPickedKey, value);
}
bool QVConsentForm::personalisedAdsAllowed() {
    return ReadFlag(kAllowedKey);
}
void QVConsentForm::personalisedAdsAllowed(bool value) {
    WriteFlag(kAllowedKey, value);
}
bool QVConsentForm::isGermany() {
    return ReadFlag(kGermanyKey);
}
void QVConsentForm::isGermany(bool value) {
    WriteFlag(kGermanyKey, value);
}

std::string QVConsentForm::LookupUrl(std::string* problem) {
    auto refuse = [&](std::string why) {
        if (problem) *problem = std::move(why);
        return std::string();
    };
    const std::string host = engine::Settings::Get(LookupHostSetting);
    if (host.empty()) return refuse(std::string("no region lookup host set (") + LookupHostSetting + ")");
    std::string name;
    if (std::string why = HostProblem(host, name); !why.empty())
        return refuse(std::string(LookupHostSetting) + " is refused: " + why);
    if (engine::Settings::GetFlag(LookupAllowHttpSetting, false)) {
        if (engine::IsLoopbackHost(name)) return "http://" + host + LookupPath;
        // LookupUrl runs again for each lookup, so the last host warned about is remembered and
        // the same setting warns once.
        static std::string warned;
        if (warned != host) {
            warned = host;
            engine::Log::Warning(std::string("QVConsentForm: ") + LookupAllowHttpSetting +
                                 " applies to a loopback host only; the lookup stays on https");
        }
    }
    return "https://" + host + LookupPath;
}

void QVConsentForm::Awake() {
    StartRoutine(LookupLoop());
}

void QVConsentForm::Start() {
    if (YesButton) YesButton->onClick.Add([this] { YesOnClick(); }, this);
    if (YesPrefButton) YesPrefButton->onClick.Add([this] { YesOnClick(); }, this);
    if (NoButton) NoButton->onClick.Add([this] { NoOnClick(); }, this);
    if (ManagePrefsButton) ManagePrefsButton->onClick.Add([this] { ManagePrefsOnClick(); }, this);
}

void QVConsentForm::Update() {
    if (downloadedEEALocation && TempData::GameState != GameState::Playing) ShowConsentForm();
}

engine::Routine QVConsentForm::LookupLoop() {
    std::string problem;
    // Without a usable host the loop ends here, so downloadedEEALocation is not set by a lookup
    // and Update has nothing to show.
    if (LookupUrl(&problem).empty()) {
        engine::Log::Warning("QVConsentForm: " + problem + "; the consent form stays hidden");
        co_return;
    }
    while (!downloadedEEALocation) {
        co_await engine::Seconds(2.0f);
        // The flag is static and may have been set during the two-second wait, so it is tested
        // again before a request goes out. A failed lookup leaves it false, and the next pass
        // tries again.
        if (downloadedEEALocation) break;
        // A slow lookup is never doubled: the next one waits until it has ended.
        if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable &&
            TempData::GameState != GameState::Playing && !lookupInFlight_)
            StartRoutine(Lookup());
    }
}

engine::Routine QVConsentForm::Lookup() {
    // Set before the first wait so that LookupLoop cannot start a second request, and cleared as
    // soon as the request ends, ahead of the error exits.
    lookupInFlight_ = true;
    std::string url = LookupUrl();
    auto request = engine::WebRequest::Get(url);
    request->SetTimeout(LookupTimeout());
    co_await engine::WaitRequest(request);
    lookupInFlight_ = false;
    if (request->isNetworkError() || request->isHttpError()) {
        engine::Log::Warning("QVConsentForm: region lookup failed: " + request->error());
        co_return;
    }
    if (request->data().size() > kMaxReplyBytes) {
        engine::Log::Warning("QVConsentForm: region lookup reply too large; ignored");
        co_return;
    }
    TakeLookupReply(request->text());
}

bool QVConsentForm::TakeLookupReply(const std::string& text) {
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next test
    // catches.
    auto reply = nlohmann::json::parse(text, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) {
        engine::Log::Warning("QVConsentForm: region lookup reply is not a JSON object; ignored");
        return false;
    }
    // A reply that does not say, or says it in another form, counts as "cannot tell".
    auto member = reply.find("is_request_in_eea_or_unknown");
    // A missing member, the text "true" or a number all give true; just a JSON false gives false.
    // In doubt the player is asked.
    isInEEAOrUnknown = member == reply.end() || !member->is_boolean() || member->get<bool>();
    engine::Log::Info("isInEEAOrUnknown downloadedString: " + text);
    engine::Log::Info(std::string("isInEEAOrUnknown jsonValue: ") + (isInEEAOrUnknown ? "True" : "False"));
    const std::string& country = PluginInterface::HouseAdInstance()->m_Country_Code;
    // Without a real country code the stored flag keeps its earlier value.
    if (IsCountryCode(country)) isGermany(country == "DE");
    downloadedEEALocation = true;
    return true;
}

// Update repeats this call each frame outside a run, so the stored answer is what ends the
// requests; hasPickedConsent is read from the preferences each time.
void QVConsentForm::ShowConsentForm() {
    if (!hasPickedConsent() && isInEEAOrUnknown && NMenuManager::Manager)
        NMenuManager::Manager->DisplayConsentForm();
}

void QVConsentForm::Show() {
    if (Panel) Panel->SetActive(true);
}

void QVConsentForm::Hide() {
    // Back to the first screen, so that the form does not reopen on the second one.
    if (Screen1) Screen1->SetActive(true);
    if (Screen2) Screen2->SetActive(false);
    IMenu::Hide();
}

void QVConsentForm::SetPersonalisedAdsStatus(bool areAllowed) {
    hasPickedConsent(true);
    personalisedAdsAllowed(areAllowed);
    engine::Prefs::Save();
}

void QVConsentForm::Answer(bool allowed) {
    SetPersonalisedAdsStatus(allowed);
    engine::VideoAds::Get().SetMetaData("gdpr", "consent", allowed ? "true" : "false");
    // Adverts already loaded were asked for under the old answer.
    AdConsent::Changed();
    if (coinGemActive && coinsGemsPanel) coinsGemsPanel->SetActive(true);
    if (NMenuManager::Manager) NMenuManager::Manager->HideConsentForm();
}

void QVConsentForm::YesOnClick() {
    Answer(true);
}

void QVConsentForm::NoOnClick() {
    Answer(false);
}

void QVConsentForm::ManagePrefsOnClick() {
    if (Screen1) Screen1->SetActive(false);
    if (Screen2) Screen2->SetActive(true);
}

// Clears the lookup result but not the stored answer. A LookupLoop that has ended does not start
// again by itself; that takes another Awake.
void QVConsentForm::ResetStatics() {
    isInEEAOrUnknown = false;
    downloadedEEALocation = false;
    shown = false;
}
