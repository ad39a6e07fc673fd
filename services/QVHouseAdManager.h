#pragma once
// The house-advert list: read from its cache in the persistent data folder, then
// downloaded from the configured link, parsed and merged by slot id.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "services/PluginInterface.h"
#include "services/QVHouseAd.h"

class PluginInterface::QVHouseAdManager : public engine::Behaviour {
public:
    static constexpr int MINUTES_BEFORE_XML_REFRESH = 60;
    // The cache and the download refuse lists larger than this.
    static constexpr size_t kMaxListBytes = 1 << 20;
    // Overrides the key file's "HouseAds/AndroidLink" when set.
    static constexpr const char* LinkSetting = "house_ads.link";

    struct HouseAdUrls {
        static std::string GetUrlForCurrentPlatform();
    };

    // Set by the first successful list download of the process; the cache does not set it.
    bool downloaded = false;
    std::vector<QVHouseAd> m_AdvertList;
    std::string m_Country_Code = "XX";

    // Reads the cached list, then (when force, or when the last download is an hour
    // old) starts a download routine and returns at once.
    void GetXMLFromServer(bool force);
    bool RequiresXmlUpdate() const;
    void LoadXmlFromCache();
    // Parses the list text and merges its adverts into m_AdvertList.
    void ParseXmlFile();

    // A list download is running (a second request waits for it instead).
    bool isDownloadingList() const { return m_IsDownloadingNewXML; }
    std::string xmlCacheFilePath() const;

private:
    engine::Routine DownloadXmlFromServer();
    engine::Routine DownloadXML(std::string url);

    std::string m_XmlSrc;
    bool m_IsDownloadingNewXML = false;
};
