// The stored time of the last advert-list download: ISO 8601 in UTC, and anything unreadable
// asks for a new download.
#include <chrono>
#include <ctime>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "services/QVHouseAdManager.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(AdvertUpdateStampTest, AnUnreadableStampCountsAsUpdateRequired) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    // tm_mon counts from 0, so 2 is March, and timegm reads the fields as UTC whatever the local
    // zone, which matches the Z in the stored text.
    tm.tm_mday = 10;
    tm.tm_hour = 10;
    auto stamp = std::chrono::system_clock::from_time_t(timegm(&tm));
    struct Case {
        const char* stored;
        int minutesLater;
        bool required;
    };
    // Thirty minutes is still fresh and exactly sixty is already due. The unreadable rows use zero
    // minutes, so only the failed reading can ask for an update.
    const Case cases[] = {
        {"2026-03-10T10:00:00Z", 30, false},
        {"2026-03-10T10:00:00Z", 60, true},
        {"", 0, true},
        {"garbage", 0, true},
        {"03/10/2026 10:00:00", 0, true},
        {"2026-03-10 10:00:00", 0, true},
    };
    auto* manager = PluginInterface::HouseAdInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::SetString("TimeOfLastAdvertUpdate", c.stored);
        auto now = stamp + std::chrono::minutes(c.minutesLater);
        // The clock copies now, because the local variable ends with each pass while the clock
        // stays set.
        engine::Time::SetClock([now] { return now; });
        EXPECT_EQ(manager->RequiresXmlUpdate(), c.required);
    }
}

}  // namespace
