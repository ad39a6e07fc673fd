/*
 * Gets the list text from disk or the server, turns it into entries on the page and then collects
 * their pictures. A routine begun in Start polls once a second: until a list is there it asks for
 * one, afterwards it starts picture downloads, and it ends once Update reports that the pictures
 * are complete. Both sources leave their text in adString, which SetUp reads a single time. The
 * boolean flags keep the overlapping routines apart, so their order of setting and clearing
 * matters.
 */
#include "services/OstrelMoreGamesManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "menus/NMenuManager.h"

namespace {
const char* kLocalImageError = "OXMGManager: OXMGManager.GetLocalImage() - Error loading image: ";

// Clears a busy flag when the routine holding it ends, whichever co_return it leaves by. The flag
// is held by reference and must outlive the routine's frame.
struct RunningMark {
    bool& flag;
    ~RunningMark() { flag = false; }
};

std::string Flag(bool b) {
    return b ? "True" : "False";
}

// The update time is part of the key, so an entry whose picture was renewed does not inherit the
// delays of the old one.
std::string RetryKey(const QVHouseAd& ad) {
    return houseads::SafeName(ad.slotId) + "#" + std::to_string(ad.updateTime);
}

// Copies a member only when it is present and of the right JSON type; otherwise out keeps its
// value. An "updatetime" given as the text "5" therefore leaves 0.
template <class T>
void Take(const nlohmann::json& entry, const char* key, T& out) {
    auto it = entry.find(key);
    if (it == entry.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        // The range is checked before narrowing: 3000000000 does not fit an int and is skipped. A
        // number written as 3.0 is not an integer to the parser and is skipped too.
        if (it->is_number_integer() && it->get<long long>() >= INT32_MIN && it->get<long long>() <= INT32_MAX)
            out = it->get<int>();
    } else if constexpr (std::is_same_v<T, float>) {
        if (it->is_number()) out = it->get<float>();
    } else {
        if (it->is_string()) out = it->get<std::string>();
    }
}
}  // namespace

std::optional<std::vector<OXHouseAd>> MGJsonHelper::FromJson(const std::string& text, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<std::vector<OXHouseAd>> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
    // tested before anything else.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object()) return fail("not a JSON object");
    auto slots = doc.find("slots");
    if (slots == doc.end() || !slots->is_array()) return fail("no \"slots\" array");
    Wrapper wrapper;
    for (const auto& entry : *slots) {
        // One entry that is not an object rejects the whole list, while an empty "slots" array is
        // a valid list with no entries.
        if (!entry.is_object()) return fail("an entry is not an object");
        OXHouseAd ad;
        Take(entry, "hd", ad.hd);
        Take(entry, "active", ad.active);
        Take(entry, "defaultad", ad.defaultad);
        Take(entry, "updatetime", ad.updatetime);
        Take(entry, "x", ad.x);
        Take(entry, "y", ad.y);
        Take(entry, "slotid", ad.slotid);
        Take(entry, "adurl", ad.adurl);
        Take(entry, "imgurl", ad.imgurl);
        wrapper.slots.push_back(std::move(ad));
    }
    return wrapper.slots;
}

// ---------------------------------------------------------------- entry renderer

void OstrelMoreGamesRenderer::Start() {
    if (auto* item = GetComponent<engine::UIItem>()) item->onClick.Add([this] { Click(); }, this);
}

// The picture reaches the widget only at the moment the entry is enabled. SetUp assigns the advert
// after activating the clone, so advert can still be null here.
void OstrelMoreGamesRenderer::OnEnable() {
    if (!advert || !advert->image) return;
    if (auto* image = sceneObject()->GetComponentInChildren<engine::UIRawImage>(true))
        image->setTexture(advert->image);
}

void OstrelMoreGamesRenderer::Click() {
    engine::Log::Info("MORE GAMES CLICKED");
    if (!advert) return;
    // Counted as a click only when the store page did open.
    if (advert->AdvertPressed()) engine::Analytics::Get().LogEvent("More_Games", "Clicked", advert->slotId);
}

void OstrelMoreGamesRenderer::SetAdvert(std::shared_ptr<QVHouseAd> ad) {
    advert = std::move(ad);
    slotName = advert ? advert->slotId : std::string();
}

// ---------------------------------------------------------------- page

