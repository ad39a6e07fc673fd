/*
 * Cuts the query and fragment off addresses and recognises secret field names, for code that is
 * about to write a log line.
 */
#include "foundation/network/LogRedaction.h"

#include <algorithm>
#include <cctype>

namespace QVUtils {

std::string RedactUrl(std::string_view url) {
    // Whichever mark comes first decides: "a?b#c" becomes "a?[redacted]", while "a#b?c" becomes
    // just "a".
    size_t cut = url.find_first_of("?#");
    if (cut == std::string_view::npos) return std::string(url);
    std::string out(url.substr(0, cut));
    if (url[cut] == '?') out += "?[redacted]";
    return out;
}

bool IsSecretField(std::string_view key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "token" || lower == "api-key" || lower == "api_key";
}

}  // namespace QVUtils
