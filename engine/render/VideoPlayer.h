#pragma once
// A video player: source, play, pause, stop, looping and the playing time. A local file is
// decoded (FFmpeg) into `texture()`, one frame at a time as game time passes; a source that
// cannot be decoded keeps the player's state and shows nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VideoDecoder.h"

namespace engine {

class VideoPlayer : public Cloneable<VideoPlayer, Behaviour> {
public:
    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer& other);
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    std::string url;  // a local file path or a URL
    bool isLooping = false;
    bool playOnAwake = true;

    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Seconds played since Play (game time while playing; 0 after Stop).
    double time() const { return time_; }
    // The frame shown now; none until the first frame is decoded.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // Frames decoded since Play.
    int framesDecoded() const { return frames_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool OpenSource();
    void ShowFramesUpTo(double clipTime);

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
    double clipTime_ = 0.0;  // time inside the current loop
    std::string openedUrl_;
    bool failed_ = false;
    std::unique_ptr<VideoDecoder> decoder_;
    std::vector<uint8_t> next_;
    double nextTime_ = 0.0;
    bool hasNext_ = false;
    int frames_ = 0;
    std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
