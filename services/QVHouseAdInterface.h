#pragma once
// Opens store pages for house adverts.
#include <string>

class QVHouseAdInterface {
public:
    // The store's web host and the publisher's name on it, for the publisher's page.
    static constexpr const char* StoreWebHostSetting = "house_ads.store_web_host";
    static constexpr const char* DeveloperSetting = "house_ads.developer";

    // A store package id: two or more dot-joined parts, each a letter then letters,
    // digits or underscores.
    static bool IsPackageId(const std::string& id);
    // Opens the store app's page of the package; an id of another form is refused.
    static void OpenHouseAdUrl(const std::string& urlLink, const std::string& fromSlotId = "");
    static void OpenMoreGamesPage();
};
