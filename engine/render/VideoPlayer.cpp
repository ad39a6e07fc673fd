#include "engine/render/VideoPlayer.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Cloneable(other), url(other.url), isLooping(other.isLooping), playOnAwake(other.playOnAwake) {}

bool VideoPlayer::OpenSource() {
    if (openedUrl_ == url) return decoder_ != nullptr;
    openedUrl_ = url;
    decoder_.reset();
    hasNext_ = failed_ = false;
    std::error_code ec;
    if (url.find("://") != std::string::npos || !std::filesystem::is_regular_file(url, ec)) {
        Log::Warning("VideoPlayer: \"" + url + "\" is not a local file; nothing is shown");
        failed_ = true;
        return false;
    }
    auto decoder = std::make_unique<VideoDecoder>();
    if (!decoder->Open(url)) {
        Log::Warning("VideoPlayer: cannot play \"" + url + "\": " + decoder->error());
        failed_ = true;
        return false;
    }
    decoder_ = std::move(decoder);
    return true;
}

void VideoPlayer::Play() {
    if (playing_) return;
    if (!paused_) {
        clipTime_ = 0.0;
        frames_ = 0;
        if (OpenSource()) {
            decoder_->Rewind();
            hasNext_ = false;
        }
    }
    playing_ = true;
    paused_ = false;
    if (decoder_) ShowFramesUpTo(clipTime_);
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    playing_ = paused_ = false;
    time_ = clipTime_ = 0.0;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    if (!playing_) return;
    double dt = Time::deltaTime();
    time_ += dt;
    clipTime_ += dt;
    if (decoder_) ShowFramesUpTo(clipTime_);
}

// Shows the last frame due by clipTime; at the end of the stream a looping player starts over.
void VideoPlayer::ShowFramesUpTo(double clipTime) {
    bool shown = false;
    // Frames due by now are caught up at most this many per call: a frame step is at most a third
    // of a second, so only a clip whose frames all claim one instant comes near it, and such a
    // clip must not decode itself whole in every frame of the game.
    constexpr int kMostFramesPerCall = 30;
    for (int guard = 0; guard < kMostFramesPerCall; ++guard) {
        if (!hasNext_) {
            hasNext_ = decoder_->NextFrame(next_, nextTime_);
            if (!hasNext_) {
                if (!decoder_->error().empty()) {
                    // A broken clip is dropped, as one that never opened: logged once, nothing shown.
                    Log::Warning("VideoPlayer: cannot play \"" + url + "\": " + decoder_->error());
                    decoder_.reset();
                    texture_.reset();
                    failed_ = true;
                    return;
                }
                if (!isLooping || frames_ == 0 || !decoder_->Rewind()) {
                    playing_ = false;  // the end: the last frame stays on screen
                    return;
                }
                clipTime_ = clipTime = 0.0;
                continue;
            }
        }
        if (nextTime_ > clipTime && (shown || frames_ > 0)) break;
        if (!texture_) texture_ = std::make_shared<Texture2D>(1, 1);
        texture_->SetPixels32(decoder_->width(), decoder_->height(), std::move(next_));
        next_ = {};
        hasNext_ = false;
        shown = true;
        ++frames_;
    }
    if (shown) texture_->Apply();
}

}  // namespace engine
