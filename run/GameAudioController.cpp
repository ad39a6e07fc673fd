/*
 * Turns game events into calls on the sound player. The static cues look up the scene's controller
 * for the clip and the player to sound it, and do nothing if either is absent, so game code can
 * call them at any time. Effects go through small helpers that take a pointer to a clip field,
 * while music and ambience share the one music source. Awake must have run before a cue can find
 * its clips; Start hooks the mute and unmute handlers to the advert events.
 */
#include "run/GameAudioController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "foundation/audio/AudioManager.h"
#include "player/SaveData.h"
#include "services/PluginInterface.h"
#include "services/VendraAdsManager.h"

using HitSound = KDObstacleDefinition::HitSound;

engine::Ref<GameAudioController> GameAudioController::Instance;

namespace {

// Can be null, as can Player, so callers test the result before using it.
GameAudioController* Cues() {
    return GameAudioController::Instance.get();
}
AudioManager* Player() {
    return AudioManager::Manager.get();
}

// A random clip of the array; an empty array counts as a missing clip.
GameAudioController::Clip Pick(const GameAudioController::Clips& clips) {
    if (clips.empty()) return nullptr;
    // The pick is used as an index, so this relies on Range leaving out its upper bound: three
    // clips give 0, 1 or 2.
    return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

// Runs f only when controller and player both exist; otherwise the cue is dropped without a trace.
template <class F>
void WithBoth(F f) {
    GameAudioController* cues = Cues();
    AudioManager* player = Player();
    if (cues && player) f(*cues, *player);
}

// Takes a pointer to member, not a clip, so the field is read at play time and only after the
// controller is known to exist.
void Play(GameAudioController::Clip GameAudioController::*field) {
    WithBoth([&](GameAudioController& c, AudioManager& p) { p.PlaySound(c.*field); });
}
// An empty array still reaches the player, as a null clip.
void PlayRandom(GameAudioController::Clips GameAudioController::*field) {
    WithBoth([&](GameAudioController& c, AudioManager& p) { p.PlaySound(Pick(c.*field)); });
}
void Loop(GameAudioController::Clip GameAudioController::*field) {
    WithBoth([&](GameAudioController& c, AudioManager& p) { p.PlaySoundLooping(c.*field); });
}
// The player is told which sound to stop by its clip, so the field must not change between
// starting a loop and stopping it.
void Stop(GameAudioController::Clip GameAudioController::*field) {
    WithBoth([&](GameAudioController& c, AudioManager& p) { p.StopSound(c.*field); });
}
// The menu cues stay silent without a controller or a clip, with no log line.
void PlayIfSet(GameAudioController::Clip GameAudioController::*field) {
    WithBoth([&](GameAudioController& c, AudioManager& p) {
        if (c.*field) p.PlaySound(c.*field);
    });
}

void PlayOnMusicSource(const GameAudioController::Clip& clip) {
    engine::AudioSource* music = AudioManager::MusicSource();
    // Asking for the clip that is already set changes nothing, so repeated calls do not restart
    // the track from the beginning.
    if (!music || music->clip() == clip) return;
    music->setClip(clip);
    music->Play();
}

}  // namespace

// The folder is joined to the name as it is, so it must end with its separator: "Sounds/" and
// Equip give "Sounds/Equip".
void GameAudioController::LoadClips(const std::string& folder) {
    auto one = [&](Clip& field, const char* name) {
        field = engine::Resources::Load<engine::AudioClip>(folder + name);
    };
    auto many = [&](Clips& field, const char* name) {
        // Emptied first, so loading again replaces the clips instead of adding a second set.
        field.clear();
        // Jumps loads Jumps1, Jumps2 and so on. The numbers must have no gap: if Jumps3 is
        // missing, Jumps4 is not reached.
        for (int n = 1;; ++n) {
            // An array ends at its first missing entry: look before loading, so the end is no warning.
            const std::string path = folder + name + std::to_string(n);
            if (engine::Resources::Resolve(typeid(engine::AudioClip), path).empty()) break;
            auto clip = engine::Resources::Load<engine::AudioClip>(path);
            // A path that resolves but fails to load also ends the array, so no null clip gets
            // into it.
            if (!clip) break;
            field.push_back(std::move(clip));
        }
    };
// The field's own name becomes the resource name, so renaming a field also changes the path it
// loads from.
#define GAC_ONE(f) one(f, #f)
#define GAC_MANY(f) many(f, #f)
    GAC_MANY(MoneyChings);
    GAC_MANY(MoneyChingsNoPitch);
    GAC_ONE(MenuForward);
    GAC_ONE(MenuBack);
    GAC_ONE(MenuBongoTry);
    GAC_ONE(ShopUpgrade);
    GAC_ONE(MenuAchievement);
    GAC_ONE(MenuMultiplierPower);
    GAC_MANY(Countdown);
    GAC_ONE(CountdownGo);
    GAC_ONE(ScoreTally);
    GAC_ONE(StandardUIClick);
    GAC_MANY(Jumps);
    GAC_MANY(Slides);
    GAC_MANY(Lands);
    GAC_MANY(Dodges);
    GAC_MANY(PondHits);
    GAC_MANY(BirdHits);
    GAC_MANY(WaterHits);
    GAC_MANY(StandardHits);
    GAC_MANY(MetalHits);
    GAC_MANY(WoodHits);
    GAC_ONE(Magnet);
    GAC_ONE(Shield);
    GAC_ONE(PickupLetter);
    GAC_ONE(MissionComplete);
    GAC_ONE(HeadStart);
    GAC_ONE(MainMusic);
    GAC_ONE(AmbientNoise);
    GAC_ONE(Equip);
    GAC_MANY(DogBarks);
    GAC_MANY(CatMeows);
    GAC_MANY(RabbitSqueek);
    GAC_MANY(ReindeerSounds);
    GAC_MANY(DogSad);
    GAC_MANY(CatSad);
    GAC_MANY(RabbitSad);
    GAC_MANY(ReindeerSad);
    GAC_ONE(SaveMeCountdown);
    GAC_ONE(Resurrect);
    GAC_ONE(OpenGiftBox);
    GAC_ONE(BuyIAP);
#undef GAC_ONE
#undef GAC_MANY
}

void GameAudioController::Awake() {
    // If several controllers wake, the last one supplies the clips.
    Instance = engine::Ref<GameAudioController>(this);
    // When every sound stops, the looping cues are over too.
    AudioManager::OnStopAll = [] {
        // Looks the controller up when the sounds stop instead of capturing it, so the handler
        // works with whichever instance is current by then.
        if (GameAudioController* cues = Instance.get()) cues->ResetSounds();
    };
}

void GameAudioController::Start() {
    // Creating the video-ads manager here also starts the service; the handlers
    // go with this component.
    PluginInterface::VendraAdsInstance();
    // The handlers capture this reference and test it on each call, so they do not use a raw
    // pointer to the component.
    engine::Ref<GameAudioController> self(this);
    PluginInterface::VendraAdsManager::OnVideoShown.Add(
        [self] {
            if (auto* c = self.get()) c->MuteGame();
        },
        this);
    PluginInterface::VendraAdsManager::OnVideoWatched.Add(
        [self](bool played) {
            if (auto* c = self.get()) c->UnMuteGame(played);
        },
        this);
}

void GameAudioController::MuteGame() {
    // Music and effects are muted separately, and UnMuteGame has to undo both.
    if (AudioManager* p = Player()) {
        p->MuteMusic(true, true);
        p->MuteSFX(true, true);
    }
}

void GameAudioController::UnMuteGame(bool) {
    // The sound returns whether or not the video was watched to the end.
    if (AudioManager* p = Player()) {
        p->UnMuteMusic(true);
        p->UnMuteSFX(true);
    }
}

void GameAudioController::PlayCoin(bool raisePitch) {
    WithBoth([&](GameAudioController& c, AudioManager& p) {
        // Takes the first clip instead of a random one, so a rising pitch is heard on one and the
        // same sound. An empty array gives a null clip.
        Clip coin = c.MoneyChings.empty() ? nullptr : c.MoneyChings[0];
        if (raisePitch)
            p.PlaySoundWithIncreasingPitch(coin);
        else
            p.PlaySound(coin);
        // Stores the game time of the latest coin cue, not a duration; the elapsed time is the
        // current time minus this value.
        c.timeSinceLastCoinIncrease = engine::Time::time();
    });
}

void GameAudioController::PlayJump() {
    PlayRandom(&GameAudioController::Jumps);
}
void GameAudioController::PlaySlide() {
    PlayRandom(&GameAudioController::Slides);
}
void GameAudioController::PlayLand(float timeInAir) {
    // Only short hops get a landing sound: 0.4 plays one, 1.0 or more plays none.
    if (timeInAir < 1.0f) PlayRandom(&GameAudioController::Lands);
}
void GameAudioController::PlayDodge() {
    PlayRandom(&GameAudioController::Dodges);
}

void GameAudioController::PlayObstacleHit(HitSound hitSound) {
    // Stays null if the value matches no case, and the check at the end then skips the sound.
    Clips GameAudioController::*field = nullptr;
    switch (hitSound) {
        // DEFAULT shares the standard hits, so an obstacle with no special sound is still heard.
        case HitSound::DEFAULT:
        case HitSound::STANDARD:
            field = &GameAudioController::StandardHits;
            break;
        case HitSound::POND:
            field = &GameAudioController::PondHits;
            break;
        case HitSound::BIRDS:
            field = &GameAudioController::BirdHits;
            break;
        case HitSound::WATER:
            field = &GameAudioController::WaterHits;
            break;
        case HitSound::METAL:
            field = &GameAudioController::MetalHits;
            break;
        case HitSound::WOOD:
            field = &GameAudioController::WoodHits;
            break;
    }
    if (field) PlayRandom(field);
}

// Loops until StopMagnet; the shield and head start cues work in the same pairs.
void GameAudioController::PlayMagnet() {
    Loop(&GameAudioController::Magnet);
}
void GameAudioController::StopMagnet() {
    Stop(&GameAudioController::Magnet);
}
void GameAudioController::PlayShield() {
    Loop(&GameAudioController::Shield);
}
void GameAudioController::StopShield() {
    Stop(&GameAudioController::Shield);
}
void GameAudioController::PlayHeadStart() {
    Loop(&GameAudioController::HeadStart);
}
void GameAudioController::StopHeadStart() {
    Stop(&GameAudioController::HeadStart);
}
void GameAudioController::PlayPickupLetter() {
    Play(&GameAudioController::PickupLetter);
}
void GameAudioController::PlayResurrect() {
    Play(&GameAudioController::Resurrect);
}
void GameAudioController::PlaySaveMeCountdown() {
    Play(&GameAudioController::SaveMeCountdown);
}
// The countdown is started as a single play, yet needs a stop so that it can be cut off early.
void GameAudioController::StopSaveMeCountdown() {
    Stop(&GameAudioController::SaveMeCountdown);
}

void GameAudioController::PlayCountdown(int time) {
    WithBoth([&](GameAudioController& c, AudioManager& p) {
        // The time is a plain index from 0, while clip names count from 1: with loaded clips, 0
        // plays Countdown1 and 2 plays Countdown3. Values outside the array pass a null clip.
        bool inRange = time >= 0 && time < static_cast<int>(c.Countdown.size());
        p.PlaySound(inRange ? c.Countdown[static_cast<size_t>(time)] : nullptr);
    });
}

void GameAudioController::PlayCountdownGo() {
    Play(&GameAudioController::CountdownGo);
}
void GameAudioController::PlayMissionComplete() {
    Play(&GameAudioController::MissionComplete);
}
void GameAudioController::PlayScoreTally() {
    Play(&GameAudioController::ScoreTally);
}
void GameAudioController::StopScoreTally() {
    Stop(&GameAudioController::ScoreTally);
}
void GameAudioController::PlayOpenGiftBox() {
    Play(&GameAudioController::OpenGiftBox);
}
void GameAudioController::PlayEquip() {
    Play(&GameAudioController::Equip);
}
void GameAudioController::PlayBuyIAP() {
    Play(&GameAudioController::BuyIAP);
}
// Uses the quiet helper, like the two menu cues below, so a null clip is not passed on.
void GameAudioController::PlayShopUpgrade() {
    PlayIfSet(&GameAudioController::ShopUpgrade);
}
void GameAudioController::PlayMenuForward() {
    PlayIfSet(&GameAudioController::MenuForward);
}
void GameAudioController::PlayMenuBack() {
    PlayIfSet(&GameAudioController::MenuBack);
}
void GameAudioController::PlayStandardUIClick() {
    Play(&GameAudioController::StandardUIClick);
}

// Shares its source with PlayAmbientStreet, so starting either one replaces the other.
void GameAudioController::PlayMainMusic() {
    if (GameAudioController* c = Cues()) PlayOnMusicSource(c->MainMusic);
}
void GameAudioController::PlayAmbientStreet() {
    if (GameAudioController* c = Cues()) PlayOnMusicSource(c->AmbientNoise);
}

void GameAudioController::PauseMusic() {
    // Muting leaves the clip on the source, so ResumeMusic only has to lift the mute.
    if (engine::AudioSource* music = AudioManager::MusicSource()) music->setMute(true);
}

// Lifts the mute only if the saved flag is off, and a flag that was never saved counts as off.
// With the flag on, the source stays as it is.
void GameAudioController::ResumeMusic() {
    engine::AudioSource* music = AudioManager::MusicSource();
    if (!music) return;
    // Follows the effects flag, as the menus have always done.
    if (!SaveData::GetBoolSecure(AudioManager::SOUND_MUTED, false)) music->setMute(false);
}
