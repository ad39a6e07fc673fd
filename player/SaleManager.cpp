/*
 * Answers whether the weekend sale is on and how long until it ends or starts. The weekday gives a
 * number of days, SecondsUntilMidnight turns that into real seconds, and CountdownText formats
 * them. Nothing is stored between calls.
 */
#include "player/SaleManager.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Time.h"

namespace {

using Clock = std::chrono::system_clock;

std::tm LocalNow(std::time_t& now) {
    now = Clock::to_time_t(engine::Time::Now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Seconds from now to local midnight `days` after today. mktime works out the
// real instant, so a daylight-saving change in between counts as the hour it is.
long long SecondsUntilMidnight(int days) {
    auto nowPoint = engine::Time::Now();
    std::time_t now = Clock::to_time_t(nowPoint);
    std::tm target{};
    localtime_r(&now, &target);
    // May run past the end of the month; mktime carries it over, so January 31 plus 1 is February
    // 1.
    target.tm_mday += days;
    target.tm_hour = target.tm_min = target.tm_sec = 0;
    target.tm_isdst = -1;
    std::time_t end = std::mktime(&target);
    auto remaining = Clock::from_time_t(end) - nowPoint;
    return std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
}

}  // namespace

bool SaleManager::IsSaleDay() {
    std::time_t now;
    std::tm local = LocalNow(now);
    return local.tm_wday == 0 || local.tm_wday == 6;
}

std::string SaleManager::TimeUntilSaleEnd() {
    std::time_t now;
    int w = LocalNow(now).tm_wday;
    // Sunday (0) is 1 day from Monday, Saturday (6) is 2.
    return CountdownText(SecondsUntilMidnight(w == 0 ? 1 : 8 - w));
}

std::string SaleManager::TimeUntilNextSale() {
    std::time_t now;
    int w = LocalNow(now).tm_wday;
    // Friday (5) gives 1 and Sunday 6; Saturday itself gives 7, the following weekend.
    return CountdownText(SecondsUntilMidnight(w < 6 ? 6 - w : 7));
}

std::tm SaleManager::Next(const std::tm& curr, DayOfWeek dayOfWeek) {
    int target = static_cast<int>(dayOfWeek);
    std::tm probe = curr;
    probe.tm_isdst = -1;
    std::mktime(&probe);  // fills in the weekday of curr's date
    int w = probe.tm_wday;
    std::tm next = curr;
    // Wednesday to Wednesday is 3 + 7 - 3 = 7, never 0.
    next.tm_mday += w < target ? target - w : target + 7 - w;
    next.tm_isdst = -1;
    std::mktime(&next);
    return next;
}

std::string SaleManager::CountdownText(long long seconds) {
    // 90061 seconds become "1 DAYS 01:01:01".
    long long days = seconds / 86400;
    int h = static_cast<int>(seconds / 3600 % 24);
    int m = static_cast<int>(seconds / 60 % 60);
    int s = static_cast<int>(seconds % 60);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld DAYS %02d:%02d:%02d", days, h, m, s);
    return buf;
}
