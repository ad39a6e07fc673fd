#pragma once
// The more-games page: the publisher's other games, from the house-advert list.
#include <vector>

#include "menus/IMenu.h"
#include "services/QVHouseAd.h"

class OstrelMoreGamesManager : public IMenu {
public:
    // The entries of the more-games list in list order; empty until it was fetched
    // or read from its cache.
    std::vector<QVHouseAd> adverts;
};
