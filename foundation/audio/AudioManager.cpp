/*
 * Plays effects through a pool of sources and two extra sources, and applies the music and effects
 * mutes. Start() builds the pool and an equally long list of pause marks; a slot index refers to
 * both. Playing takes a free slot, and the stop, pause and resume calls find a clip's slots by
 * comparing clips. Mutes only change volumes, so muted sounds run on and keep their slots. Saved
 * flags and the one-shot volume come through hooks that may be unset.
 */
#include "foundation/audio/AudioManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

using engine::AudioClip;
using engine::AudioSource;

engine::Ref<AudioManager> AudioManager::Manager;

namespace {

constexpr const char* kNullClip = "AudioManager: PlaySound() - * AudioClip == null *";

const char* BoolText(bool b) {
    return b ? "True" : "False";
}

}  // namespace

namespace {
bool LoadFlag(const char* key, bool fallback) {
    return AudioManager::LoadMuteFlag ? AudioManager::LoadMuteFlag(key, fallback) : fallback;
}
void SaveFlag(const char* key, bool muted) {
    if (AudioManager::SaveMuteFlag) AudioManager::SaveMuteFlag(key, muted);
}
float OneShotVolume() {
    return AudioManager::SoundVolume ? AudioManager::SoundVolume() : 1.0f;
}
}  // namespace

// Registering does not make the player ready: until Start() has run the pool is empty, FreeSlot()
// gives -1 and PlaySound() drops its clip.
void AudioManager::Awake() {
    Manager = engine::Ref<AudioManager>(this);
}

void AudioManager::Start() {
    MusicMuted = LoadFlag(MUSIC_MUTED, false);
    SFXMuted = LoadFlag(SOUND_MUTED, false);
    engine::Log::Info("START YER ENGINES");

    // Collected before the pool is added to the same object, so the first two are the object's own
    // sources. Without them, one-shots or the pitch sound stay silent.
    std::vector<AudioSource*> own = sceneObject()->GetComponents<AudioSource>();
    if (own.size() > 0) m_AudioSource = own[0];
    if (own.size() > 1) m_PitchAudioSource = own[1];

    m_AudioSourcePool.clear();
    m_AudioPaused.clear();
    for (int i = 0; i < MAX_AUDIO_SOURCES; ++i) {
        auto* source = sceneObject()->AddComponent<AudioSource>();
        source->setPlayOnAwake(false);
        m_AudioSourcePool.emplace_back(source);
        m_AudioPaused.push_back(false);
    }

    // Brings the sources' volumes in line with the flags just read. Since check is false, the same
    // values are also written back through SaveMuteFlag.
    MuteMusic(MusicMuted, false);
    MuteSFX(SFXMuted, false);
}

AudioSource* AudioManager::MusicSource() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->sceneObject()->GetComponent<AudioSource>() : nullptr;
}

// With check true a mute is not saved, so it can be temporary: MuteMusic(true, true) silences the
// music, and UnMuteMusic(true) restores it unless the saved flag says muted. When muted is false,
// check is ignored and the unmute is saved. MuteSFX() follows the same pattern.
void AudioManager::MuteMusic(bool muted, bool check) {
    engine::Log::Info(std::string("Muteings + ") + BoolText(muted));
    if (!muted) {
        UnMuteMusic(false);
        return;
    }
    if (AudioSource* music = MusicSource()) music->setVolume(0.0f);
    MusicMuted = true;
    if (!check) SaveFlag(MUSIC_MUTED, true);
}

void AudioManager::UnMuteMusic(bool check) {
    // With no LoadMuteFlag set, the current MusicMuted is the fallback and decides instead.
    if (check && LoadFlag(MUSIC_MUTED, MusicMuted)) return;
    if (AudioSource* music = MusicSource()) music->setVolume(1.0f);
    MusicMuted = false;
    SaveFlag(MUSIC_MUTED, false);
}

void AudioManager::SetEffectsVolume(float volume) {
    for (auto& slot : m_AudioSourcePool)
        if (AudioSource* s = slot.get()) s->setVolume(volume);
    if (AudioSource* s = m_AudioSource.get()) s->setVolume(volume);
    if (AudioSource* s = m_PitchAudioSource.get()) s->setVolume(volume);
}

void AudioManager::MuteSFX(bool muted, bool check) {
    engine::Log::Info(std::string("MuteSFX + ") + BoolText(muted));
    if (!muted) {
        UnMuteSFX(false);
        return;
    }
    SetEffectsVolume(0.0f);
    SFXMuted = true;
    if (MuteObstaclesHook) MuteObstaclesHook(true);
    if (!check) SaveFlag(SOUND_MUTED, true);
}

void AudioManager::UnMuteSFX(bool check) {
    if (check && LoadFlag(SOUND_MUTED, SFXMuted)) return;
    // Obstacles stay as they are: the options menu unmutes them itself.
    SetEffectsVolume(1.0f);
    SFXMuted = false;
    SaveFlag(SOUND_MUTED, false);
}

AudioSource* AudioManager::PoolSource(int slot) const {
    if (slot < 0 || slot >= PoolSize()) return nullptr;
    return m_AudioSourcePool[static_cast<size_t>(slot)].get();
}

bool AudioManager::IsSlotPaused(int slot) const {
    return slot >= 0 && slot < PoolSize() && m_AudioPaused[static_cast<size_t>(slot)];
}

int AudioManager::FreeSlot() const {
    for (int i = 0; i < PoolSize(); ++i) {
        AudioSource* s = PoolSource(i);
        // A paused slot is passed over even though it may not be playing, because a new clip would
        // replace the one waiting to be resumed.
        if (!s || m_AudioPaused[static_cast<size_t>(i)]) continue;
        if (!s->clip() || !s->isPlaying()) return i;
    }
    return -1;
}

