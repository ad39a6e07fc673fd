#pragma once
// The more-games page: the publisher's other games in two columns, each with its
// picture; a tap opens the game's store page. The list is fetched once from the
// configured advert host and cached in the house-ad folder; a cached list is used at
// every launch and never fetched again. From creation a background routine reads or
// fetches the list, builds the entries and fetches their pictures one at a time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/UIEvent.h"
#include "menus/IMenu.h"
#include "services/QVHouseAd.h"
#include "services/QVHouseAdMedia.h"

namespace engine {
class UIButton;
class UIScrollArea;
}  // namespace engine

// One entry of the more-games list.
struct OXHouseAd {
    bool hd = false;
    bool active = false;
    bool defaultad = false;
    int updatetime = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::string slotid;
    std::string adurl;
    std::string imgurl;
    std::shared_ptr<engine::UITexture> image;
};

struct MGJsonHelper {
    struct Wrapper {
        std::vector<OXHouseAd> slots;
    };
    // The entries of a list text; none (with the reason) for a text that is not a JSON
    // object with a "slots" array of objects. A member of the wrong type is left at its default.
    static std::optional<std::vector<OXHouseAd>> FromJson(const std::string& text,
                                                          std::string* why = nullptr);
};

// On each entry object: shows the entry's picture and opens its store page on a tap.
class OstrelMoreGamesRenderer : public engine::Cloneable<OstrelMoreGamesRenderer, engine::Behaviour> {
public:
    std::string slotName;
    std::shared_ptr<QVHouseAd> advert;

    void Click();
    void SetAdvert(std::shared_ptr<QVHouseAd> ad);

protected:
    void Start() override;
    void OnEnable() override;
};

class OstrelMoreGamesManager : public IMenu {
public:
    // The advert host ("http://host[:port]"); the list lives at kListPath on it.
    static constexpr const char* HostSetting = "more_games.host";
    static constexpr const char* kListPath = "/ad/71.json";
    static inline double RequestTimeoutSeconds = 30.0;

    std::string packageName = "com.ostrelgames.velmarigame";
    engine::SceneObject* houseAdPrefab = nullptr;
    engine::SceneObject* houseAdPrefabNew = nullptr;
    // The page's entries in list order; empty until the list is set up.
    std::vector<std::shared_ptr<QVHouseAd>> adverts;
    engine::SceneObject* adParent = nullptr;
    engine::UIButton* Back = nullptr;
    engine::UIButton* UpArrow = nullptr;
    engine::UIButton* DownArrow = nullptr;
    engine::UIScrollArea* scroll = nullptr;
    std::vector<OXHouseAd> m_AdList;
    std::vector<OXHouseAd> tempAdList;
    int numberOfGames = 0;
    engine::SceneObject* houseAd = nullptr;
    float adPosX = 0.0f;
    float adPosY = 0.0f;
    float lastY = 10.0f;
    bool downloadedJson = false;
    bool cacheExists = false;
    std::string cachePath;
    std::string jsonCacheFilePath;
    std::string adString;
    bool isDownloadingNew = false;
    bool isDownloadingImg = false;
    int downloadAttempts = 0;
    int imgDownloadAttempts = 0;
    bool settingUp = false;
    bool gotImages = false;
    engine::EventList<std::string> advertImageDownloaded;

    void Show() override;
    virtual void AdvertImageDownloaded(const std::string& slotId) { advertImageDownloaded.Invoke(slotId); }

    void BackButtonOnClick();
    void ScrollUp();
    void ScrollDown();
    void GetMoreGames(bool force);
    void LoadFromCache();
    void SetUp();
    // The list's address from the host setting; empty when none is configured.
    static std::string ListAddress();
    // The picture file of an entry in the house-ad folder.
    static std::optional<std::string> ImagePath(const QVHouseAd& ad);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine PeriodicallyTryGettingJSON();
    engine::Routine DownloadFromServer();
    engine::Routine DownloadJSON(std::string url);
    engine::Routine DownloadImageForAdvert(std::shared_ptr<QVHouseAd> advert);
    engine::Routine DownloadImageToAd(std::shared_ptr<QVHouseAd> advert, std::string savePath);

    bool m_CacheRead = false;
    bool m_SetUpDone = false;
    houseads::RetryDelays m_Retries;
};
