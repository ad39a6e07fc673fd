/*
 * Keeps the house adverts: an XML list from the server or its disk cache, the pictures and videos
 * it names, and the slots that renderers draw from. GetXMLFromServer reads the cache once and
 * starts a download when the last one is old; ParseXmlFile then merges the result into
 * m_AdvertList. Update walks that list and has missing media fetched. GetAdFromSlot groups adverts
 * into slots on first use, and a finished list download empties the slots so that they are built
 * again. Two running marks allow one list download and one media download at a time.
 */
#include "services/QVHouseAdManager.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/NativeBridge.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UITexture.h"

namespace {
const char* kLastUpdateKey = "TimeOfLastAdvertUpdate";
const char* kLocalImageError = "QVHouseAdManager.GetLocalImage() - Error loading image: ";

// Clears a running mark however its routine ends, stopped routines included.
struct RunningMark {
    bool& flag;
    ~RunningMark() { flag = false; }
};

// Whole seconds in UTC. ParseUtcStamp reads the same form back, so the two format strings have to
// stay equal.
std::string UtcStamp(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    std::ostringstream out;
    out << std::put_time(&tm, "%Y-%m-%dT%H:%M:%SZ");
    return out.str();
}

bool ParseUtcStamp(const std::string& text, std::chrono::system_clock::time_point& out) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%SZ");
    if (in.fail()) return false;
    // timegm takes the fields as UTC; mktime would shift the result by the device's time zone. On
    // failure out is left untouched.
    out = std::chrono::system_clock::from_time_t(timegm(&tm));
    return true;
}

// None for an advert whose version stamp is not an integer: it would name a wrong file.
std::optional<QVHouseAd> AdFromNode(const pugi::xml_node& node) {
    QVHouseAd ad;
    ad.slotId = node.attribute("slotid").as_string();
    std::string_view stamp = node.attribute("updatetime").as_string();
    // An absent stamp leaves updateTime at 0 and the advert is kept; a malformed one drops it.
    // Malformed x or y values are treated less strictly and become 0.
    if (!stamp.empty() && !engine::ParseWhole(stamp, ad.updateTime)) {
        engine::Log::Error("QVHouseAdManager: skipping advert '" + ad.slotId +
                           "': its updatetime is not an integer");
        return std::nullopt;
    }
    ad.adURL = node.attribute("adurl").as_string();
    ad.imageURL = node.attribute("imgurl").as_string();
    ad.HD = std::string_view(node.attribute("hd").as_string()) == "true";
    if (std::string_view x = node.attribute("x").as_string(); !x.empty() && !engine::ParseWhole(x, ad.x))
        ad.x = 0.0f;
    if (std::string_view y = node.attribute("y").as_string(); !y.empty() && !engine::ParseWhole(y, ad.y))
        ad.y = 0.0f;
    ad.active = std::string_view(node.attribute("active").as_string()) == "1";
    // Looked up once, as the entry is made. A later install or removal shows when the entry is
    // replaced by one with another updatetime.
    ad.gameInstalled = !ad.adURL.empty() && engine::NativeBridge::Get().IsPackageInstalled(ad.adURL);
    return ad;
}

// A reply is a list when it is well-formed XML with a document element.
bool LoadList(const std::string& text, pugi::xml_document& doc, std::string& why) {
    if (text.empty()) {
        why = "empty";
        return false;
    }
    auto parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        why = parsed.description();
        return false;
    }
    if (!doc.document_element()) {
        why = "no document element";
        return false;
    }
    return true;
}

std::optional<std::string> CountryFrom(const std::vector<std::pair<std::string, std::string>>& headers) {
    std::optional<std::string> code;
    // Header names are compared without regard to case. If several match, the last valid one wins,
    // and "de" is returned as "DE", the form the Germany tests compare with.
    for (const auto& [name, value] : headers) {
        std::string lower(name);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower != "ip_country") continue;
        if (value.size() == 2 && std::isalpha(static_cast<unsigned char>(value[0])) &&
            std::isalpha(static_cast<unsigned char>(value[1]))) {
            std::string upper = value;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            code = upper;
        } else {
            engine::Log::Warning("QVHouseAdManager: ignoring a country code that is not two letters");
        }
    }
    return code;
}

