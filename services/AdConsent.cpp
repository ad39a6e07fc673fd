/*
 * Turns the stored consent number into the text each advert service expects. Every call reads it
 * afresh, so Changed only has to nudge services that already exist and never creates one.
 */
#include "services/AdConsent.h"

#include "engine/prefs/Prefs.h"
#include "services/AdmoraAds.h"
#include "services/VendraAdsManager.h"

namespace AdConsent {

bool PersonalisedAdsAllowed() {
    return engine::Prefs::GetInt("personalisedAdsAllowed", 0) > 0;
}

std::string NonPersonalisedExtra() {
    return PersonalisedAdsAllowed() ? "0" : "1";
}

std::string VideoConsentValue() {
    return PersonalisedAdsAllowed() ? "true" : "false";
}

void Changed() {
    if (auto* ads = PluginInterface::ExistingAdmoraAds()) ads->RebuildRequests();
    if (auto* videos = PluginInterface::ExistingVendraAds()) videos->PassConsent();
}

}  // namespace AdConsent
