// The silent output: no device, the same voice state, driven by game time.
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Keeps for each voice the state a real device would keep, and moves it forward in Update, so that
// clips still progress and end without any sound. Calls with an unknown handle are ignored.
class SilentBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }

    // Handles count up from 1, which leaves 0 free to mean no voice.
    Voice CreateVoice() override {
        Voice v = next_++;
        voices_[v] = State{};
        return v;
    }
    void DestroyVoice(Voice v) override { voices_.erase(v); }

    // Restarts the voice and lifts a pause, but keeps its loop, pitch, gain and low-pass settings.
    // A null clip leaves it not playing.
    void Start(Voice v, const std::shared_ptr<AudioClip>& clip, float offset) override {
        State* s = Find(v);
        if (!s) return;
        s->clip = clip;
        s->playing = clip != nullptr;
        s->paused = false;
        s->position = std::max(0.0f, offset);
        // Time starts to count from the next frame: the frame it starts in has already been timed.
        s->startFrame = Time::frameCount();
    }
    void Stop(Voice v) override {
        if (State* s = Find(v)) {
            s->playing = s->paused = false;
            s->position = 0.0f;
        }
    }
    // Pause is a flag on top of playing, which stays true meanwhile; this is how IsPaused tells a
    // paused voice from a stopped one.
    void Pause(Voice v) override {
        if (State* s = Find(v); s && s->playing) s->paused = true;
    }
    void Resume(Voice v) override {
        if (State* s = Find(v); s && s->playing) s->paused = false;
    }
    bool IsPlaying(Voice v) const override {
        const State* s = Find(v);
        return s && s->playing && !s->paused;
    }
    bool IsPaused(Voice v) const override {
        const State* s = Find(v);
        return s && s->playing && s->paused;
    }
    float Position(Voice v) const override {
        const State* s = Find(v);
        return s ? s->position : 0.0f;
    }
    // There is no upper limit here: a position past the end is wrapped or ended by the next Update
    // that advances the voice.
    void SetPosition(Voice v, float seconds) override {
        if (State* s = Find(v)) s->position = std::max(0.0f, seconds);
    }
    void SetGain(Voice v, float gain) override {
        if (State* s = Find(v)) s->gain = gain;
    }
    void SetPitch(Voice v, float pitch) override {
        if (State* s = Find(v)) s->pitch = pitch;
    }
    void SetLooping(Voice v, bool loop) override {
        if (State* s = Find(v)) s->loop = loop;
    }
    void SetLowPass(Voice v, float cutoffHz) override {
        if (State* s = Find(v)) s->lowPass = cutoffHz;
    }
    float LowPass(Voice v) const override {
        const State* s = Find(v);
        return s ? s->lowPass : 0.0f;
    }
    void SetMasterGain(float) override {}

    // Moves the playing voices on by one frame and ends or wraps those that have reached the end
    // of their clip.
    void Update(float dt) override {
        int frame = Time::frameCount();
        for (auto& [id, s] : voices_) {
            if (!s.playing || s.paused || !s.clip || s.startFrame == frame) continue;
            float length = s.clip->length();
            // Pitch scales the step: 0.02 s at pitch 1.5 moves 0.03 s. A pitch of zero or below
            // holds the voice in place while it still counts as playing.
            s.position += dt * std::max(0.0f, s.pitch);
            if (s.position < length) continue;
            // The remainder carries over, so loops keep time: in a 2 s clip, 1.95 + 0.1 gives 2.05
            // and wraps to 0.05. An empty clip must not get here, as fmod by zero gives NaN; it
            // stops instead, even when looping.
            if (s.loop && length > 0.0f) {
                s.position = std::fmod(s.position, length);
            } else {
                s.playing = false;
                s.position = 0.0f;
            }
        }
    }

private:
    struct State {
        std::shared_ptr<AudioClip> clip;
        bool playing = false, paused = false, loop = false;
        float position = 0.0f, pitch = 1.0f, gain = 1.0f, lowPass = 0.0f;
        // No frame yet; Start sets the real one.
        int startFrame = -1;
    };
    State* Find(Voice v) {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }
    const State* Find(Voice v) const {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }
    std::unordered_map<Voice, State> voices_;
    Voice next_ = 1;
};

}  // namespace

// Needs no device, so unlike the OpenAL factory it has no error to report.
std::unique_ptr<AudioBackend> MakeSilentAudioBackend() {
    return std::make_unique<SilentBackend>();
}

}  // namespace engine
