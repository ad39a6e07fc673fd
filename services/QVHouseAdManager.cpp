#include "services/QVHouseAdManager.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/NativeBridge.h"
#include "engine/prefs/Prefs.h"

namespace {
const char* kLastUpdateKey = "TimeOfLastAdvertUpdate";

std::string HouseAdFolder() {
    return engine::Application::persistentDataPath() + "/HouseAds/";
}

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
    out = std::chrono::system_clock::from_time_t(timegm(&tm));
    return true;
}

template <class T>
T ParseNumber(const char* text, T fallback) {
    std::string_view s(text);
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return fallback;
    return value;
}

QVHouseAd AdFromNode(const pugi::xml_node& node) {
    QVHouseAd ad;
    ad.slotId = node.attribute("slotid").as_string();
    if (*node.attribute("updatetime").as_string())
        ad.updateTime = ParseNumber<int>(node.attribute("updatetime").as_string(), 0);
    ad.adURL = node.attribute("adurl").as_string();
    ad.imageURL = node.attribute("imgurl").as_string();
    ad.HD = std::string_view(node.attribute("hd").as_string()) == "true";
    if (*node.attribute("x").as_string()) ad.x = ParseNumber<float>(node.attribute("x").as_string(), 0.0f);
    if (*node.attribute("y").as_string()) ad.y = ParseNumber<float>(node.attribute("y").as_string(), 0.0f);
    ad.active = std::string_view(node.attribute("active").as_string()) == "1";
    ad.gameInstalled = !ad.adURL.empty() && engine::NativeBridge::Get().IsPackageInstalled(ad.adURL);
    return ad;
}
}  // namespace

std::string PluginInterface::QVHouseAdManager::HouseAdUrls::GetUrlForCurrentPlatform() {
    std::string link = engine::Settings::Get(LinkSetting);
    if (!link.empty()) return link;
    return GetKey("HouseAds/AndroidLink").value_or("");
}

std::string PluginInterface::QVHouseAdManager::xmlCacheFilePath() const {
    return HouseAdFolder() + "advertCache.xml";
}

void PluginInterface::QVHouseAdManager::GetXMLFromServer(bool force) {
    LoadXmlFromCache();
    if (force || (RequiresXmlUpdate() && !HouseAdUrls::GetUrlForCurrentPlatform().empty()))
        StartRoutine(DownloadXmlFromServer());
}

bool PluginInterface::QVHouseAdManager::RequiresXmlUpdate() const {
    std::string stamp = engine::Prefs::GetString(kLastUpdateKey);
    std::chrono::system_clock::time_point last;
    if (stamp.empty() || !ParseUtcStamp(stamp, last)) return true;
    return engine::Time::Now() - last >= std::chrono::minutes(MINUTES_BEFORE_XML_REFRESH);
}

void PluginInterface::QVHouseAdManager::LoadXmlFromCache() {
    std::error_code ec;
    std::string path = xmlCacheFilePath();
    if (std::filesystem::is_regular_file(path, ec)) {
        auto size = std::filesystem::file_size(path, ec);
        if (ec || size > kMaxListBytes) {
            engine::Log::Error("QVHouseAdManager: advert cache too large or unreadable: " + path);
        } else {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            m_XmlSrc = text.str();
        }
    }
    if (m_XmlSrc.empty()) {
        engine::Log::Info("QVHouseAdManager: XML Cache Not Found");
        return;
    }
    engine::Log::Info("XML = \n" + m_XmlSrc);
    ParseXmlFile();
}

void PluginInterface::QVHouseAdManager::ParseXmlFile() {
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(m_XmlSrc.data(), m_XmlSrc.size());
    if (!parsed) {
        // A broken list leaves the adverts as they were.
        engine::Log::Error(std::string("QVHouseAdManager: advert list is not valid XML: ") +
                           parsed.description());
        return;
    }
    std::vector<QVHouseAd> list = m_AdvertList;
    for (pugi::xpath_node found : doc.select_nodes("//ad")) {
        QVHouseAd ad = AdFromNode(found.node());
        bool known = false;
        for (auto& entry : list) {
            if (entry.slotId != ad.slotId) continue;
            known = true;
            if (entry.updateTime != ad.updateTime) entry = ad;
            break;
        }
        if (!known) list.push_back(std::move(ad));
    }
    m_AdvertList = std::move(list);
}

engine::Routine PluginInterface::QVHouseAdManager::DownloadXmlFromServer() {
    if (m_IsDownloadingNewXML) co_return;
    m_IsDownloadingNewXML = true;
    co_await engine::Seconds(2.0f);
    std::string link = HouseAdUrls::GetUrlForCurrentPlatform();
    engine::Log::Info("HouseAdUrls.GetUrlForCurrentPlatform() = " + link);
    co_await DownloadXML(link + "/true");
    engine::Log::Info("XML = " + m_XmlSrc);
    if (!m_XmlSrc.empty())
        ParseXmlFile();
    else
        engine::Log::Error("Advert XML source was empty! From link: " + link + "/true");
    m_IsDownloadingNewXML = false;
}

engine::Routine PluginInterface::QVHouseAdManager::DownloadXML(std::string url) {
    if (url.empty() || url == "/true") {
        engine::Log::Error("QVHouseAdManager: Xml download string was empty");
        co_return;
    }
    auto request = engine::WebRequest::Get(url);
    co_await engine::WaitRequest(request);
    if (request->isNetworkError() || request->isHttpError()) {
        engine::Log::Error("Xml Download Error(" + url + "): " + request->error());
        co_return;
    }
    if (request->data().size() > kMaxListBytes) {
        engine::Log::Error("Xml Download Error(" + url + "): list too large");
        co_return;
    }
    m_XmlSrc = request->text();
    for (const auto& [name, value] : request->responseHeaders())
        if (name == "IP_COUNTRY") m_Country_Code = value;
    downloaded = true;
    engine::Prefs::SetString(kLastUpdateKey, UtcStamp(engine::Time::Now()));
    engine::Prefs::Save();
    engine::Log::Info("QVHouseAdManager xml = " + m_XmlSrc);
    engine::Prefs::SetString("HOUSEADXML", m_XmlSrc);
    std::error_code ec;
    std::filesystem::create_directories(HouseAdFolder(), ec);
    std::ofstream out(xmlCacheFilePath(), std::ios::binary | std::ios::trunc);
    out << m_XmlSrc;
    if (!out) engine::Log::Error("QVHouseAdManager: could not write the advert cache " + xmlCacheFilePath());
}
