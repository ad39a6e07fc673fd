#pragma once
// Helpers of the house-advert tests: a persistent data folder of its own, pictures,
// the files of the folder and stepping until downloads settle.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestSupport.h"

namespace houseadtest {

inline std::string Png(int w, int h) {
    engine::Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, engine::Color(x / float(w), y / float(h), 0.5f, 1.0f));
    return t.EncodeToPNG();
}

// A PNG header that claims a size; the pixel data is not there (nothing should get that far).
inline std::string ClaimedPng(uint32_t w, uint32_t h) {
    auto be = [](std::string& s, uint32_t v) {
        for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    std::string chunk = "IHDR";
    be(chunk, w);
    be(chunk, h);
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : chunk) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    be(png, 13);
    png += chunk;
    be(png, crc ^ 0xffffffffu);
    png += std::string(64, '\0');
    return png;
}

// Every file under a folder, by path relative to it, with its bytes.
inline std::map<std::string, std::string> Files(const std::string& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(root, ec))
        if (e.is_regular_file())
            out[std::filesystem::relative(e.path(), root).string()] = test::ReadFile(e.path());
    return out;
}

// Steps frames until `busy` has been false (and no request is in flight) for a few frames.
template <class Busy>
void Settle(Busy busy, double seconds = 10.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int idle = 0;
    while (std::chrono::steady_clock::now() < deadline && idle < 5) {
        test::StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        idle = (busy() || engine::WebRequest::ActiveCount() > 0) ? 0 : idle + 1;
    }
}

class DataFolder {
public:
    DataFolder() : previous_(engine::Application::persistentDataPath()) {
        engine::Application::setPersistentDataPath(dir_.path());
    }
    ~DataFolder() { engine::Application::setPersistentDataPath(previous_); }
    std::string File(const std::string& name) const { return dir_.File(name); }
    const std::string& path() const { return dir_.path(); }

private:
    test::TempDir dir_;
    std::string previous_;
};

}  // namespace houseadtest
