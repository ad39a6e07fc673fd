// The OpenAL Soft output: one AL source per voice, one AL buffer per clip, and
// the EFX low-pass filter where the device offers it. Sources are 2D (they sit
// on the listener).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A clip's device buffer; deleted with the clip while the device that made it is open.
struct ClipBuffer {
    // Zero means no buffer was made, and the destructor then has nothing to delete.
    ALuint id = 0;
    std::weak_ptr<bool> device;
    ~ClipBuffer() {
        // The weak pointer tells whether the backend object still exists, and the flag behind it
        // whether its device is still in use. Both are checked because a clip can outlive the
        // backend, and a buffer id means nothing once its device is gone.
        if (auto open = device.lock(); open && *open && id) alDeleteBuffers(1, &id);
    }
};

// Maps voice handles to AL sources. A call with an unknown or destroyed handle does nothing, or
// returns false or 0.
class OpenALBackend : public AudioBackend {
public:
    // May stop halfway and leave device_ or context_ set; the destructor copes with either being
    // null, so a failed Open needs no cleanup of its own.
    bool Open(std::string& error) {
        device_ = alcOpenDevice(nullptr);
        if (!device_) {
            error = "no OpenAL device could be opened";
            return false;
        }
        context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_)) {
            error = "no OpenAL context could be made";
            return false;
        }
        // Without the extension the four pointers stay null, and genFilters_ alone then serves as
        // the test for filter support.
        if (alcIsExtensionPresent(device_, "ALC_EXT_EFX")) {
            genFilters_ = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
            deleteFilters_ = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
            filteri_ = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
            filterf_ = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
        }
        const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        deviceName_ = name ? name : "";
        return true;
    }

    // The order matters. The flag goes down first, so clips released by voices_.clear() no longer
    // touch their buffers. Sources and filters are deleted while the context is still current, and
    // the device is closed last, after its context.
    ~OpenALBackend() override {
        *open_ = false;
        for (auto& [v, s] : voices_) ReleaseVoice(s);
        voices_.clear();
        if (context_) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    const char* name() const override { return "openal"; }
    const std::string& deviceName() const { return deviceName_; }
    bool hasLowPass() const { return genFilters_ != nullptr; }

    Voice CreateVoice() override {
        ALuint src = 0;
        // Clears any older error, so that the check below sees only the result of alGenSources.
        alGetError();
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("AudioSource: the OpenAL device has no free source");
            return 0;
        }
        // Relative to the listener at distance zero, so the listener's position has no effect on
        // the sound.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
        // Handles come from a counter and not from the AL source name, which AL may hand out
        // again; an old handle therefore doesn't reach a newer voice. Counting starts at 1 because
        // 0 reports failure.
        Voice v = next_++;
        voices_[v] = VoiceState{src, 0, 0.0f, nullptr};
        return v;
    }
    void DestroyVoice(Voice v) override {
        auto it = voices_.find(v);
        if (it == voices_.end()) return;
        ReleaseVoice(it->second);
        voices_.erase(it);
    }

    void Start(Voice v, const std::shared_ptr<AudioClip>& clip, float offset) override {
        VoiceState* s = Find(v);
        if (!s || !clip) return;
        // AL refuses a new buffer on a playing or paused source, so it is stopped first.
        alSourceStop(s->source);
        alSourcei(s->source, AL_BUFFER, static_cast<ALint>(BufferFor(*clip)));
        // Holding the clip keeps its buffer alive while the source uses it. The previous clip is
        // let go only now, after its buffer has been detached, since AL will not delete a buffer
        // that is still attached to a source.
        s->clip = clip;
        // Set before the play call, so the sound begins at the offset and not at the start of the
        // clip.
        alSourcef(s->source, AL_SEC_OFFSET, std::max(0.0f, offset));
        alSourcePlay(s->source);
    }
    void Stop(Voice v) override {
        if (VoiceState* s = Find(v)) alSourceStop(s->source);
    }
    void Pause(Voice v) override {
        if (VoiceState* s = Find(v); s && State(*s) == AL_PLAYING) alSourcePause(s->source);
    }
    void Resume(Voice v) override {
        // Only a paused source is resumed: alSourcePlay on a playing one would start it again from
        // the beginning, and on a stopped one would replay a finished clip.
        if (VoiceState* s = Find(v); s && State(*s) == AL_PAUSED) alSourcePlay(s->source);
    }
    bool IsPlaying(Voice v) const override {
        const VoiceState* s = Find(v);
        return s && State(*s) == AL_PLAYING;
    }
    bool IsPaused(Voice v) const override {
        const VoiceState* s = Find(v);
        return s && State(*s) == AL_PAUSED;
    }
    float Position(Voice v) const override {
        const VoiceState* s = Find(v);
        if (!s) return 0.0f;
        ALfloat t = 0.0f;
        alGetSourcef(s->source, AL_SEC_OFFSET, &t);
        return t;
    }
    void SetPosition(Voice v, float seconds) override {
        if (VoiceState* s = Find(v)) alSourcef(s->source, AL_SEC_OFFSET, std::max(0.0f, seconds));
    }
    // AL rejects a negative gain and would keep the old one, so negative values become silence.
    void SetGain(Voice v, float gain) override {
        if (VoiceState* s = Find(v)) alSourcef(s->source, AL_GAIN, std::max(0.0f, gain));
    }
    void SetPitch(Voice v, float pitch) override {
        // OpenAL takes only positive pitches; 0 comes out as the slowest it allows.
        if (VoiceState* s = Find(v)) alSourcef(s->source, AL_PITCH, std::max(pitch, 1e-3f));
    }
    void SetLooping(Voice v, bool loop) override {
        if (VoiceState* s = Find(v)) alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    // The cutoff is stored before the check for filter support, so LowPass reports what was asked
    // for even on a device that cannot filter. A cutoff of 0 or less means no filter.
    void SetLowPass(Voice v, float cutoffHz) override {
        VoiceState* s = Find(v);
        if (!s) return;
        s->lowPass = cutoffHz;
        if (!genFilters_) return;
        if (cutoffHz <= 0.0f) {
            alSourcei(s->source, AL_DIRECT_FILTER, AL_FILTER_NULL);
            return;
        }
        // The filter object is made on first use and kept for the life of the voice, also while it
        // is detached.
        if (!s->filter) {
            genFilters_(1, &s->filter);
            filteri_(s->filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        }
        // EFX sets the gain at a fixed 5 kHz: take what a one-pole filter at the cutoff passes there.
        float ratio = 5000.0f / cutoffHz;
        // At a cutoff of 5000 the ratio is 1 and the gain 1/sqrt(2), about 0.71; at 1000 the ratio
        // is 5 and the gain 1/sqrt(26), about 0.20. A lower cutoff thus gives a duller sound.
        float gainHF = 1.0f / std::sqrt(1.0f + ratio * ratio);
        filterf_(s->filter, AL_LOWPASS_GAIN, 1.0f);
        filterf_(s->filter, AL_LOWPASS_GAINHF, std::clamp(gainHF, 0.0f, 1.0f));
        // The source takes a copy of the filter's settings when it is attached, so it must be
        // attached again after each change.
        alSourcei(s->source, AL_DIRECT_FILTER, static_cast<ALint>(s->filter));
    }
    float LowPass(Voice v) const override {
        const VoiceState* s = Find(v);
        return s ? s->lowPass : 0.0f;
    }
    void SetMasterGain(float gain) override { alListenerf(AL_GAIN, std::max(0.0f, gain)); }
    // AL advances its sources by itself, so the frame time is not needed.
    void Update(float) override {}

private:
    // What is kept for each voice; filter is 0 until a low-pass is first set.
    struct VoiceState {
        ALuint source;
        ALuint filter;
        float lowPass;
        std::shared_ptr<AudioClip> clip;
    };

    // The state is asked from AL each time, because a clip that ends changes it without any call
    // here. If the query fails, the voice counts as stopped.
    ALint State(const VoiceState& s) const {
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        return state;
    }
    VoiceState* Find(Voice v) {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }
    const VoiceState* Find(Voice v) const {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }
    // Frees the AL objects but leaves the map entry, which the caller must remove. The source goes
    // before the filter it may be using.
    void ReleaseVoice(VoiceState& s) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
        if (s.filter && deleteFilters_) deleteFilters_(1, &s.filter);
    }
    // Uploads a clip once per backend and caches the buffer on the clip, so voices playing the
    // same clip share it. A buffer whose device token has expired belongs to an earlier backend
    // and is replaced by a new upload.
    ALuint BufferFor(const AudioClip& clip) {
        if (auto* b = static_cast<ClipBuffer*>(clip.backendData().get()); b && !b->device.expired())
            return b->id;
        auto b = std::make_shared<ClipBuffer>();
        b->device = open_;
        alGenBuffers(1, &b->id);
        const auto& d = clip.data();
        // The size is in bytes, not samples: one second of stereo at 44100 Hz is 88200 samples, or
        // 176400 bytes.
        alBufferData(b->id, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, d.data(),
                     static_cast<ALsizei>(d.size() * sizeof(int16_t)), clip.frequency());
        clip.backendData() = b;
        return b->id;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::string deviceName_;
    // This is the only lasting owner; clip buffers hold weak pointers, which expire when the
    // backend is destroyed.
    std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
    LPALGENFILTERS genFilters_ = nullptr;
    LPALDELETEFILTERS deleteFilters_ = nullptr;
    LPALFILTERI filteri_ = nullptr;
    LPALFILTERF filterf_ = nullptr;
    std::unordered_map<Voice, VoiceState> voices_;
    Voice next_ = 1;
};

}  // namespace

// On failure returns null with the reason in error, and the half-opened backend is destroyed on
// the way out.
std::unique_ptr<AudioBackend> MakeOpenALAudioBackend(std::string& error) {
    auto b = std::make_unique<OpenALBackend>();
    if (!b->Open(error)) return nullptr;
    Log::Info("Audio: OpenAL device \"" + b->deviceName() + "\"" +
              (b->hasLowPass() ? "" : " (no low-pass filter available)"));
    return b;
}

}  // namespace engine
