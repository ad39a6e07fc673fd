#pragma once
// Weekend sale calendar: the sale runs from Saturday 00:00 to Monday 00:00 local
// time. Every answer is worked out from the engine's wall clock when asked.
#include <ctime>
#include <string>

class SaleManager {
public:
    enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

    static bool IsSaleDay();
    // "<days> DAYS hh:mm:ss" until the next Monday 00:00.
    static std::string TimeUntilSaleEnd();
    // "<days> DAYS hh:mm:ss" until the next Saturday 00:00.
    static std::string TimeUntilNextSale();
    // The first day after curr's day that falls on dayOfWeek, at curr's time of day (local).
    static std::tm Next(const std::tm& curr, DayOfWeek dayOfWeek);

    // Remaining seconds written as a countdown.
    static std::string CountdownText(long long seconds);
};
