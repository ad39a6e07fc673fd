/*
 * Builds number and date texts by hand from digits, without consulting the locale. Integers pass
 * through Digits, which pads and then groups; Fixed and Shortest take the digits from to_chars and
 * lay them out themselves, after NonFinite has dealt with values that have no digits. The LongDate
 * overload for a moment converts it to a local calendar date and hands that to the one that checks
 * and formats.
 */
#include "foundation/utility/Culture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/core/Time.h"

namespace QVUtils::Culture {

namespace {

std::string Group(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // The comma goes in wherever a multiple of three digits remains: for "1234567" at i = 1
        // and i = 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string Digits(unsigned long long magnitude, bool grouped, int minDigits) {
    std::string digits = std::to_string(magnitude);
    // Padding comes before grouping, so the added zeros are grouped too: 7 with four digits
    // becomes "0,007".
    if (minDigits > 0 && digits.size() < static_cast<size_t>(minDigits))
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return grouped ? Group(digits) : digits;
}

bool NonFinite(double value, std::string& out) {
    if (std::isnan(value))
        out = "NaN";
    else if (std::isinf(value))
        out = value > 0 ? "Infinity" : "-Infinity";
    else
        return false;
    return true;
}

}  // namespace

std::string Integer(long long value, bool grouped, int minDigits) {
    // Negating as unsigned keeps the lowest long long valid; its magnitude does not fit the signed
    // type.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string text = Digits(magnitude, grouped, minDigits);
    return value < 0 ? "-" + text : text;
}

std::string UnsignedInteger(unsigned long long value, bool grouped, int minDigits) {
    return Digits(value, grouped, minDigits);
}

std::string Fixed(double value, int decimals, bool grouped) {
    std::string special;
    if (NonFinite(value, special)) return special;
    decimals = std::clamp(decimals, 0, 99);
    // Large enough for any finite double: at most 309 whole digits, or a fraction of under 400.
    char buf[512];
    // Without a precision, to_chars gives the shortest digits that read back the same. Rounding
    // that text turns 1.005 into "1.01" at two decimals, although the stored binary value lies
    // slightly below 1.005.
    auto res = std::to_chars(buf, buf + sizeof(buf), std::fabs(value), std::chars_format::fixed);
    std::string text(buf, res.ptr);
    size_t dot = text.find('.');
    std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);

    // Must be read before the resize, which cuts off the deciding digit.
    bool roundUp = frac.size() > static_cast<size_t>(decimals) && frac[static_cast<size_t>(decimals)] >= '5';
    frac.resize(static_cast<size_t>(decimals), '0');
    if (roundUp) {
        std::string all = whole + frac;
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[static_cast<size_t>(i)] == '9') {
                all[static_cast<size_t>(i)] = '0';
            } else {
                ++all[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran past the first digit, so the number grows: 9.99 at one decimal goes from
        // "99" to "00" to "100", then splits into "10.0".
        if (i < 0) all.insert(all.begin(), '1');
        whole = all.substr(0, all.size() - frac.size());
        frac = all.substr(all.size() - frac.size());
    }
    // Tested after rounding, so -0.001 at two decimals gives "0.00" without a sign.
    bool zero = std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; }) &&
                std::all_of(frac.begin(), frac.end(), [](char c) { return c == '0'; });
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += grouped ? Group(whole) : whole;
    if (decimals > 0) out += "." + frac;
    return out;
}

std::string Shortest(double value, bool asFloat) {
    std::string special;
    if (NonFinite(value, special)) return special;
    // Equality also holds for negative zero, which therefore loses its sign.
    if (value == 0.0) return "0";
    char buf[64];
    auto res = asFloat ? std::to_chars(buf, buf + sizeof(buf), static_cast<float>(value),
                                       std::chars_format::scientific)
                       : std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);  // "-d.ddde+XX"
    bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    size_t e = sci.find('e');
    int exponent = std::atoi(sci.c_str() + e + 1);
    std::string digits = sci.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());

    std::string out;
    // Exponent -5 still gives "0.00001", while -6 switches to "1E-06"; at the upper end 15 is the
    // first to switch.
    if (exponent >= 15 || exponent < -5) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        std::string exp = std::to_string(std::abs(exponent));
        if (exp.size() < 2) exp.insert(0, "0");
        out += std::string("E") + (exponent < 0 ? "-" : "+") + exp;
    } else if (exponent < 0) {
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        // Digits "125" with exponent 1 have two whole digits, giving "12.5"; "15" with exponent 3
        // is filled up to "1500".
        size_t wholeLen = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= wholeLen) {
            out = digits + std::string(wholeLen - digits.size(), '0');
        } else {
            out = digits.substr(0, wholeLen) + "." + digits.substr(wholeLen);
        }
    }
    return negative ? "-" + out : out;
}

std::string LongDate(int year, int month, int day) {
    static const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
    static const char* kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                   "Thursday", "Friday", "Saturday"};
    // The month must be in range before it indexes the tables below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return "";
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int lengths[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > lengths[month - 1]) return "";
    // Weekday from the civil date (Sakamoto's method), independent of any locale or time zone.
    static const int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as part of the previous year, so a leap day affects only the
    // dates after it.
    int y = month < 3 ? year - 1 : year;
    // For 26 December 2026: 2026 + 506 - 20 + 5 + 4 + 26 = 2547, and 2547 % 7 = 6, Saturday.
    int weekday = (y + y / 4 - y / 100 + y / 400 + t[month - 1] + day) % 7;
    return std::string(kDays[weekday]) + ", " + (day < 10 ? "0" : "") + std::to_string(day) + " " +
           kMonths[month - 1] + " " + Digits(static_cast<unsigned long long>(year), false, 4);
}

std::string LongDate(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    // tm counts years from 1900 and months from 0.
    return LongDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string LongDateToday() {
    return LongDate(engine::Time::Now());
}

}  // namespace QVUtils::Culture
