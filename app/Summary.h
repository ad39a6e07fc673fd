#pragma once
// The headless run's closing line: "summary: frames=N key=value ...".
// Game folders add their figures in the order they register.
#include <functional>
#include <string>

namespace app {

class Summary {
public:
    static void Add(const std::string& key, std::function<std::string()> value);
    static std::string Line(int frames);
    static void Clear();
};

}  // namespace app
