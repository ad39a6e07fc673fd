/*
 * Keeps keys with callbacks in a list and runs the callbacks only when Line is built, so the
 * figures are those of that moment.
 */
#include "app/Summary.h"

#include <utility>
#include <vector>

namespace app {

namespace {
std::vector<std::pair<std::string, std::function<std::string()>>>& Items() {
    static std::vector<std::pair<std::string, std::function<std::string()>>> items;
    return items;
}
}  // namespace

void Summary::Add(const std::string& key, std::function<std::string()> value) {
    for (auto& [k, v] : Items())
        if (k == key) {
            // A key added again keeps its place in the line.
            v = std::move(value);
            return;
        }
    Items().emplace_back(key, std::move(value));
}

std::string Summary::Line(int frames) {
    std::string s = "summary: frames=" + std::to_string(frames);
    // An empty callback still prints its key, as "key=".
    for (auto& [k, v] : Items()) s += " " + k + "=" + (v ? v() : std::string());
    return s;
}

void Summary::Clear() {
    Items().clear();
}

}  // namespace app
