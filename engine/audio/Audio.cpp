/*
 * Owns the one audio output of the process and plays sources through it. The backend is opened on
 * first use, and a generation number tells sources when the voices they hold belong to a closed
 * one. A source keeps one main voice for its own clip plus a separate voice for each one-shot, and
 * compares generations before touching either. Enabled sources sit in a registry that keeps a
 * frame hook running, which passes game time to the backend. Volume, pitch and filter changes are
 * pushed to the voices a source already holds.
 */
#include "engine/audio/Audio.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct AudioOutput {
    std::unique_ptr<AudioBackend> backend;
    unsigned generation = 1;
    // Kept apart from the backend so the volume can be set before an output is open and outlasts a
    // shutdown.
    float masterGain = 1.0f;
};

// Never freed: sources still alive while statics are torn down at exit reach it.
AudioOutput& Output() {
    static auto* o = new AudioOutput();
    return *o;
}

// The setting wins; the environment variable is read only when the setting is empty.
std::string WantedBackend() {
    std::string want = Settings::Get("audio.backend");
    if (want.empty())
        if (const char* env = std::getenv("GAME_AUDIO")) want = env;
    return want;
}

}  // namespace

AudioBackend& Audio::Backend() {
    AudioOutput& o = Output();
    if (!o.backend) {
        if (WantedBackend() == "silent") {
            o.backend = MakeSilentAudioBackend();
            Log::Info("Audio: using the silent backend, as the settings ask");
        } else {
            std::string error;
            o.backend = MakeOpenALAudioBackend(error);
            if (o.backend) {
                Log::Info("Audio: using the OpenAL Soft backend");
            } else {
                o.backend = MakeSilentAudioBackend();
                Log::Warning("Audio: " + error + "; using the silent backend");
            }
        }
        // A new backend has not seen volume changes made while no output was open, so it is given
        // the stored gain here.
        o.backend->SetMasterGain(o.masterGain);
    }
    return *o.backend;
}

// The generation moves only when a backend was really closed, so a repeated call changes nothing.
// While a source is enabled, the frame hook asks for the backend again and so opens a new one.
void Audio::Shutdown() {
    AudioOutput& o = Output();
    if (!o.backend) return;
    o.backend.reset();
    ++o.generation;
}

unsigned Audio::Generation() {
    return Output().generation;
}

// ---------------------------------------------------------------- per-frame driving

// Enabled sources; while there is one, a frame hook lets the backend follow game time.
struct AudioRegistry {
    std::vector<AudioSource*> list;
    int hook = 0;

    static AudioRegistry& Get() {
        static auto* r = new AudioRegistry();
        return *r;
    }
    void Add(AudioSource* s) {
        if (s->registryIndex_ >= 0) return;
        s->registryIndex_ = static_cast<int>(list.size());
        list.push_back(s);
        // The world drops its hooks when it is reset, which also empties this list.
        if (hook == 0)
            hook = World::AddFrameHook(
                World::Phase::PostUpdate, [] { Audio::Backend().Update(Time::deltaTime()); },
                World::Subsystem::Audio);
    }
    // keepHook: from a destructor, which runs without a disable only while the process exits.
    void Remove(AudioSource* s, bool keepHook = false) {
        if (s->registryIndex_ < 0) return;
        size_t i = static_cast<size_t>(s->registryIndex_);
        // The slot must still hold this source, so an out-of-date index never removes another one.
        if (i < list.size() && list[i] == s) {
            // The last entry fills the gap, so removal takes constant time but does not keep
            // order. Removing B from [A, B, C] moves C to slot 1, sets its index to 1 and leaves
            // [A, C].
            list[i] = list.back();
            list[i]->registryIndex_ = static_cast<int>(i);
            list.pop_back();
        }
        // Has to follow the swap: when the source is itself the last entry, the swap has just
        // written its old index back.
        s->registryIndex_ = -1;
        if (list.empty() && hook != 0 && !keepHook) {
            World::RemoveFrameHook(hook);
            hook = 0;
        }
    }
};

// ---------------------------------------------------------------- AudioSource

