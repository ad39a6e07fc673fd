/*
 * Splits absolute URLs into their parts with libcurl's URL parser, escapes text for use in a
 * query, and recognises hosts that mean this machine. Parse lowers the scheme and host, and the
 * loopback test compares in lower case, so it can take the host as Parse stored it.
 */
#include "engine/net/Url.h"

#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <memory>

namespace engine {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::string Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* out = nullptr;
    // A part the URL does not have gives an empty string. curl allocates the text, so it is copied
    // and released with curl_free.
    if (curl_url_get(u, part, &out, flags) != CURLUE_OK || !out) return {};
    std::string s(out);
    curl_free(out);
    return s;
}

}  // namespace

std::string UrlEscape(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, where each byte becomes three characters.
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            // A space becomes '+', as in form data, so "a b&c" gives "a+b%26c".
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::optional<Uri> Uri::Parse(std::string_view text) {
    // A scheme is required: "name:" with a letter first, so relative paths never parse.
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u) return std::nullopt;
    std::string s(text);
    // The flag lets through schemes curl cannot transfer itself, such as an app's own.
    if (curl_url_set(u.get(), CURLUPART_URL, s.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    Uri uri;
    uri.scheme = Lower(Part(u.get(), CURLUPART_SCHEME));
    uri.host = Lower(Part(u.get(), CURLUPART_HOST));
    // With this flag an https URL without a port gives 443. A scheme with no known port gives
    // nothing, and uri.port keeps its initial value.
    std::string port = Part(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!port.empty()) std::from_chars(port.data(), port.data() + port.size(), uri.port);
    uri.path = Part(u.get(), CURLUPART_PATH);
    if (uri.path.empty()) uri.path.push_back('/');
    uri.query = Part(u.get(), CURLUPART_QUERY);
    uri.fragment = Part(u.get(), CURLUPART_FRAGMENT);
    return uri;
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (host.substr(0, 4) != "127.") return false;
    int parts = 1;
    size_t digits = 0;
    for (char c : host) {
        if (c == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    // Four parts of one to three digits are required, so "127.1" fails here and
    // "127.0.0.1.example" has already failed at the 'e'.
    return parts == 4 && digits > 0;
}

}  // namespace engine
