// The long date text of the fixed culture: weekday, two-digit day, English month, year.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "foundation/utility/Culture.h"
#include "tests/support/TestSupport.h"

namespace {

using QVUtils::Culture::LongDate;

TEST(LongDate, NamesTheWeekdayDayMonthAndYear) {
    struct Case {
        int y, m, d;
        const char* text;
    };
    const Case cases[] = {
        {2026, 12, 26, "Saturday, 26 December 2026"},
        {2016, 12, 1, "Thursday, 01 December 2016"},
        {2000, 2, 29, "Tuesday, 29 February 2000"},  // a leap day of a leap century
        {2024, 1, 1, "Monday, 01 January 2024"},
        {1999, 12, 31, "Friday, 31 December 1999"},
        {2023, 2, 29, ""},  // no such day
        {1900, 2, 29, ""},  // not a leap year
        {2024, 13, 1, ""},
        {2024, 4, 31, ""},
        {2024, 4, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LongDate(c.y, c.m, c.d), c.text) << c.y << "-" << c.m << "-" << c.d;
}

TEST(LongDate, TodayFollowsTheEngineClockInLocalTime) {
    engine::Time::SetClock([] { return test::LocalTime(2016, 12, 24, 23, 59, 0); });
    EXPECT_EQ(QVUtils::Culture::LongDateToday(), "Saturday, 24 December 2016");
    engine::Time::SetClock([] { return test::LocalTime(2016, 12, 25, 0, 0, 30); });
    EXPECT_EQ(QVUtils::Culture::LongDateToday(), "Sunday, 25 December 2016");
    engine::Time::SetClock({});
}

}  // namespace