AudioSource::AudioSource(const AudioSource& o)
    : Cloneable<AudioSource, Behaviour>(o),
      clip_(o.clip_),
      loop_(o.loop_),
      pitch_(o.pitch_),
      volume_(o.volume_),
      mute_(o.mute_),
      playOnAwake_(o.playOnAwake_) {}

AudioSource::~AudioSource() {
    ReleaseVoices();
    AudioRegistry::Get().Remove(this, true);
}

// Forgets voice numbers from a closed backend without destroying them, since they mean nothing to
// its successor and could match voices made there. It is const because plain queries such as
// time() need it too.
void AudioSource::CheckGeneration() const {
    if (generation_ == Audio::Generation()) return;
    main_ = 0;
    oneShots_.clear();
    generation_ = Audio::Generation();
}

void AudioSource::ReleaseVoices() {
    CheckGeneration();
    // Asking for the backend would open an output, so a source without voices returns first. The
    // methods below do the same.
    if (!main_ && oneShots_.empty()) return;
    AudioBackend& b = Audio::Backend();
    if (main_) b.DestroyVoice(main_);
    for (const OneShot& s : oneShots_) b.DestroyVoice(s.voice);
    main_ = 0;
    oneShots_.clear();
}

// The main voice is made on first need and then reused. A result of 0 means none could be made,
// and the next call tries again.
AudioBackend::Voice AudioSource::MainVoice() {
    CheckGeneration();
    if (!main_) main_ = Audio::Backend().CreateVoice();
    return main_;
}

// Returns 0 when there is no active filter on the object, which the backend takes as removing the
// filter.
float AudioSource::Cutoff() const {
    SceneObject* o = sceneObject();
    if (!o) return 0.0f;
    auto* f = o->GetComponent<AudioLowPassFilter>();
    return f && f->isActiveAndEnabled() ? f->cutoffFrequency() : 0.0f;
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource: ") + what + " on a disabled audio source (\"" + name() + "\")");
    return false;
}

// Only the main voice stops; one-shots carry on with the clips they were started with. Setting the
// same clip again leaves playback undisturbed.
void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    CheckGeneration();
    if (main_) Audio::Backend().Stop(main_);
    clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    CheckGeneration();
    if (main_) Audio::Backend().SetLooping(main_, loop);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    CheckGeneration();
    // Null only when there are no voices, in which case neither line below uses it.
    AudioBackend* b = main_ || !oneShots_.empty() ? &Audio::Backend() : nullptr;
    if (main_) b->SetPitch(main_, pitch);
    for (const OneShot& s : oneShots_) b->SetPitch(s.voice, pitch);
}

void AudioSource::setVolume(float volume) {
    volume_ = volume;
    CheckGeneration();
    AudioBackend* b = main_ || !oneShots_.empty() ? &Audio::Backend() : nullptr;
    if (main_) b->SetGain(main_, Gain(1.0f));
    for (const OneShot& s : oneShots_) b->SetGain(s.voice, Gain(s.scale));
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    // Goes through setVolume so that the gain of each held voice is worked out again.
    setVolume(volume_);
}

float AudioSource::time() const {
    CheckGeneration();
    if (main_) {
        AudioBackend& b = Audio::Backend();
        if (b.IsPlaying(main_) || b.IsPaused(main_)) return b.Position(main_);
    }
    return startTime_;
}

// A playing or paused main voice is moved at once; otherwise the time waits for the next start.
// After setTime(2) on a stopped source, Play begins two seconds in, and a later start begins at 0
// again.
void AudioSource::setTime(float seconds) {
    CheckGeneration();
    if (main_) {
        AudioBackend& b = Audio::Backend();
        if (b.IsPlaying(main_) || b.IsPaused(main_)) {
            b.SetPosition(main_, seconds);
            return;
        }
    }
    startTime_ = seconds;
}

