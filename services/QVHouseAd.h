#pragma once
// One house advert or more-games entry of the publisher's advert list.
#include <memory>
#include <optional>
#include <string>

namespace engine {
class UITexture;
}

// The kind of advert a renderer asks for; Small and FullScreen each keep one rotation.
enum class AdvertType { Small = 0, FullScreen = 1, Inactive = 2 };

struct QVHouseAd {
    bool HD = false;
    bool active = false;
    bool defaultAd = false;
    bool gameInstalled = false;
    int updateTime = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::string slotId;
    // The advertised game's store package id.
    std::string adURL;
    // The image's address, or the video's when it contains ".mp4".
    std::string imageURL;
    // The cached video file, once chosen.
    std::optional<std::string> videoClipPath;
    // The advert's picture once loaded.
    std::shared_ptr<engine::UITexture> image;
    bool isVideo = false;

    // Opens the advertised game's store page; true when it opened.
    bool AdvertPressed() const;
};
