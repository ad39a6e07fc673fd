#pragma once
// The game's sound player: a pool of sources for effects that overlap or loop,
// a main source for one-shots and a pitch source for the coin sound, whose pitch
// climbs while coins come quickly. The music plays on the main camera's own
// source; only its volume is set here. The music and effects mutes are saved
// player values, applied when the component starts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

class AudioManager : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> videoRewardClip;
    int MAX_AUDIO_SOURCES = 10;
    float timeSinceLastPitchIncrease = 0.0f;
    static constexpr float TIME_BEFORE_PITCH_RESET = 0.4f;

    // The last created sound player.
    static engine::Ref<AudioManager> Manager;

    static inline bool SFXMuted = false;
    static inline bool MusicMuted = false;
    static constexpr const char* MUSIC_MUTED = "MusicMuted";
    static constexpr const char* SOUND_MUTED = "SoundMuted";
    static constexpr int InitialPitch = 1;
    int pitchCount = 1;

    // Mutes or unmutes the run's obstacles; the run controller installs it. An
    // effects mute calls it with true.
    static inline std::function<void(bool)> MuteObstaclesHook;

    // The game's saved settings, reached through what the game's wiring sets here: the saved mute
    // flags by key, and the sound volume of one-shot sounds. Unset, nothing is saved or read (the
    // flags keep their defaults) and one-shots play at full volume.
    static inline std::function<bool(const std::string& key, bool fallback)> LoadMuteFlag;
    static inline std::function<void(const std::string& key, bool muted)> SaveMuteFlag;
    static inline std::function<float()> SoundVolume;
    // Runs after every sound was stopped; the cue controller forgets its looping cues there.
    static inline std::function<void()> OnStopAll;

    void Awake() override;
    void Start() override;

    void MuteMusic(bool muted, bool check);
    void UnMuteMusic(bool check);
    void MuteSFX(bool muted, bool check);
    void UnMuteSFX(bool check);

    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void PlaySoundLooping(const std::shared_ptr<engine::AudioClip>& clip);
    void StopSound(const std::shared_ptr<engine::AudioClip>& clip);
    void StopAll();
    void PauseAll();
    void ResumeAll();
    void PauseSound(const std::shared_ptr<engine::AudioClip>& clip);
    void ResumeSound(const std::shared_ptr<engine::AudioClip>& clip);
    void PlaySoundOneShot(const std::shared_ptr<engine::AudioClip>& clip);
    void PlayVideoRewardSound();
    void PlaySoundWithIncreasingPitch(const std::shared_ptr<engine::AudioClip>& clip);

    // The playback-rate factor of a tone i - 1 semitones above the clip's own.
    static float GetSoundTone(int i);

    // The sources, for the scene and for inspection; none before start.
    engine::AudioSource* MainSource() const { return m_AudioSource.get(); }
    engine::AudioSource* PitchSource() const { return m_PitchAudioSource.get(); }
    int PoolSize() const { return static_cast<int>(m_AudioSourcePool.size()); }
    engine::AudioSource* PoolSource(int slot) const;
    bool IsSlotPaused(int slot) const;

    // The music source: the main camera's audio source, or none.
    static engine::AudioSource* MusicSource();

    // Forgets the registered player and the mute flags (tests).
    static void ResetStatics();

private:
    // First slot that has no clip or has stopped, and was not paused here; -1 if none.
    int FreeSlot() const;
    void SetEffectsVolume(float volume);

    engine::Ref<engine::AudioSource> m_AudioSource;
    engine::Ref<engine::AudioSource> m_PitchAudioSource;
    std::vector<engine::Ref<engine::AudioSource>> m_AudioSourcePool;
    std::vector<bool> m_AudioPaused;
};