void AudioManager::PlaySound(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) {
        engine::Log::Info(kNullClip);
        return;
    }
    int slot = FreeSlot();
    // With every slot busy or paused the new sound is dropped; none is cut off for it.
    if (slot < 0) return;
    AudioSource* s = PoolSource(slot);
    s->setClip(clip);
    s->Play();
    m_AudioPaused[static_cast<size_t>(slot)] = false;
}

void AudioManager::PlaySoundLooping(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) {
        engine::Log::Info(kNullClip);
        return;
    }
    // A slot that already holds the clip is reused, whether playing, paused or finished, so
    // repeated calls restart one loop instead of stacking several.
    int slot = -1;
    for (int i = 0; i < PoolSize() && slot < 0; ++i)
        if (PoolSource(i) && PoolSource(i)->clip() == clip) slot = i;
    if (slot < 0) slot = FreeSlot();
    if (slot < 0) return;
    AudioSource* s = PoolSource(slot);
    s->setClip(clip);
    s->setLoop(true);
    // From the start, even when the slot was paused part-way.
    s->Stop();
    s->Play();
    m_AudioPaused[static_cast<size_t>(slot)] = false;
}

void AudioManager::StopSound(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    for (int i = 0; i < PoolSize(); ++i) {
        AudioSource* s = PoolSource(i);
        if (!s || s->clip() != clip) continue;
        s->Stop();
        // PlaySound() does not touch the loop setting, so it is cleared here; otherwise the next
        // effect in this slot would repeat.
        s->setLoop(false);
        m_AudioPaused[static_cast<size_t>(i)] = false;
    }
}

void AudioManager::StopAll() {
    for (int i = 0; i < PoolSize(); ++i) {
        if (AudioSource* s = PoolSource(i)) {
            s->Pause();
            s->Stop();
            s->setLoop(false);
        }
        m_AudioPaused[static_cast<size_t>(i)] = false;
    }
    // Called after the loop, when the pool's marks and loops are already cleared. One-shots on the
    // main and pitch sources and the music are not stopped here.
    if (OnStopAll) OnStopAll();
}

void AudioManager::PauseAll() {
    for (int i = 0; i < PoolSize(); ++i) {
        AudioSource* s = PoolSource(i);
        // Only playing slots are marked, so ResumeAll() does not start finished sounds. Marks set
        // earlier by PauseSound() stay, and ResumeAll() resumes those slots too.
        if (!s || !s->isPlaying()) continue;
        s->Pause();
        m_AudioPaused[static_cast<size_t>(i)] = true;
    }
}

void AudioManager::ResumeAll() {
    for (int i = 0; i < PoolSize(); ++i) {
        if (!m_AudioPaused[static_cast<size_t>(i)]) continue;
        if (AudioSource* s = PoolSource(i)) s->Play();
        m_AudioPaused[static_cast<size_t>(i)] = false;
    }
}

void AudioManager::PauseSound(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) {
        engine::Log::Info(kNullClip);
        return;
    }
    for (int i = 0; i < PoolSize(); ++i) {
        AudioSource* s = PoolSource(i);
        if (!s || s->clip() != clip || !s->isPlaying()) continue;
        s->Pause();
        m_AudioPaused[static_cast<size_t>(i)] = true;
    }
}

void AudioManager::ResumeSound(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    for (int i = 0; i < PoolSize(); ++i) {
        AudioSource* s = PoolSource(i);
        if (!m_AudioPaused[static_cast<size_t>(i)] || !s || s->clip() != clip) continue;
        s->Play();
        m_AudioPaused[static_cast<size_t>(i)] = false;
    }
}

void AudioManager::PlaySoundOneShot(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) {
        engine::Log::Info(kNullClip);
        return;
    }
    AudioSource* s = m_AudioSource.get();
    if (!s) return;
    s->setPitch(1.0f);
    s->PlayOneShot(clip, OneShotVolume());
}

void AudioManager::PlayVideoRewardSound() {
    PlaySoundOneShot(videoRewardClip);
}

void AudioManager::PlaySoundWithIncreasingPitch(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    AudioSource* s = m_PitchAudioSource.get();
    float now = engine::Time::time();
    // timeSinceLastPitchIncrease holds the clock time of the previous play, not a duration. Plays
    // at 5.0, 5.3 and 5.6 s give counts 1, 2 and 3, as each gap is within 0.4 s; one at 6.1 s
    // starts over at 1. The count stops at 10, a factor of about 1.68.
    if (now - timeSinceLastPitchIncrease > TIME_BEFORE_PITCH_RESET) {
        pitchCount = InitialPitch;
        if (s) s->setPitch(1.0f);
    } else {
        if (pitchCount <= 9) ++pitchCount;
        if (s) s->setPitch(GetSoundTone(pitchCount));
    }
    if (s) s->PlayOneShot(clip, OneShotVolume());
    timeSinceLastPitchIncrease = now;
}

// 440 / 27.5 is 16, or 48 semitones, which leaves 2^((i - 1) / 12): 1 gives 1.0, 2 about 1.06 and
// 13 gives 2.0, an octave up.
float AudioManager::GetSoundTone(int i) {
    return static_cast<float>(std::pow(2.0, (i - 49) / 12.0) * 440.0 / 27.5);
}

// The hooks are cleared as well, so they have to be set again before flags are loaded or saved.
// Existing sources keep their volumes.
void AudioManager::ResetStatics() {
    Manager.reset();
    SFXMuted = false;
    MusicMuted = false;
    MuteObstaclesHook = nullptr;
    LoadMuteFlag = nullptr;
    SaveMuteFlag = nullptr;
    SoundVolume = nullptr;
    OnStopAll = nullptr;
}
