#pragma once
// URL escaping and a small URI parser.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Text.h"

namespace engine {

// Form-style escaping: letters, digits and "-._~" stay, a space becomes "+", every
// other byte becomes %XX (UTF-8 text is escaped byte by byte).
std::string UrlEscape(std::string_view text);
// The reverse is UrlUnescape in engine/core/Text.h, shared with the tools.

// The parts of an absolute URI. The scheme and host are lower-cased; the port is the
// scheme's default (80, 443) when the text names none, -1 when the scheme has none.
struct Uri {
    std::string scheme;
    std::string host;
    int port = -1;
    std::string path;   // "/" when empty
    std::string query;  // without "?"
    std::string fragment;

    // Empty for text that is not an absolute URI (relative paths, no scheme, bad syntax).
    static std::optional<Uri> Parse(std::string_view text);
    bool IsHttp() const { return scheme == "http" || scheme == "https"; }
};

// A host name of this machine: "localhost", "[::1]" or an address 127.x.x.x written as four
// decimal parts. Only these may be reached over plain http where a setting allows it.
bool IsLoopbackHost(std::string_view host);

}  // namespace engine
