/*
 * Turns downloaded house-ad data into files and textures and back, and times the retries of failed
 * downloads. SafeName yields names that PathInFolder accepts; the resulting path is what
 * WriteFileAtomic, ReadFile and GetLocalImage work on. The free functions keep no state of their
 * own, while RetryDelays holds a failure count and a next-try time for each key.
 */
#include "services/QVHouseAdMedia.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"

namespace fs = std::filesystem;

namespace houseads {

std::string Folder() {
    return engine::Application::persistentDataPath() + "/HouseAds/";
}

// An empty id is hashed too, so the result is never empty and never holds a slash or a dot.
std::string SafeName(const std::string& slotId) {
    bool plain = !slotId.empty() && std::all_of(slotId.begin(), slotId.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
    if (plain) return slotId;
    // FNV-1a: stable across runs, so the cached file is found again next launch.
    uint64_t h = 1469598103934665603ull;
    // Reading the bytes as unsigned keeps the hash the same whether plain char is signed or not; a
    // sign-extended byte would flip the upper bits of h as well.
    for (unsigned char c : slotId) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Needs 18 bytes: the letter h, sixteen zero-padded hex digits and the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "h%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::optional<std::string> PathInFolder(const std::string& fileName) {
    // The folder ends with a slash, so its parent_path is the folder itself.
    fs::path folder = fs::path(Folder()).lexically_normal();
    // Normalising works on the text alone, so the check also holds before the folder exists. The
    // name must be a single component: "a.png" passes, while "../a.png", "..", "." and an empty
    // name are refused.
    fs::path full = (folder / fileName).lexically_normal();
    bool inside = !fileName.empty() && fileName.find_first_of("/\\") == std::string::npos &&
                  fileName != "." && fileName != ".." && full.parent_path() == folder.parent_path();
    if (!inside) {
        engine::Log::Error("HouseAds: refusing a file outside the house-ad folder: " + fileName);
        return std::nullopt;
    }
    return full.string();
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    // A failure here is not tested, because opening the temporary file below then fails and is
    // reported.
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The temporary file sits beside its target so that the rename stays within one file system,
    // and the process id keeps two processes from writing the same one.
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the test brings out errors of bytes still in the buffer, such as a full
        // disk. The closing brace then closes the file before it is renamed.
        out.flush();
        if (!out) {
            engine::Log::Error("HouseAds: could not write " + path);
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        engine::Log::Error("HouseAds: could not replace " + path + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path, uint64_t maxBytes) {
    std::error_code ec;
    // A missing file returns without a log line; only an oversized or unmeasurable one is logged.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    auto size = fs::file_size(path, ec);
    if (ec || size > maxBytes) {
        engine::Log::Error("HouseAds: file too large or unreadable: " + path);
        return std::nullopt;
    }
    return engine::ReadFile(path);
}

std::shared_ptr<engine::UITexture> GetLocalImage(const std::string& path, const std::string& errorPrefix) {
    std::error_code ec;
    // Checked apart from ReadFile, whose empty result cannot tell a missing file, the normal
    // uncached case, from a bad one that deserves the error line.
    if (!fs::exists(path, ec)) return nullptr;
    auto bytes = ReadFile(path, kMaxCachedPictureBytes);
    std::shared_ptr<engine::Texture2D> texture = bytes ? engine::Texture2D::Decode(*bytes) : nullptr;
    // Both sides must exceed 20: 21 by 21 is accepted, 20 by 300 is not.
    if (!texture || texture->width() <= 20 || texture->height() <= 20) {
        engine::Log::Error(errorPrefix + path);
        return nullptr;
    }
    return engine::UITexture::FromTexture(*texture);
}

std::shared_ptr<engine::UITexture> ToTexture(const engine::WebImage& image) {
    return std::make_shared<engine::UITexture>(image.width, image.height, 4, image.pixels);
}

std::string EncodePng(const engine::WebImage& image) {
    // The texture keeps its bottom row first; the download has its top row first.
    const size_t row = static_cast<size_t>(image.width) * 4;
    // Rows are copied in mirrored order: with a height of 3, row 0 lands in row 2, row 1 stays and
    // row 2 lands in row 0. The pixels must hold width * 4 * height bytes.
    std::vector<uint8_t> flipped(image.pixels.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(row * y), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * (image.height - 1 - y)));
    engine::Texture2D texture(image.width, image.height);
    // An empty string means the texture did not take the pixels, so callers must check before
    // writing the result.
    if (!texture.SetPixels32(image.width, image.height, std::move(flipped))) return {};
    return texture.EncodeToPNG();
}

bool IsWebAddress(const std::string& url) {
    auto uri = engine::Uri::Parse(url);
    return uri && uri->IsHttp() && !uri->host.empty();
}

// A key with no recorded failure is ready at once.
bool RetryDelays::Ready(const std::string& key) const {
    auto it = state_.find(key);
    return it == state_.end() || engine::Time::Now() >= it->second.next;
}

int RetryDelays::Failed(const std::string& key) {
    State& s = state_[key];
    int delay = kFirstSeconds;
    // Doubles once per earlier failure: the third failure has two before it, giving 2, 4, 8. The
    // eighth gives 256, the ninth reaches 512 and is cut to 300. Stopping at the limit keeps the
    // int from overflowing however long the failures go on.
    for (int i = 0; i < s.failures && delay < kMaxSeconds; ++i) delay *= 2;
    delay = std::min(delay, kMaxSeconds);
    ++s.failures;
    s.next = engine::Time::Now() + std::chrono::seconds(delay);
    return delay;
}

}  // namespace houseads