// The version is part of the key, so a new updatetime starts without the failures of the old
// picture.
std::string RetryKey(const QVHouseAd& ad) {
    return houseads::SafeName(ad.slotId) + "#" + std::to_string(ad.updateTime);
}
}  // namespace

std::string PluginInterface::QVHouseAdManager::HouseAdUrls::GetUrlForCurrentPlatform() {
    std::string link = engine::Settings::Get(LinkSetting);
    if (!link.empty()) return link;
    return GetKey("HouseAds/AndroidLink").value_or("");
}

std::string PluginInterface::QVHouseAdManager::xmlCacheFilePath() const {
    return houseads::Folder() + "advertCache.xml";
}

std::optional<std::string> PluginInterface::QVHouseAdManager::ImagePath(const QVHouseAd& ad) {
    // The version is in the file name: going from updatetime 3 to 4 changes the ending from 3.png
    // to 4.png, so the older cached picture is not taken for the new one.
    return houseads::PathInFolder(houseads::SafeName(ad.slotId) + std::to_string(ad.updateTime) + ".png");
}

std::optional<std::string> PluginInterface::QVHouseAdManager::VideoPath(const QVHouseAd& ad) {
    return houseads::PathInFolder(houseads::SafeName(ad.slotId) + ".mp4");
}

void PluginInterface::QVHouseAdManager::GetXMLFromServer(bool force) {
    // Later requests (the run controller asks every second until a download succeeds)
    // would only read the same file again.
    if (!m_CacheRead) {
        m_CacheRead = true;
        LoadXmlFromCache();
    }
    // Tested after the cache read, so cached adverts are there even with no link; the mark keeps
    // the error to one log line.
    if (HouseAdUrls::GetUrlForCurrentPlatform().empty()) {
        if (!m_NoLinkLogged) engine::Log::Error("QVHouseAdManager: Xml download string was empty");
        m_NoLinkLogged = true;
        return;
    }
    if (force || RequiresXmlUpdate()) StartRoutine(DownloadXmlFromServer());
}

bool PluginInterface::QVHouseAdManager::RequiresXmlUpdate() const {
    std::string stamp = engine::Prefs::GetString(kLastUpdateKey);
    std::chrono::system_clock::time_point last;
    if (stamp.empty() || !ParseUtcStamp(stamp, last)) return true;
    return engine::Time::Now() - last >= std::chrono::minutes(MINUTES_BEFORE_XML_REFRESH);
}

void PluginInterface::QVHouseAdManager::LoadXmlFromCache() {
    if (auto text = houseads::ReadFile(xmlCacheFilePath(), kMaxListBytes)) m_XmlSrc = std::move(*text);
    if (m_XmlSrc.empty()) {
        engine::Log::Info("QVHouseAdManager: XML Cache Not Found");
        return;
    }
    engine::Log::Info("XML = \n" + m_XmlSrc);
    ParseXmlFile();
    AdvertDataUpdated();
    for (size_t i = 0; i < m_AdvertList.size(); ++i) {
        // An index and an own pointer keep this walk valid even if the list grows or an entry is
        // replaced while AdvertImageDownloaded runs.
        std::shared_ptr<QVHouseAd> ad = m_AdvertList[i];
        auto path = ImagePath(*ad);
        ad->image = path ? houseads::GetLocalImage(*path, kLocalImageError) : nullptr;
        AdvertImageDownloaded(ad->slotId);
    }
}

