#include "engine/render/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void VideoPlayer::Play() {
    if (!playing_) Log::Info("VideoPlayer: playing \"" + url + "\" (no video decoder; nothing is shown)");
    playing_ = true;
    paused_ = false;
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    playing_ = paused_ = false;
    time_ = 0.0;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    if (playing_) time_ += Time::deltaTime();
}

}  // namespace engine
