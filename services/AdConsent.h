#pragma once
// The player's answer to the advertising consent question, as the advert services
// read it. The consent form stores the answer; the services read it for every
// request and rebuild their requests when it changes.
#include <string>

namespace AdConsent {
// "personalisedAdsAllowed" above 0; false for a player who never answered.
bool PersonalisedAdsAllowed();
// The display-ads request extra "npa": "0" with consent, "1" without.
std::string NonPersonalisedExtra();
// The video-ads metadata value of "gdpr" / "consent": "true" or "false".
std::string VideoConsentValue();
// Called after the stored answer changed: the banner is reloaded, the interstitial
// re-created and the video-ads service given the new value, each when it exists.
void Changed();
}  // namespace AdConsent
