#pragma once
// The game's sound cues: one static call per game event, playing the clips set
// on the scene's controller through the sound player. Also silences the game
// while an advert video shows and restores it when the video's result comes.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "run/level/QVTile.h"

class GameAudioController : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using Clips = std::vector<Clip>;

    enum class RideState {
        NONE = 0,
        NORMAL = 1,
        MEGA_HILL = 2,
        MEGA_RAMP = 3,
        FLYING = 4,
        GRINDING = 5,
        INAIR = 6
    };

    float timeSinceLastCoinIncrease = 0.0f;
    int currentCoin = 0;
    static constexpr float TIME_BEFORE_COIN_RESET = 0.8f;
    static engine::Ref<GameAudioController> Instance;
    static constexpr float TIME_BEFORE_SKID = 1.0f;

    // Scene values.
    Clips MoneyChings, MoneyChingsNoPitch;
    Clip MenuForward, MenuBack, MenuBongoTry, ShopUpgrade, MenuAchievement, MenuMultiplierPower;
    Clips Countdown;
    Clip CountdownGo, ScoreTally, StandardUIClick;
    Clips Jumps, Slides, Lands, Dodges;
    Clips PondHits, BirdHits, WaterHits, StandardHits, MetalHits, WoodHits;
    Clip Magnet, Shield, PickupLetter, MissionComplete, HeadStart, MainMusic, AmbientNoise, Equip;
    Clips DogBarks, CatMeows, RabbitSqueek, ReindeerSounds, DogSad, CatSad, RabbitSad, ReindeerSad;
    Clip SaveMeCountdown, Resurrect, OpenGiftBox, BuyIAP;

    // Fills every clip field from "<folder><field>" (single clips) and
    // "<folder><field><n>" from n = 1 on (arrays), the way the content names them.
    void LoadClips(const std::string& folder = "Sounds/");

    void Awake() override;
    void Start() override;

    // --- cues
    static void PlayCoin(bool raisePitch);
    static void PlayJump();
    static void PlaySlide();
    static void PlayLand(float timeInAir);
    static void PlayDodge();
    static void PlayObstacleHit(KDObstacleDefinition::HitSound hitSound);
    static void PlayMagnet();
    static void StopMagnet();
    static void PlayShield();
    static void StopShield();
    static void PlayHeadStart();
    static void StopHeadStart();
    static void PlayPickupLetter();
    static void PlayResurrect();
    static void PlaySaveMeCountdown();
    static void StopSaveMeCountdown();
    static void PlayCountdown(int time);
    static void PlayCountdownGo();
    static void PlayMissionComplete();
    static void PlayScoreTally();
    static void StopScoreTally();
    static void PlayOpenGiftBox();
    static void PlayEquip();
    static void PlayBuyIAP();
    static void PlayShopUpgrade();
    static void PlayMenuForward();
    static void PlayMenuBack();
    static void PlayStandardUIClick();
    static void PlayMainMusic();
    static void PlayAmbientStreet();
    static void PauseMusic();
    static void ResumeMusic();
    // These events have no sound in this game.
    static void PlayPowerUp() {}
    static void PlayCarSkid() {}
    static void PlayCurrentPetSound(int) {}
    static void PlayCurrentPetSad() {}
    static void PlaySpring() {}

    void ResetSounds() { m_CurrentRideState = RideState::NONE; }
    RideState CurrentRideState() const { return m_CurrentRideState; }

    // Advert handlers: silence without touching the saved mutes; restore what they allow.
    void MuteGame();
    void UnMuteGame(bool played);

private:
    RideState m_CurrentRideState = RideState::NONE;
};
