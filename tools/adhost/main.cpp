// adhost --dir DIR [--port P] [--country CC]: serves the advert lists and media of DIR on
// 127.0.0.1 until interrupted. Point the game's "HouseAds/AndroidLink" setting at the
// printed address; the more-games list is read from "/ad/71.json" of the same host.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <chrono>

#include "tools/adhost/AdHost.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage() {
    std::fprintf(stderr, "usage: adhost --dir DIR [--port P] [--country CC]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    adhost::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        std::string value = argv[++i];
        if (arg == "--dir") options.folder = value;
        else if (arg == "--port") options.port = std::atoi(value.c_str());
        else if (arg == "--country") options.country = value;
        else return Usage();
    }
    if (options.folder.empty() || !std::filesystem::is_directory(options.folder)) {
        std::fprintf(stderr, "adhost: --dir must name a folder\n");
        return Usage();
    }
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
