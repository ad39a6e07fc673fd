// adhost --dir DIR [--port P] [--country CC]: serves the advert lists and media of DIR, and
// the consent region lookup, on 127.0.0.1 until interrupted (the README's advert-host section
// says which settings point the game at it).
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Text.h"
#include "tools/adhost/AdHost.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

int Usage(const std::string& problem = "") {
    if (!problem.empty()) std::fprintf(stderr, "adhost: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: adhost --dir DIR [--port P] [--country CC]\n");
    return 2;
}

// A port number of 0 (any free port) to 65535, the whole text; none otherwise.
std::optional<int> ParsePort(const std::string& text) {
    int port = 0;
    if (!engine::ParseWhole(text, port) || port < 0 || port > 65535) return std::nullopt;
    return port;
}
}  // namespace

int main(int argc, char** argv) {
    adhost::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        std::string value = argv[++i];
        if (arg == "--dir") {
            options.folder = value;
        } else if (arg == "--port") {
            auto port = ParsePort(value);
            if (!port) return Usage("--port needs a number from 0 to 65535, not \"" + value + "\"");
            options.port = *port;
        } else if (arg == "--country") {
            bool letters = value.size() == 2 && std::isalpha(static_cast<unsigned char>(value[0])) &&
                           std::isalpha(static_cast<unsigned char>(value[1]));
            if (!value.empty() && !letters)
                return Usage("--country needs a two-letter code (or \"\" for none), not \"" + value + "\"");
            for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            options.country = value;
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (options.folder.empty() || !std::filesystem::is_directory(options.folder))
        return Usage("--dir must name a folder");
    try {
        adhost::AdHost host(options);
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::printf("adhost: serving %s at %s\n", options.folder.c_str(), host.Url().c_str());
        std::fflush(stdout);
        while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
