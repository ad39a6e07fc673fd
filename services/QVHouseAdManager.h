#pragma once
// The house-advert list: read from its cache in the persistent data folder, then
// downloaded from the configured link, parsed and merged by slot id. Each frame the
// first active advert without its picture or video gets it fetched (or read from the
// house-ad folder); renderers ask for adverts by slot name.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/UIEvent.h"
#include "services/PluginInterface.h"
#include "services/QVHouseAd.h"
#include "services/QVHouseAdMedia.h"
#include "services/QVHouseAdSlot.h"

class PluginInterface::QVHouseAdManager : public engine::Behaviour {
public:
    static constexpr int MINUTES_BEFORE_XML_REFRESH = 60;
    static constexpr uint64_t kMaxListBytes = houseads::kMaxListBytes;
    // Overrides the key file's "HouseAds/AndroidLink" when set.
    static constexpr const char* LinkSetting = "house_ads.link";
    // Whole-request time limits in seconds (tests shorten them).
    static inline double ListTimeoutSeconds = 30.0;
    static inline double MediaTimeoutSeconds = 60.0;

    struct HouseAdUrls {
        static std::string GetUrlForCurrentPlatform();
    };

    engine::EventList<> OnAdsFetched;
    engine::EventList<> advertDataUpdated;
    engine::EventList<std::string> advertImageDownloaded;

    // Set by the first successful list download of the process; the cache does not set it.
    bool downloaded = false;
    std::vector<std::shared_ptr<QVHouseAd>> m_AdvertList;
    // "XX" until a download reports a real two-letter code.
    std::string m_Country_Code = "XX";
    // Slot candidates of every slot build of the process; none before the first one.
    std::optional<std::vector<std::shared_ptr<QVHouseAd>>> tempAds;
    // None until a list download ends or a slot is asked for.
    std::optional<std::vector<QVHouseAdSlot>> m_AdSlots;

    // Reads the cached list (once per process), then, when force or when the last
    // download is an hour old, starts a download routine and returns at once.
    void GetXMLFromServer(bool force);
    bool RequiresXmlUpdate() const;
    void LoadXmlFromCache();
    // Parses m_XmlSrc and merges its adverts into m_AdvertList; false when it is not a list.
    bool ParseXmlFile();

    std::shared_ptr<QVHouseAd> GetAdFromSlot(const std::string& slot, AdvertType type);
    QVHouseAdSlot& GetAdsWithSlotID(const std::string& slot);
    std::shared_ptr<QVHouseAd> GetAdvertAtSlot(const std::string& slot, bool allowNullImage = false);

    // A country code has been reported (not the "XX" of creation).
    bool HasCountryCode() const { return m_Country_Code != "XX"; }
    // Writes the stored regional flag "isGermany" from the reported code; leaves it
    // untouched while no code is known.
    void RefreshGermanyFlag() const;

    bool isDownloadingList() const { return m_IsDownloadingNewXML; }
    bool isDownloadingMedia() const { return m_IsDownloadingImage; }
    std::string xmlCacheFilePath() const;
    // The cache file of an advert's picture or video.
    static std::optional<std::string> ImagePath(const QVHouseAd& ad);
    static std::optional<std::string> VideoPath(const QVHouseAd& ad);

protected:
    virtual void AdvertDataUpdated() { advertDataUpdated.Invoke(); }
    virtual void AdvertImageDownloaded(const std::string& slotId) { advertImageDownloaded.Invoke(slotId); }
    void Update() override;

private:
    engine::Routine DownloadXmlFromServer();
    engine::Routine DownloadXML(std::string url);
    engine::Routine DownloadImageForAdvert(std::shared_ptr<QVHouseAd> advert);
    engine::Routine DownloadImageToAdvert(std::shared_ptr<QVHouseAd> advert, std::string savePath);
    bool NeedsMedia(const QVHouseAd& ad) const;

    std::string m_XmlSrc;
    bool m_IsDownloadingNewXML = false;
    bool m_IsDownloadingImage = false;
    bool m_CacheRead = false;
    bool m_NoLinkLogged = false;
    // Adverts whose media address is not http(s): never fetched.
    std::vector<std::shared_ptr<QVHouseAd>> m_Refused;
    houseads::RetryDelays m_Retries;
    QVHouseAdSlot m_Unstored;
};