bool AudioSource::isPlaying() const {
    CheckGeneration();
    if (!main_ && oneShots_.empty()) return false;
    AudioBackend& b = Audio::Backend();
    if (main_ && b.IsPlaying(main_)) return true;
    for (const OneShot& s : oneShots_)
        if (b.IsPlaying(s.voice)) return true;
    return false;
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay("Play")) return;
    AudioBackend::Voice v = MainVoice();
    if (!v) return;
    AudioBackend& b = Audio::Backend();
    // The setters skip a voice that does not exist yet, so the current values are applied here
    // before it sounds.
    b.SetLooping(v, loop_);
    b.SetPitch(v, pitch_);
    b.SetGain(v, Gain(1.0f));
    b.SetLowPass(v, Cutoff());
    // A paused voice goes on from its position, leaving startTime_ unused. Paused one-shots are
    // not resumed here; UnPause does that.
    if (b.IsPaused(v)) {
        b.Resume(v);
        return;
    }
    b.Start(v, clip_, startTime_);
    startTime_ = 0.0f;
}

// The main voice is kept for the next Play, while one-shot voices are destroyed because nothing
// restarts them.
void AudioSource::Stop() {
    CheckGeneration();
    if (!main_ && oneShots_.empty()) return;
    AudioBackend& b = Audio::Backend();
    if (main_) b.Stop(main_);
    for (const OneShot& s : oneShots_) b.DestroyVoice(s.voice);
    oneShots_.clear();
}

void AudioSource::Pause() {
    CheckGeneration();
    if (!main_ && oneShots_.empty()) return;
    AudioBackend& b = Audio::Backend();
    if (main_) b.Pause(main_);
    for (const OneShot& s : oneShots_) b.Pause(s.voice);
}

void AudioSource::UnPause() {
    CheckGeneration();
    if (!main_ && oneShots_.empty()) return;
    AudioBackend& b = Audio::Backend();
    if (main_) b.Resume(main_);
    for (const OneShot& s : oneShots_) b.Resume(s.voice);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource: PlayOneShot without a clip (\"" + name() + "\")");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    CheckGeneration();
    AudioBackend& b = Audio::Backend();
    // Finished one-shots give their voices back first.
    std::erase_if(oneShots_, [&](const OneShot& s) {
        // A paused one-shot does not count as playing, but it must keep its voice so UnPause can
        // resume it.
        if (b.IsPlaying(s.voice) || b.IsPaused(s.voice)) return false;
        b.DestroyVoice(s.voice);
        return true;
    });
    AudioBackend::Voice v = b.CreateVoice();
    if (!v) return;
    b.SetLooping(v, false);
    b.SetPitch(v, pitch_);
    b.SetGain(v, Gain(volumeScale));
    b.SetLowPass(v, Cutoff());
    b.Start(v, clip, 0.0f);
    // The scale is stored with the voice so a later setVolume can recompute this one-shot's gain.
    oneShots_.push_back({v, volumeScale});
}

void AudioSource::ApplyLowPass() {
    CheckGeneration();
    if (!main_ && oneShots_.empty()) return;
    AudioBackend& b = Audio::Backend();
    float cutoff = Cutoff();
    if (main_) b.SetLowPass(main_, cutoff);
    for (const OneShot& s : oneShots_) b.SetLowPass(s.voice, cutoff);
}

void AudioSource::OnEnable() {
    AudioRegistry::Get().Add(this);
    if (playOnAwake_ && clip_) Play();
}

// The main voice is stopped but not destroyed; the destructor gives it back.
void AudioSource::OnDisable() {
    Stop();
    AudioRegistry::Get().Remove(this);
}

// ---------------------------------------------------------------- listener and filter

float AudioListener::volume() {
    return Output().masterGain;
}

void AudioListener::setVolume(float volume) {
    Output().masterGain = volume;
    // Reaches the backend only if one is open, so changing the volume does not open an output.
    if (Output().backend) Output().backend->SetMasterGain(volume);
}

void AudioLowPassFilter::setCutoffFrequency(float hz) {
    cutoffFrequency_ = hz;
    Notify();
}

// Each source on the same object looks up its cutoff again, so a disabled filter gives them 0.
void AudioLowPassFilter::Notify() {
    if (SceneObject* o = sceneObject())
        for (AudioSource* s : o->GetComponents<AudioSource>()) s->ApplyLowPass();
}

}  // namespace engine
