#pragma once
// Command-line options of the game executable.
#include <optional>
#include <string>
#include <vector>

namespace app {

// The scene a windowed game starts in; headless runs start in "main" unless told.
inline constexpr const char* kLoadingSceneName = "Loading";

struct Options {
    bool help = false;
    bool headless = false;
    int frames = -1;  // -1: run until quit (window) / 600 frames (headless)
    unsigned long long seed = 12345;
    int fps = 60;
    std::string dataDir;
    std::string resourcesDir;
    std::string scene = "main";
    bool sceneGiven = false;  // --scene was on the command line
    std::string script;
    std::string screenshot;
    std::string config;
    bool autoplay = false;
    bool bot = false;
    bool bench = false;
    bool stats = false;
    int width = 640, height = 960;
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
};

// Parses argv; on an error fills `error` and returns nullopt.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace app
