/*
 * Checks the weekend sale's day test, its two countdowns and its date step against fixed moments
 * in a fixed time zone. The fixture swaps the process's TZ, then pins the engine clock, and
 * SaleManager is called with no time passed in, so both must be set before a call. Cases that
 * cross a clock change show that countdowns measure elapsed time, while the date step keeps the
 * wall-clock time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/Time.h"
#include "player/SaleManager.h"
#include "tests/support/TestSupport.h"

namespace {

using Day = SaleManager::DayOfWeek;

// Central European time with its daylight-saving rules written out, so the
// tests need no zone database: summer time from the last Sunday of March 02:00
// to the last Sunday of October 03:00.
constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";

std::tm Local(int y, int mo, int d, int h, int mi, int s) {
    return test::LocalTm(y, mo, d, h, mi, s);
}

// TZ and the engine clock are process-wide, so TearDown must undo both or later tests would run in
// this zone at a frozen time.
class SaleManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because the pointer from getenv may go stale once setenv changes
        // the variable.
        if (const char* tz = std::getenv("TZ")) previousZone_ = tz;
        setenv("TZ", kZone, 1);
        // The C library has to reread TZ here; localtime_r, for one, is not bound to do it by
        // itself.
        tzset();
    }
    void TearDown() override {
        engine::Time::SetClock({});
        // An unset TZ and an empty one are different settings, hence the optional: no value means
        // the variable is removed again.
        if (previousZone_)
            setenv("TZ", previousZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Taken by value because mktime normalises the struct it is given, and the cases are const.
    // The milliseconds are added afterwards since time_t as used here counts whole seconds.
    void SetNow(std::tm local, int millis = 0) {
        auto at =
            std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(millis);
        // The lambda returns the same instant on each call, so the clock stands still between the
        // three expectations of a case.
        engine::Time::SetClock([at] { return at; });
    }

private:
    std::optional<std::string> previousZone_;
};

TEST_F(SaleManagerTest, SaleDayAndCountdownsThroughTheWeek) {
    struct Case {
        const char* what;
        std::tm now;
        int millis;
        bool saleDay;
        const char* untilEnd;
        const char* untilNext;
    };
    // The sale ends at Monday 00:00 and the next one starts at Saturday 00:00. From Saturday 10:00
    // that is 14 + 24 = 38 hours to the end, "1 DAYS 14:00:00"; during a sale the next start is
    // the following Saturday's.
    const Case cases[] = {
        {"Saturday morning", Local(2026, 12, 26, 10, 0, 0), 0, true, "1 DAYS 14:00:00", "6 DAYS 14:00:00"},
        {"last seconds of Sunday", Local(2026, 12, 27, 23, 59, 30), 0, true, "0 DAYS 00:00:30",
         "5 DAYS 00:00:30"},
        {"Wednesday noon", Local(2026, 12, 23, 12, 0, 0), 0, false, "4 DAYS 12:00:00", "2 DAYS 12:00:00"},
        {"Monday midnight is past the sale", Local(2026, 12, 21, 0, 0, 0), 0, false, "7 DAYS 00:00:00",
         "5 DAYS 00:00:00"},
        {"last second of Friday", Local(2026, 12, 25, 23, 59, 59), 0, false, "2 DAYS 00:00:01",
         "0 DAYS 00:00:01"},
        {"part seconds are cut off", Local(2026, 12, 27, 23, 59, 30), 500, true, "0 DAYS 00:00:29",
         "5 DAYS 00:00:29"},
        // The clocks go forward in the night to Sunday: the weekend is an hour shorter.
        {"Saturday before summer time", Local(2026, 3, 28, 10, 0, 0), 0, true, "1 DAYS 13:00:00",
         "6 DAYS 13:00:00"},
        // And back in the night to Sunday in autumn: an hour longer.
        {"Saturday before winter time", Local(2026, 10, 24, 10, 0, 0), 0, true, "1 DAYS 15:00:00",
         "6 DAYS 15:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetNow(c.now, c.millis);
        EXPECT_EQ(SaleManager::IsSaleDay(), c.saleDay);
        EXPECT_EQ(SaleManager::TimeUntilSaleEnd(), c.untilEnd);
        EXPECT_EQ(SaleManager::TimeUntilNextSale(), c.untilNext);
    }
}

TEST_F(SaleManagerTest, NextKeepsTheTimeOfDay) {
    struct Case {
        const char* what;
        std::tm from;
        Day day;
        int year, month, mday;
    };
    // The step is at least one day: a Monday asked for Monday moves 7 days on, not 0.
    const Case cases[] = {
        {"Monday to Monday is a week on", Local(2026, 12, 21, 9, 30, 0), Day::Monday, 2026, 12, 28},
        {"Monday to Friday is that week", Local(2026, 12, 21, 9, 30, 0), Day::Friday, 2026, 12, 25},
        {"Saturday to Sunday is the next day", Local(2026, 12, 26, 9, 30, 0), Day::Sunday, 2026, 12, 27},
        {"Thursday to Monday across the new year", Local(2026, 12, 31, 9, 30, 0), Day::Monday, 2027, 1, 4},
        // Across the change to summer time the wall clock stays at 09:30.
        {"Friday to Monday across summer time", Local(2026, 3, 27, 9, 30, 0), Day::Monday, 2026, 3, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::tm next = SaleManager::Next(c.from, c.day);
        EXPECT_EQ(next.tm_year + 1900, c.year);
        EXPECT_EQ(next.tm_mon + 1, c.month);
        EXPECT_EQ(next.tm_mday, c.mday);
        EXPECT_EQ(next.tm_wday, static_cast<int>(c.day));
        EXPECT_EQ(next.tm_hour, 9);
        EXPECT_EQ(next.tm_min, 30);
    }
}

// Takes plain seconds, so neither clock nor zone is needed: 137109 s is 1 day, 14 h, 5 min and 9
// s. Days are not padded, and the word stays DAYS for 1.
TEST(SaleManagerCountdown, WritesDaysThenPaddedTime) {
    EXPECT_EQ(SaleManager::CountdownText(86400 + 14 * 3600 + 5 * 60 + 9), "1 DAYS 14:05:09");
    EXPECT_EQ(SaleManager::CountdownText(12 * 86400 + 23 * 3600 + 59 * 60 + 59), "12 DAYS 23:59:59");
    EXPECT_EQ(SaleManager::CountdownText(10 * 3600 + 10 * 60 + 10), "0 DAYS 10:10:10");
}

}  // namespace
