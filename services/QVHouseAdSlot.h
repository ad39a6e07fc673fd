#pragma once
// One slot of house adverts: the adverts whose slot id contains the slot's name, handed
// out in turn. The turn belongs to the advert type, shared by every slot of that type.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/QVHouseAd.h"

class QVHouseAdSlot {
public:
    std::string Name;
    std::shared_ptr<QVHouseAd> DefaultAdvert;
    static int currentAdIndex[2];
    static bool isFirstAdSet[2];
    std::vector<std::shared_ptr<QVHouseAd>> m_AdList;

    void AddAdvert(std::shared_ptr<QVHouseAd> ad) { m_AdList.push_back(std::move(ad)); }
    // None (with an error line) for an empty slot or a type without a rotation.
    std::shared_ptr<QVHouseAd> GetNextAdvert(AdvertType type);
    void Reverse();

    // Forgets both rotations (tests).
    static void ResetRotation();

private:
    // Names of slots whose emptiness has been logged since they last handed out an advert.
    static std::set<std::string>& EmptySlotsReported();
};