bool PluginInterface::QVHouseAdManager::ParseXmlFile() {
    pugi::xml_document doc;
    std::string why;
    if (!LoadList(m_XmlSrc, doc, why)) {
        // A broken list leaves the adverts as they were.
        engine::Log::Error("QVHouseAdManager: advert list is not valid XML: " + why);
        return false;
    }
    for (pugi::xpath_node found : doc.select_nodes("//ad")) {
        std::optional<QVHouseAd> ad = AdFromNode(found.node());
        if (!ad) continue;
        bool known = false;
        for (auto& entry : m_AdvertList) {
            if (entry->slotId != ad->slotId) continue;
            known = true;
            // An entry with the same updatetime stays, along with its loaded picture and clip
            // path. With another one, say 3 in the list and 4 in the reply, a new object without
            // media takes its place, and Update fetches for it if it is active. Renderers that
            // still hold the old object keep it alive. Entries absent from the reply are left in
            // the list.
            if (entry->updateTime != ad->updateTime) entry = std::make_shared<QVHouseAd>(*ad);
            break;
        }
        if (!known) m_AdvertList.push_back(std::make_shared<QVHouseAd>(std::move(*ad)));
    }
    return true;
}

engine::Routine PluginInterface::QVHouseAdManager::DownloadXmlFromServer() {
    if (m_IsDownloadingNewXML) co_return;
    m_IsDownloadingNewXML = true;
    RunningMark mark{m_IsDownloadingNewXML};
    co_await engine::Seconds(2.0f);
    std::string link = HouseAdUrls::GetUrlForCurrentPlatform();
    engine::Log::Info("HouseAdUrls.GetUrlForCurrentPlatform() = " + link);
    co_await DownloadXML(link + "/true");
    engine::Log::Info("XML = " + m_XmlSrc);
    // After a failed download m_XmlSrc still holds the previous text. Parsing that again changes
    // nothing where the updatetimes are equal.
    if (!m_XmlSrc.empty())
        ParseXmlFile();
    else
        engine::Log::Error("Advert XML source was empty! From link: " + link + "/true");
    // Drops the built slots, and with them references handed out by GetAdsWithSlotID; the next
    // request for a slot builds it again.
    m_AdSlots.emplace();
    // Cleared by hand so that listeners already see the download as ended; the guard would do it
    // after they ran.
    m_IsDownloadingNewXML = false;
    OnAdsFetched.Invoke();
}

engine::Routine PluginInterface::QVHouseAdManager::DownloadXML(std::string url) {
    if (url.empty() || url == "/true") {
        engine::Log::Error("QVHouseAdManager: Xml download string was empty");
        co_return;
    }
    auto request = engine::WebRequest::Get(url);
    request->SetMaxBodyBytes(kMaxListBytes);
    request->SetTimeout(ListTimeoutSeconds);
    co_await engine::WaitRequest(request);
    if (request->isNetworkError() || request->isHttpError()) {
        engine::Log::Error("Xml Download Error(" + url + "): " + request->error());
        co_return;
    }
    // Checked before anything is stored: a bad reply must not replace a good cache.
    std::string text = request->text();
    pugi::xml_document doc;
    std::string why;
    if (!LoadList(text, doc, why)) {
        engine::Log::Error("Xml Download Error(" + url + "): the reply is not an advert list (" + why + ")");
        co_return;
    }
    m_XmlSrc = std::move(text);
    if (auto code = CountryFrom(request->responseHeaders())) m_Country_Code = *code;
    downloaded = true;
    // The stamp is written for an accepted reply only, so after a failed download
    // RequiresXmlUpdate still goes by the earlier time.
    engine::Prefs::SetString(kLastUpdateKey, UtcStamp(engine::Time::Now()));
    engine::Prefs::Save();
    engine::Log::Info("QVHouseAdManager xml = " + m_XmlSrc);
    engine::Prefs::SetString("HOUSEADXML", m_XmlSrc);
    houseads::WriteFileAtomic(xmlCacheFilePath(), m_XmlSrc);
    AdvertDataUpdated();
}