std::string OstrelMoreGamesManager::ListAddress() {
    std::string host = engine::Settings::Get(HostSetting);
    if (host.empty()) return {};
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + kListPath;
}

std::optional<std::string> OstrelMoreGamesManager::ImagePath(const QVHouseAd& ad) {
    // With a safe name of "abc" and update time 12 the file is "abc12.png". A new update time
    // names a new file, so the picture stored for the old one is not reused.
    return houseads::PathInFolder(houseads::SafeName(ad.slotId) + std::to_string(ad.updateTime) + ".png");
}

void OstrelMoreGamesManager::Start() {
    // Started here rather than at creation so that the page's templates and parent,
    // set right after the component is added, are there for a set-up from the cache.
    StartRoutine(PeriodicallyTryGettingJSON());
    if (Back) Back->onClick.Add([this] { BackButtonOnClick(); }, this);
    if (UpArrow) UpArrow->onClick.Add([this] { ScrollUp(); }, this);
    if (DownArrow) DownArrow->onClick.Add([this] { ScrollDown(); }, this);
}

void OstrelMoreGamesManager::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "More_Games", 0LL);
}

void OstrelMoreGamesManager::BackButtonOnClick() {
    if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
}

void OstrelMoreGamesManager::ScrollUp() {
    // The scroll area's content is what moves; the entries' parent stands in when the area or its
    // content is not set.
    engine::Transform* content = scroll && scroll->content ? scroll->content->transform() : nullptr;
    if (!content && adParent) content = adParent->transform();
    if (!content || content->localPosition().y < 17.0f) return;
    content->setPosition(content->position() - engine::Vector3(0.0f, 2.0f, 0.0f));
}

void OstrelMoreGamesManager::ScrollDown() {
    engine::Transform* content = scroll && scroll->content ? scroll->content->transform() : nullptr;
    if (!content && adParent) content = adParent->transform();
    if (!content || content->localPosition().y > 2.0f) return;
    content->setPosition(content->position() + engine::Vector3(0.0f, 2.0f, 0.0f));
}

void OstrelMoreGamesManager::Update() {
    // Only active entries ever get a picture, so only they decide.
    if (adverts.empty()) return;
    // A list with only inactive entries counts as complete, which lets the polling routine end. An
    // empty one never gets this far, so a list not yet set up is not mistaken for a finished one.
    bool all = true;
    for (const auto& ad : adverts)
        if (ad->active && !ad->image) all = false;
    gotImages = all;
}

engine::Routine OstrelMoreGamesManager::PeriodicallyTryGettingJSON() {
    engine::Log::Info("OXMGManager: gotAds = " + Flag(downloadedJson));
    engine::Log::Info("OXMGManager: gotImages = " + Flag(gotImages));
    for (;;) {
        if (downloadedJson) {
            if (gotImages) co_return;
            // The loop walks a copy, so a change to adverts while routines are being started
            // cannot invalidate the iteration.
            auto entries = adverts;
            // A routine is started for each entry that lacks a picture and is due, but
            // isDownloadingImg lets one at a time go on. The others end at once and are tried
            // again on a later pass.
            for (const auto& ad : entries)
                if (!ad->image && m_Retries.Ready(RetryKey(*ad))) StartRoutine(DownloadImageForAdvert(ad));
        } else if (!gotImages && !settingUp &&
                   engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) {
            // settingUp is never cleared once set, so this branch stops asking after the first
            // request, whether it succeeded or not.
            GetMoreGames(true);
        }
        co_await engine::Seconds(1.0f);
    }
}

void OstrelMoreGamesManager::GetMoreGames(bool force) {
    // The cache is read once, and before the download starts, because DownloadFromServer relies on
    // cacheExists to know whether it is needed.
    if (!m_CacheRead) {
        m_CacheRead = true;
        LoadFromCache();
    }
    if (force) StartRoutine(DownloadFromServer());
}

