#pragma once
// Number texts in the game's one fixed culture: digits grouped in threes with
// ",", "." as the decimal point, "-" before negatives ("-1,234.50"). Every
// culture-dependent text of the library goes through here, so the device's
// locale never changes what is shown or logged.
#include <chrono>
#include <string>

namespace QVUtils::Culture {

// Whole number, optionally grouped, zero-padded to at least minDigits digits.
std::string Integer(long long value, bool grouped, int minDigits = 1);
std::string UnsignedInteger(unsigned long long value, bool grouped, int minDigits = 1);

// Fixed number of decimals (0 to 99), halves rounded away from zero on the
// value's shortest exact text; a result that rounds to zero has no sign.
// NaN and infinities give "NaN", "Infinity" and "-Infinity".
std::string Fixed(double value, int decimals, bool grouped);

// Shortest text that reads back as the same value, in exponent form ("1E+15")
// only for very large or very small magnitudes. asFloat uses float precision.
std::string Shortest(double value, bool asFloat = false);

// The long date text: weekday, two-digit day, month name, four-digit year
// ("Saturday, 26 December 2026"). A date that does not exist gives "".
std::string LongDate(int year, int month, int day);
// The long date of a moment in the device's local time zone (the engine's clock when omitted).
std::string LongDate(std::chrono::system_clock::time_point when);
std::string LongDateToday();

}  // namespace QVUtils::Culture
