#pragma once
// Files and downloads shared by the house adverts and the more-games page: the house-ad
// folder, file names made from downloaded slot ids, whole-file writes, cached pictures,
// the limits every download of them obeys and the growing delay between failed tries.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class UITexture;
struct WebImage;
}  // namespace engine

namespace houseads {

constexpr uint64_t kMaxListBytes = 1u << 20;
constexpr uint64_t kMaxPictureBytes = 2u << 20;
constexpr int kMaxPictureSide = 2048;
constexpr uint64_t kMaxVideoBytes = 20u << 20;
// Cached pictures are our own PNGs of at most kMaxPictureSide a side; anything far larger
// is not one of them.
constexpr uint64_t kMaxCachedPictureBytes = 24u << 20;

// "HouseAds/" under the persistent data folder, with the trailing slash.
std::string Folder();
// A slot id as a file name part: kept when it is made of [A-Za-z0-9_-] only, else a hash.
std::string SafeName(const std::string& slotId);
// The path of a file in the folder; none (and a log line) when it would lie outside it.
std::optional<std::string> PathInFolder(const std::string& fileName);
// Writes the whole file through a temporary file and a rename, so a reader never finds
// half a file; false (with a log line) on any failure, leaving the old file as it was.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// Whole file text; none when missing, unreadable or over maxBytes.
std::optional<std::string> ReadFile(const std::string& path, uint64_t maxBytes);
// A cached picture: none when the file is missing; none with the error line
// errorPrefix + path when it does not decode or a side is 20 pixels or less.
std::shared_ptr<engine::UITexture> GetLocalImage(const std::string& path, const std::string& errorPrefix);
// A downloaded picture as the UI texture and its PNG bytes.
std::shared_ptr<engine::UITexture> ToTexture(const engine::WebImage& image);
std::string EncodePng(const engine::WebImage& image);
// Media are fetched over http and https only.
bool IsWebAddress(const std::string& url);

// When each failing item may be tried again: 2 s after its first failure, then 4, 8 ...
// up to 5 minutes, on the engine's wall clock (which tests replace).
class RetryDelays {
public:
    static constexpr int kFirstSeconds = 2;
    static constexpr int kMaxSeconds = 300;

    bool Ready(const std::string& key) const;
    // Records a failure; returns the delay now set, in seconds.
    int Failed(const std::string& key);
    void Succeeded(const std::string& key) { state_.erase(key); }
    void Clear() { state_.clear(); }

private:
    struct State {
        int failures = 0;
        std::chrono::system_clock::time_point next;
    };
    std::map<std::string, State> state_;
};

}  // namespace houseads
