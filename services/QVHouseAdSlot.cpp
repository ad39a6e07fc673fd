/*
 * Deals out a slot's adverts in list order and starts again at the end. The position is static and
 * kept per advert type, so a call on one slot also moves the turn of the others.
 */
#include "services/QVHouseAdSlot.h"

#include <algorithm>

#include "engine/core/Log.h"

int QVHouseAdSlot::currentAdIndex[2] = {0, 0};
bool QVHouseAdSlot::isFirstAdSet[2] = {false, false};

std::shared_ptr<QVHouseAd> QVHouseAdSlot::GetNextAdvert(AdvertType type) {
    // The statics have two entries, so other types must be turned away before the cast is used as
    // an index.
    if (type != AdvertType::Small && type != AdvertType::FullScreen) {
        engine::Log::Error("QVHouseAdSlot: no rotation for an inactive advert type");
        return nullptr;
    }
    const int t = static_cast<int>(type);
    if (!isFirstAdSet[t]) {
        isFirstAdSet[t] = true;
        currentAdIndex[t] = 0;
    }
    // A menu may ask every frame: an empty slot is reported when it becomes empty, not each time.
    if (m_AdList.empty()) {
        // insert reports true only for a name not yet in the set, which limits the log to one
        // line.
        if (EmptySlotsReported().insert(Name).second)
            engine::Log::Error("QVHouseAdSlot: Advert list was empty");
        return nullptr;
    }
    EmptySlotsReported().erase(Name);
    // The shared position may come from a longer list: after 4 adverts of one slot, a slot with 2
    // restarts at 0.
    if (currentAdIndex[t] >= static_cast<int>(m_AdList.size())) currentAdIndex[t] = 0;
    return m_AdList[static_cast<size_t>(currentAdIndex[t]++)];
}

void QVHouseAdSlot::Reverse() {
    std::reverse(m_AdList.begin(), m_AdList.end());
}

void QVHouseAdSlot::ResetRotation() {
    currentAdIndex[0] = currentAdIndex[1] = 0;
    isFirstAdSet[0] = isFirstAdSet[1] = false;
    EmptySlotsReported().clear();
}

std::set<std::string>& QVHouseAdSlot::EmptySlotsReported() {
    static std::set<std::string> names;
    return names;
}
