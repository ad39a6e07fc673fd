#pragma once
// Bounds for JSON from outside (server replies, downloaded or stored records). The JSON
// library parses without recursion, but copying, comparing and writing a value recurse once
// per level, so a text nested a hundred thousand deep would overflow the stack later on. Texts
// are measured before they are parsed, without building anything.
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// How deep arrays and objects nest in a JSON text: 0 for a bare value, 1 for [1], 2 for
// [{}]. Brackets inside strings do not count. Stops counting once past limit (then limit + 1).
inline int JsonNesting(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return limit + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// The text parsed, or a discarded value (is_discarded()) when it is not JSON or nests deeper
// than maxDepth; never throws.
template <class Json = nlohmann::json>
Json ParseJsonWithin(std::string_view text, int maxDepth) {
    if (JsonNesting(text, maxDepth) > maxDepth) return Json(nlohmann::json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

}  // namespace engine
