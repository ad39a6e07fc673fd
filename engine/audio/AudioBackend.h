#pragma once
// What the audio components ask of an output: voices that play one clip each.
// Two backends sit side by side: OpenAL Soft, and a silent one that keeps the
// same state and lets a voice end once its clip's length at its pitch has passed
// in game time.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    using Voice = int;  // 0 is none
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice v) = 0;
    // Starts the clip from offset seconds.
    virtual void Start(Voice v, const std::shared_ptr<AudioClip>& clip, float offset) = 0;
    virtual void Stop(Voice v) = 0;
    virtual void Pause(Voice v) = 0;
    virtual void Resume(Voice v) = 0;
    // Sounding now: started, not paused, not finished.
    virtual bool IsPlaying(Voice v) const = 0;
    virtual bool IsPaused(Voice v) const = 0;
    virtual float Position(Voice v) const = 0;
    virtual void SetPosition(Voice v, float seconds) = 0;
    virtual void SetGain(Voice v, float gain) = 0;
    virtual void SetPitch(Voice v, float pitch) = 0;
    virtual void SetLooping(Voice v, bool loop) = 0;
    // A cutoff of 0 or less removes the filter.
    virtual void SetLowPass(Voice v, float cutoffHz) = 0;
    virtual float LowPass(Voice v) const = 0;
    virtual void SetMasterGain(float gain) = 0;
    // Once per frame with the game frame time.
    virtual void Update(float deltaTime) = 0;
};

std::unique_ptr<AudioBackend> MakeSilentAudioBackend();
// None when no device can be opened; error says why.
std::unique_ptr<AudioBackend> MakeOpenALAudioBackend(std::string& error);

}  // namespace engine
