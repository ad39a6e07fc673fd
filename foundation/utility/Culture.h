#pragma once
// Number texts in the game's one fixed culture: digits grouped in threes with
// ",", "." as the decimal point, "-" before negatives ("-1,234.50"). Every
// culture-dependent text of the library goes through here, so the device's
// locale never changes what is shown or logged.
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

}  // namespace QVUtils::Culture