void OstrelMoreGamesManager::LoadFromCache() {
    cachePath = houseads::Folder();
    jsonCacheFilePath = cachePath + "moreGames.json";
    if (auto text = houseads::ReadFile(jsonCacheFilePath, houseads::kMaxListBytes)) {
        std::string why;
        // The text is accepted only after it parses. A damaged cache leaves adString empty, and
        // the download then goes ahead as if there were no file.
        if (MGJsonHelper::FromJson(*text, &why))
            adString = std::move(*text);
        else
            engine::Log::Error("OXMGManager: ignoring the cached list (" + why + ")");
    }
    if (adString.empty()) {
        engine::Log::Info("OXMGManager: JSON Cache Not Found");
        return;
    }
    // Means that a list text is at hand, from either source; it switches the polling routine from
    // asking for the list to fetching pictures.
    downloadedJson = true;
    cacheExists = true;
    engine::Log::Info("OXMGManager: JSON Cache Found");
    SetUp();
    for (const auto& ad : adverts) {
        auto path = ImagePath(*ad);
        // An entry without a stored file keeps a null picture, and the polling routine fetches it
        // if the entry is active.
        ad->image = path ? houseads::GetLocalImage(*path, kLocalImageError) : nullptr;
        AdvertImageDownloaded(ad->slotId);
    }
}

engine::Routine OstrelMoreGamesManager::DownloadFromServer() {
    if (cacheExists) co_return;
    if (isDownloadingNew) co_return;
    isDownloadingNew = true;
    // Created after the guards above, so a second call that returns early does not clear the flag
    // of the one still running.
    RunningMark mark{isDownloadingNew};
    // The polling routine calls again during this wait, since settingUp is still false;
    // isDownloadingNew turns those calls away.
    co_await engine::Seconds(2.0f);
    engine::Log::Info("OXMGManager: settingUp = " + Flag(settingUp));
    const std::string address = ListAddress();
    if (!settingUp) {
        settingUp = true;
        co_await DownloadJSON(address);
    }
    if (!adString.empty())
        SetUp();
    else
        engine::Log::Error("OXMGManager: JSON Source was empty! From link: " + address);
}

// The address is taken by value because the routine outlives the call across its waits, when a
// reference could dangle.
engine::Routine OstrelMoreGamesManager::DownloadJSON(std::string url) {
    if (url.empty()) {
        engine::Log::Error("OXMGManager: Json download string was empty");
        co_return;
    }
    if (!houseads::IsWebAddress(url)) {
        engine::Log::Error("OXMGManager: the list address is not an http or https address: " + url);
        co_return;
    }
    auto request = engine::WebRequest::Get(url);
    request->SetMaxBodyBytes(houseads::kMaxListBytes);
    request->SetTimeout(RequestTimeoutSeconds);
    co_await engine::WaitRequest(request);
    if (request->isNetworkError() || request->isHttpError()) {
        engine::Log::Error("OXMGManager: Json download error: " + request->error());
        co_return;
    }
    std::string text = request->text();
    std::string why;
    // Checked before any state changes: after a failure downloadedJson stays false, adString stays
    // empty and no cache file is written.
    if (!MGJsonHelper::FromJson(text, &why)) {
        engine::Log::Error("OXMGManager: the downloaded list is not a more-games list (" + why + ")");
        co_return;
    }
    downloadedJson = true;
    adString = std::move(text);
    engine::Log::Info("JSON = " + adString);
    // Must be the same file name that LoadFromCache reads, or the next launch would download the
    // list again.
    houseads::WriteFileAtomic(houseads::Folder() + "moreGames.json", adString);
}

