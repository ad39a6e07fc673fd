/*
 * Turns a package id or the publisher's name into a store link and opens it, reporting whether
 * that worked. Both go through StoreLinks first, and one that yields no link is logged and opens
 * nothing.
 */
#include "services/QVHouseAdInterface.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "services/QVHouseAd.h"
#include "services/StoreLinks.h"

bool QVHouseAdInterface::OpenHouseAdUrl(const std::string& urlLink, const std::string&) {
    // The id comes from a downloaded list: it must not be able to shape the link.
    if (!StoreLinks::IsPackageId(urlLink)) {
        // The rejected text is left out of the log line, and the false result keeps QVAdRenderer
        // from counting a click.
        engine::Log::Error("QVHouseAdInterface: not opening a store page for a malformed package id");
        return false;
    }
    return StoreLinks::Open(StoreLinks::StoreAppPrefix + urlLink);
}

bool QVHouseAdInterface::OpenMoreGamesPage() {
    auto url = StoreLinks::DeveloperPageUrl(engine::Settings::Get(DeveloperSetting));
    if (!url) {
        engine::Log::Warning("QVHouseAdInterface: the publisher's store page is not configured");
        return false;
    }
    return engine::Application::OpenURL(*url);
}

bool QVHouseAd::AdvertPressed() const {
    return QVHouseAdInterface::OpenHouseAdUrl(adURL);
}
