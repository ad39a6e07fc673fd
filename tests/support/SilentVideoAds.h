#pragma once
// A video service that takes every show and never reports its result, as a device's service
// can fail to. It draws nothing, so nothing covers the game while it "plays".
#include <memory>
#include <string>

#include "engine/platform/VideoAds.h"

namespace test {

class SilentVideoAds : public engine::VideoAds {
public:
    int shows = 0;
    void Initialize(const std::string&) override { initialized_ = true; }
    bool isInitialized() const override { return initialized_; }
    bool IsReady(const std::string&) const override { return initialized_; }
    void Show(const std::string&, std::function<void(engine::ShowResult)>) override { ++shows; }
    void SetMetaData(const std::string&, const std::string&, const std::string&) override {}

    // Installs one as the video service (the services' reset puts the stand-in back).
    static SilentVideoAds& Install() {
        auto service = std::make_unique<SilentVideoAds>();
        SilentVideoAds& ref = *service;
        engine::VideoAds::SetBackend(std::move(service));
        return ref;
    }

private:
    bool initialized_ = false;
};

}  // namespace test