void PluginInterface::QVHouseAdManager::RefreshGermanyFlag() const {
    // Without a known country the stored flag is left alone. The key is the one QVConsentForm
    // reads as isGermany and has to match it.
    if (!HasCountryCode()) return;
    engine::Prefs::SetInt("isGermany", m_Country_Code == "DE" ? 1 : 0);
}

// ---------------------------------------------------------------- media

bool PluginInterface::QVHouseAdManager::NeedsMedia(const QVHouseAd& ad) const {
    if (!ad.active) return false;
    // isVideo is false until DownloadImageForAdvert has looked at the address, so a new video
    // entry gets through here by its missing picture.
    bool missing = ad.isVideo ? !ad.videoClipPath.has_value() : ad.image == nullptr;
    if (!missing) return false;
    // Compared by object, not by slot: an entry replaced by a newer version gets a fresh try.
    // m_Refused holds the object, so its address cannot be reused by another advert.
    for (const auto& refused : m_Refused)
        if (refused.get() == &ad) return false;
    return m_Retries.Ready(RetryKey(ad));
}

void PluginInterface::QVHouseAdManager::Update() {
    if (m_IsDownloadingNewXML || m_IsDownloadingImage || m_AdvertList.empty()) return;
    for (const auto& ad : m_AdvertList)
        if (NeedsMedia(*ad)) {
            StartRoutine(DownloadImageForAdvert(ad));
            return;
        }
}

// Tries the cached file first and goes to the network if there is none. The advert is passed by
// value because ParseXmlFile may replace the list entry while this routine waits.
engine::Routine PluginInterface::QVHouseAdManager::DownloadImageForAdvert(std::shared_ptr<QVHouseAd> advert) {
    if (m_IsDownloadingImage || !advert->active || advert->image) co_return;
    m_IsDownloadingImage = true;
    RunningMark mark{m_IsDownloadingImage};
    advert->isVideo = advert->imageURL.find(".mp4") != std::string::npos;
    std::optional<std::string> path = advert->isVideo ? VideoPath(*advert) : ImagePath(*advert);
    if (!path) {
        // Refused adverts are remembered; otherwise Update would start this routine for the same
        // one again and again.
        m_Refused.push_back(advert);
        co_return;
    }
    if (advert->isVideo) {
        // Choosing the path is enough for NeedsMedia to stop asking, so a video gets one attempt
        // per entry; retries are counted for pictures alone.
        advert->videoClipPath = *path;
        std::error_code ec;
        if (std::filesystem::exists(*path, ec)) co_return;
    } else {
        advert->image = houseads::GetLocalImage(*path, kLocalImageError);
        if (advert->image) co_return;
    }
    if (!houseads::IsWebAddress(advert->imageURL)) {
        engine::Log::Error("QVHouseAdManager: not fetching advert media from a non-web address: " +
                           advert->imageURL);
        m_Refused.push_back(advert);
        co_return;
    }
    co_await DownloadImageToAdvert(advert, *path);
}

