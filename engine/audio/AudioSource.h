#pragma once
// Audio components: a source that plays a clip (and overlapping one-shots), the
// listener, and a low-pass filter for the sources on its object.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Cloneable<AudioSource, Behaviour> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // the settings, not what is playing
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the one playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    // Playback rate: 1 is the clip's own; one-shots follow it too.
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    // Play the clip whenever the source is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }
    // Seconds into the clip; set while stopped, the next Play starts there.
    float time() const;
    void setTime(float seconds);

    // The clip or a one-shot is sounding (a paused source is not playing).
    bool isPlaying() const;

    // Starts the clip from the beginning; a paused source resumes where it was.
    // A disabled source or one on an inactive object does not play (logged).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once on top of whatever plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    // Re-reads the low-pass filter on this object (the filter calls it).
    void ApplyLowPass();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        AudioBackend::Voice voice;
        float scale;
    };
    // Voices of a replaced backend are forgotten.
    void CheckGeneration() const;
    AudioBackend::Voice MainVoice();
    float Gain(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    float Cutoff() const;
    void ReleaseVoices();
    bool CanPlay(const char* what) const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float startTime_ = 0.0f;
    mutable AudioBackend::Voice main_ = 0;
    mutable std::vector<OneShot> oneShots_;
    mutable unsigned generation_ = 0;
    int registryIndex_ = -1;
    friend struct AudioRegistry;
};

// The point the game listens from; its volume scales everything.
class AudioListener : public Cloneable<AudioListener, Behaviour> {
public:
    static float volume();
    static void setVolume(float volume);
};

// Takes the high frequencies out of the sources on its object.
class AudioLowPassFilter : public Cloneable<AudioLowPassFilter, Behaviour> {
public:
    float cutoffFrequency() const { return cutoffFrequency_; }
    void setCutoffFrequency(float hz);

protected:
    void OnEnable() override { Notify(); }
    void OnDisable() override { Notify(); }

private:
    void Notify();
    float cutoffFrequency_ = 5000.0f;
};

}  // namespace engine