void OstrelMoreGamesManager::SetUp() {
    if (m_SetUpDone) return;
    // Set before parsing, so a list that cannot be read is not tried a second time.
    m_SetUpDone = true;
    engine::Log::Info("AD STRING: - : " + adString);
    std::string why;
    auto list = MGJsonHelper::FromJson(adString, &why);
    if (!list) {
        engine::Log::Error("OXMGManager: the list cannot be read (" + why + ")");
        return;
    }
    m_AdList = std::move(*list);
    numberOfGames = static_cast<int>(m_AdList.size());
    // The game leaves itself out: an entry whose adurl equals packageName is dropped. The
    // positions below count the remaining entries, so there is no gap and the "NEW" card goes to
    // the first one shown.
    for (const OXHouseAd& entry : m_AdList)
        if (entry.adurl != packageName) tempAdList.push_back(entry);
    for (size_t i = 0; i < tempAdList.size(); ++i) {
        const OXHouseAd& entry = tempAdList[i];
        auto ad = std::make_shared<QVHouseAd>();
        ad->HD = entry.hd;
        ad->active = entry.active;
        ad->defaultAd = entry.defaultad;
        ad->updateTime = entry.updatetime;
        ad->x = entry.x;
        ad->y = entry.y;
        ad->slotId = entry.slotid;
        ad->adURL = entry.adurl;
        ad->imageURL = entry.imgurl;
        ad->image = entry.image;
        // Stored before the object is made, so an entry takes part in the picture downloads even
        // when it has no template or parent.
        adverts.push_back(ad);

        engine::SceneObject* prefab = i == 0 ? houseAdPrefabNew : houseAdPrefab;
        if (!prefab || !adParent) continue;
        houseAd = engine::Instantiate(prefab, adParent->transform()).get();
        if (!houseAd) continue;
        houseAd->setName("MoreGamesEntry" + std::to_string(i));
        houseAd->SetActive(true);
        // An even index opens a row and an odd one reuses its height. From lastY = 10 the entries
        // go to (-3, 4), (3, 4), (-3, -2), (3, -2) and so on.
        if (i % 2 == 0) {
            adPosX = -3.0f;
            lastY -= 6.0f;
            adPosY = lastY;
        } else {
            adPosX = 3.0f;
        }
        houseAd->transform()->setLocalPosition(engine::Vector3(adPosX, adPosY, 0.0f));
        if (auto* renderer = houseAd->GetComponentInChildren<OstrelMoreGamesRenderer>(true)) {
            renderer->advert = ad;
            renderer->slotName = ad->slotId;
        }
    }
    // Measured last, when the entries are in their final places.
    if (scroll) scroll->MeasureContentLength();
}

engine::Routine OstrelMoreGamesManager::DownloadImageForAdvert(std::shared_ptr<QVHouseAd> advert) {
    // This test comes before the flag is taken, so a call that is turned away leaves the running
    // download's flag alone.
    if (isDownloadingImg || !advert->active || advert->image) co_return;
    isDownloadingImg = true;
    RunningMark mark{isDownloadingImg};
    auto path = ImagePath(*advert);
    if (!path) {
        // Recording a failure makes the polling routine wait before it tries this entry again.
        m_Retries.Failed(RetryKey(*advert));
        co_return;
    }
    // A picture saved on an earlier run is taken from disk, and no request is made.
    advert->image = houseads::GetLocalImage(*path, kLocalImageError);
    if (advert->image) co_return;
    engine::Log::Info("OXMGManager: Download Images = " + advert->adURL);
    // Awaited rather than started separately, which keeps isDownloadingImg set until the download
    // has ended.
    co_await DownloadImageToAd(advert, *path);
}

engine::Routine OstrelMoreGamesManager::DownloadImageToAd(std::shared_ptr<QVHouseAd> advert,
                                                          std::string savePath) {
    std::string error;
    std::shared_ptr<engine::WebRequest> request;
    if (!houseads::IsWebAddress(advert->imageURL)) {
        error = "not an http or https address: " + advert->imageURL;
    } else {
        request = engine::WebRequest::GetImage(advert->imageURL);
        request->SetMaxBodyBytes(houseads::kMaxPictureBytes);
        request->SetMaxImageSide(houseads::kMaxPictureSide);
        request->SetTimeout(RequestTimeoutSeconds);
        co_await engine::WaitRequest(request);
        error = request->error();
        // A request can succeed and still carry nothing that decodes as a picture.
        if (error.empty() && !request->image()) error = "the reply is not a picture";
    }
    if (!error.empty()) {
        engine::Log::Info("OXMGManager: imgDownloadAttempts = " + std::to_string(imgDownloadAttempts));
        // The counter is shared by all entries and only thins out the error log: ten failures
        // raise it to 10, the eleventh logs an error and restarts it at 0. When to try again is
        // decided by m_Retries.
        if (++imgDownloadAttempts > 10) {
            engine::Log::Error("OXMGManager: Image Download Error: " + error);
            imgDownloadAttempts = 0;
        }
        m_Retries.Failed(RetryKey(*advert));
        co_return;
    }
    advert->image = houseads::ToTexture(*request->image());
    std::string png = houseads::EncodePng(*request->image());
    // Both the texture and the PNG are made from the request's image, so it can be released only
    // now, before the file is written.
    request.reset();
    m_Retries.Succeeded(RetryKey(*advert));
    // If encoding gave nothing, the picture still serves this run but is not stored.
    if (!png.empty()) houseads::WriteFileAtomic(savePath, png);
}