engine::Routine PluginInterface::QVHouseAdManager::DownloadImageToAdvert(std::shared_ptr<QVHouseAd> advert,
                                                                         std::string savePath) {
    const bool video = advert->isVideo;
    auto request =
        video ? engine::WebRequest::Get(advert->imageURL) : engine::WebRequest::GetImage(advert->imageURL);
    request->SetMaxBodyBytes(video ? houseads::kMaxVideoBytes : houseads::kMaxPictureBytes);
    if (!video) request->SetMaxImageSide(houseads::kMaxPictureSide);
    request->SetTimeout(MediaTimeoutSeconds);
    co_await engine::WaitRequest(request);
    std::string error = request->error();
    if (error.empty() && video && request->data().empty()) error = "the video is empty";
    if (error.empty() && !video && !request->image()) error = "the reply is not a picture";
    if (!error.empty()) {
        engine::Log::Error("QVHouseAdManager: Image Download error: " + error);
        if (!video) {
            int delay = m_Retries.Failed(RetryKey(*advert));
            engine::Log::Info("QVHouseAdManager: trying " + advert->slotId + " again in " +
                              std::to_string(delay) + " s");
        }
        co_return;
    }
    if (video) {
        const auto& bytes = request->data();
        bool written = houseads::WriteFileAtomic(
            savePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // Lets go of the downloaded data ahead of the next frame; bytes refers into the request
        // and must not be used past this point.
        request.reset();
        if (written) AdvertImageDownloaded(advert->slotId);
        co_await engine::NextFrame();
        co_return;
    }
    // The picture becomes usable even if encoding or writing fails; it is then just not cached.
    // The file is PNG whatever format was downloaded.
    advert->image = houseads::ToTexture(*request->image());
    std::string png = houseads::EncodePng(*request->image());
    request.reset();
    m_Retries.Succeeded(RetryKey(*advert));
    if (!png.empty()) houseads::WriteFileAtomic(savePath, png);
    AdvertImageDownloaded(advert->slotId);
}

// ---------------------------------------------------------------- slots

QVHouseAdSlot& PluginInterface::QVHouseAdManager::GetAdsWithSlotID(const std::string& slot) {
    QVHouseAdSlot fresh;
    fresh.Name = slot;
    // The first call with no store yet creates it and returns an empty slot kept outside it, so a
    // later call for the same name still builds the real one.
    if (!m_AdSlots) {
        m_AdSlots.emplace();
        m_Unstored = fresh;
        return m_Unstored;
    }
    for (auto& existing : *m_AdSlots)
        if (existing.Name == slot) return existing;
    auto place = [&](const std::shared_ptr<QVHouseAd>& ad) {
        if (ad->defaultAd)
            fresh.DefaultAdvert = ad;
        else
            fresh.AddAdvert(ad);
    };
    if (!m_AdvertList.empty()) {
        // The slot name may be a part of the advert's id: a slot "MENU" takes "MENU_1" and
        // "MENU_2". Adverts for installed games are left out here.
        for (const auto& ad : m_AdvertList)
            if (ad->slotId.find(slot) != std::string::npos && !ad->gameInstalled) {
                if (!tempAds) tempAds.emplace();
                tempAds->push_back(ad);
            }
        if (tempAds) {
            for (const auto& ad : *tempAds)
                if (ad->slotId.find(slot) != std::string::npos) {
                    engine::Log::Info("HOUSEADS - TempAds: = " + ad->adURL);
                    place(ad);
                }
        } else {
            for (const auto& ad : m_AdvertList) {
                engine::Log::Info("HOUSEADS - AllAds: = " + ad->adURL);
                if (ad->slotId.find(slot) != std::string::npos) place(ad);
            }
        }
    }
    fresh.Reverse();
    m_AdSlots->push_back(std::move(fresh));
    // The reference is for immediate use, as in GetAdFromSlot: the next list download empties the
    // store it points into.
    return m_AdSlots->back();
}

std::shared_ptr<QVHouseAd> PluginInterface::QVHouseAdManager::GetAdFromSlot(const std::string& slot,
                                                                            AdvertType type) {
    return GetAdsWithSlotID(slot).GetNextAdvert(type);
}

std::shared_ptr<QVHouseAd> PluginInterface::QVHouseAdManager::GetAdvertAtSlot(const std::string& slot,
                                                                              bool allowNullImage) {
    for (const auto& ad : m_AdvertList) {
        if (ad->slotId.find(slot) == std::string::npos) continue;
        // The first match decides: if its picture is missing the answer is null, even when a later
        // match has one. Installed games are not filtered out here.
        if (!allowNullImage && !ad->image) {
            engine::Log::Info("QVHouseAdManager: QVHouseAd slot found for id '" + slot +
                              "' but no image has downloaded yet.");
            return nullptr;
        }
        return ad;
    }
    engine::Log::Info("QVHouseManager: Failed to find a matching QVHouseAd slot for Id '" + slot + "'.");
    return nullptr;
}
