#pragma once
// A video player's state: source, play, pause, stop, looping and the playing
// time. There is no video decoder in this engine: nothing is shown on screen.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class VideoPlayer : public Cloneable<VideoPlayer, Behaviour> {
public:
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

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
};

}  // namespace engine
