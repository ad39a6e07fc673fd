#pragma once
// Opens store pages for house adverts, through the one store-link mapping (StoreLinks).
#include <string>

class QVHouseAdInterface {
public:
    // The publisher's name on the store, for its page of games.
    static constexpr const char* DeveloperSetting = "house_ads.developer";

    // Opens the store page of the package ("market://details?id=" + the id, as the store app
    // names it); an id of another form opens nothing. True when a page was opened.
    static bool OpenHouseAdUrl(const std::string& urlLink, const std::string& fromSlotId = "");
    static bool OpenMoreGamesPage();
};
