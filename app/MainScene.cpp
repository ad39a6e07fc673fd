#include "app/MainScene.h"

#include <string>
#include <vector>

#include "app/SaveProblemNotice.h"
#include "app/Wiring.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Model.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UICamera.h"
#include "foundation/audio/AudioManager.h"
#include "menus/IMenu.h"
#include "menus/MenuDeath.h"
#include "menus/MenuScene.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/DailyTaskManager.h"
#include "run/Clouds.h"
#include "run/CutsceneCameraTransform.h"
#include "run/GameAudioController.h"
#include "run/GameCoinManager.h"
#include "run/KDTrashDumperManager.h"
#include "run/PoolingManager.h"
#include "run/RainbowWall.h"
#include "run/ZibCharaceBikeManager.h"
#include "run/csPellow.h"
#include "run/input/InputManager.h"
#include "run/level/QVSegmentLoader.h"
#include "run/level/QVTileLoader.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/PlayerPowerups.h"
#include "run/runner/csSmoothFollow.h"
#include "services/AdmoraAds.h"
#include "services/RatePrompts.h"
#include "services/VideoRewardHelper.h"
#include "services/layout/RatePromptsLayout.h"

namespace app {
namespace {

using engine::Ref;
using engine::SceneObject;

// A model's template from resources; none (logged by the loader) when it is missing.
SceneObject* Template(const std::string& path) {
    auto model = engine::Resources::Load<engine::ModelAsset>(path);
    return model ? model->templateObject() : nullptr;
}

Ref<SceneObject> TemplateRef(const std::string& path) {
    return Ref<SceneObject>(Template(path));
}

void FillObstacles(PellowObstacles& o) {
    const std::pair<Ref<SceneObject>*, const char*> fields[] = {
        {&o.Barricade, "Barricade"},
        {&o.Bench, "Bench"},
        {&o.FlyingBirds, "FlyingBirds"},
        {&o.Hydrant, "Hydrant"},
        {&o.Pond, "Pond"},
        {&o.PostBox, "PostBox"},
        {&o.TelephoneLine, "TelephoneLine"},
        {&o.TrashCan, "TrashCan"},
        {&o.Tree, "Tree"},
        {&o.TreeBranch, "TreeBranch"},
        {&o.TreeBranchFlipped, "TreeBranchFlipped"},
        {&o.WoodenLog, "WoodenLog"},
        {&o.Bunting, "Bunting"},
        {&o.BirdNest, "BirdNest"},
        {&o.Ramp, "Ramp"},
        {&o.Tunnel, "Tunnel"},
        {&o.Hoop, "Hoop"},
        {&o.SignDuck, "SignDuck"},
        {&o.Slide, "Slide"},
        {&o.RampBlueLong, "RampBlueLong"},
        {&o.RampBlueLongDown, "RampBlueLongDown"},
        {&o.RampBlueLongPlatform, "RampBlueLongPlatform"},
        {&o.RampBlueLongUp, "RampBlueLongUp"},
        {&o.RampBlueSmall, "RampBlueSmall"},
        {&o.RampBlueSmallDown, "RampBlueSmallDown"},
        {&o.RampBlueSmallUp, "RampBlueSmallUp"},
        {&o.RampPinkLong, "RampPinkLong"},
        {&o.RampPinkLongDown, "RampPinkLongDown"},
        {&o.RampPinkLongPlatform, "RampPinkLongPlatform"},
        {&o.RampPinkLongUp, "RampPinkLongUp"},
        {&o.RampPinkSmall, "RampPinkSmall"},
        {&o.RampPinkSmallDown, "RampPinkSmallDown"},
        {&o.RampPinkSmallUp, "RampPinkSmallUp"},
    };
    for (auto& [field, name] : fields) *field = TemplateRef(std::string("Obstacles/") + name);
}

void FillPowerups(Powerups& p) {
    p.MagnetPrefab = TemplateRef("Powerups/Magnet");
    p.ScoreMultiplierPrefab = TemplateRef("Powerups/ScoreMultiplier");
    p.MonthlyCollectable = TemplateRef("Powerups/MonthlyCollectable");
    p.MysteryBox = TemplateRef("Powerups/MysteryBox");
    p.DoubleJump = TemplateRef("Powerups/DoubleJump");
    p.InvincibilityPrefab = TemplateRef("Powerups/Invincibility");
}

// A made object from a template, made inactive (the run shows it when needed).
Ref<SceneObject> InactiveCopy(const std::string& path) {
    SceneObject* t = Template(path);
    if (!t) return {};
    Ref<SceneObject> copy = engine::World::Instantiate(t);
    if (copy) copy->SetActive(false);
    return copy;
}

// The coin sprint's rainbow wall, made inactive until a sprint shows it.
Ref<SceneObject> RainbowWallObject() {
    Ref<SceneObject> wall = InactiveCopy("Effects/RainbowWall");
    if (!wall) return wall;
    auto* r = wall->AddComponent<RainbowWall>();
    if (engine::Transform* arc = wall->transform()->Find("rainbow"))
        r->rainbow = Ref<SceneObject>(arc->sceneObject());
    if (engine::Transform* p = wall->transform()->Find("particles"))
        r->particles = Ref<engine::ParticleSystem>(p->sceneObject()->GetComponent<engine::ParticleSystem>());
    return wall;
}

// The shield bubble's material, whose "_Alpha" the runner drives.
std::shared_ptr<engine::Material> ShieldMaterial() {
    SceneObject* shield = Template("Powerups/Shield");
    if (!shield) return nullptr;
    for (auto* r : shield->GetComponentsInChildren<engine::MeshRenderer>())
        if (r && r->material()) return r->material();
    return nullptr;
}

// A particle is a camera-facing quad: its texture gives it its shape, and without one the quad
// shows as a flat square.
std::shared_ptr<engine::Material> ParticleMaterial(const std::string& shape) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::UnlitTransparent);
    material->name = shape;
    material->setMainTexture(engine::Resources::Load<engine::Texture2D>(shape));
    return material;
}

// The runner's effects: its trail, the coin sparkle, the splash of water, the revival smoke and the
// far backdrop behind the track.
void MakeRunnerEffects(GamePlayer& player) {
    auto* trail = SceneObject::Create("Trail")->AddComponent<engine::TrailRenderer>();
    trail->time = 0.3f;
    trail->startWidth = 0.25f;
    trail->startColor = engine::Color(1.0f, 0.85f, 0.3f, 0.8f);
    trail->endColor = engine::Color(1.0f, 0.85f, 0.3f, 0.0f);
    trail->emitting = false;
    player.trailEmmiter = Ref<engine::TrailRenderer>(trail);

    auto* coinObject = SceneObject::Create("CoinParticles");
    auto* sparkle = coinObject->AddComponent<engine::ParticleSystem>();
    sparkle->playOnAwake = false;
    sparkle->loop = false;
    sparkle->startLifetime = 0.4f;
    sparkle->startSpeed = 2.0f;
    sparkle->startSize = 0.15f;
    sparkle->startColor = engine::Color(1.0f, 0.9f, 0.2f, 1.0f);
    sparkle->simulationSpace = engine::SimulationSpace::World;
    sparkle->material = ParticleMaterial("Effects/Sparkle");
    player.CoinParticles = Ref<SceneObject>(coinObject);

    std::shared_ptr<engine::Material> puff = ParticleMaterial("Effects/Puff");
    for (int i = 0; i < 2; ++i) {
        auto* splash = SceneObject::Create("SplashParticles")->AddComponent<engine::ParticleSystem>();
        splash->playOnAwake = false;
        splash->loop = false;
        splash->duration = 0.3f;
        splash->emissionRate = 60.0f;
        splash->startLifetime = 0.8f;
        splash->startSpeed = 3.0f + float(i);
        splash->startSize = 0.2f;
        splash->gravityModifier = 0.5f;
        splash->coneAngle = 40.0f;
        splash->startColor = engine::Color(0.6f, 0.8f, 1.0f, 0.9f);
        splash->material = puff;
        splash->transform()->setEulerAngles(engine::Vector3(-90.0f, 0.0f, 0.0f));
        player.SplashParticles.push_back(Ref<engine::ParticleSystem>(splash));
    }

    auto* smoke = SceneObject::Create("ResurrectionSmoke")->AddComponent<engine::ParticleSystem>();
    smoke->playOnAwake = false;
    smoke->loop = false;
    smoke->duration = 0.5f;
    smoke->emissionRate = 40.0f;
    smoke->startLifetime = 1.0f;
    smoke->startSpeed = 1.0f;
    smoke->startColor = engine::Color(1.0f, 1.0f, 1.0f, 0.6f);
    smoke->material = puff;
    player.m_Smoke = Ref<engine::ParticleSystem>(smoke);

    if (SceneObject* back = Template("Effects/BackPlane"))
        player.backPlane = engine::World::Instantiate(back);
}

// The menu manager looks its menus up when it wakes, which is after the scene is built: while the
// scene is being built, the run-end menu is found directly.
MenuDeath* RunEndMenu() {
    return engine::FindObjectOfType<MenuDeath>(true);
}

}  // namespace

void WireRunHooks() {
    WireGame();  // the sound player and the cues
    RunHooks::StartNewGame = [] {
        if (csPellow* p = csPellow::Instance.get()) p->StartNewGame();
    };
    RunHooks::EndGame = [] {
        if (csPellow* p = csPellow::Instance.get()) p->EndGame();
    };
    RunHooks::RunAgain = [] {
        if (csPellow* p = csPellow::Instance.get()) p->RunAgain();
    };
    RunHooks::PauseObstacleAudio = [](bool paused) {
        if (csPellow* p = csPellow::Instance.get()) p->PauseObstacleAudio(paused);
    };
    RunHooks::PaddedBannerHeight = [] { return csPellow::PaddedBannerHeight(); };
    RunHooks::PaddedBannerWidth = [] { return csPellow::PaddedBannerWidth(); };
    RunHooks::KillPlayer = [](bool forced) {
        if (GamePlayer* g = GamePlayer::m_GamePlayer.get()) g->KillPlayer(forced, nullptr, false);
    };
    RunHooks::OnMenuResurrect = [] {
        if (GamePlayer* g = GamePlayer::m_GamePlayer.get()) g->OnMenuResurrect();
    };
    RunHooks::SendToDeathMenu = [] {
        if (GamePlayer* g = GamePlayer::m_GamePlayer.get()) g->SendToDeathMenu();
    };
    RunHooks::IsPlayerDead = [] {
        GamePlayer* g = GamePlayer::m_GamePlayer.get();
        return g && g->currentPlayerState == PlayerState::Dead;
    };
}

void BuildMainScene(engine::Scene&) {
    WireRunHooks();

    // The camera first: the sound player and the runner look for it when they are made.
    auto* camObj = SceneObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color(0.53f, 0.78f, 0.95f);
    cam->fieldOfView = CutsceneCameraTransform::KDQ2_MAINMENU.CamFOV;
    camObj->transform()->setPosition(CutsceneCameraTransform::KDQ2_MAINMENU.CamPosition);
    camObj->transform()->setEulerAngles(CutsceneCameraTransform::KDQ2_MAINMENU.CamRotation);
    camObj->AddComponent<engine::AudioSource>()->setLoop(true);  // the music source
    camObj->AddComponent<csSmoothFollow>();

    // The menus: the menu stack's creation also readies the tile model catalogue.
    NMenuManager* menus = menus::BuildMenuObjects();
    engine::UIRoot* canvas = menus::LayoutCanvas();
    if (SceneObject* menuRoot =
            menus->transform()->parent() ? menus->transform()->parent()->sceneObject() : nullptr) {
        VideoRewardHelper* videos = BuildVideoRewardHelper(menuRoot);
        // The run-end menu's back key closes the video result box first.
        if (MenuDeath* death = RunEndMenu()) death->videoWatchedObject = videos->videoWatchedObject.get();
    }
    // The loading scene starts the display adverts; a game scene loaded on its own (headless
    // runs, tests) starts them here. A menu shown before they are up gets no banner: the
    // next menu shown after does.
    PluginInterface::AdmoraAdsInstance()->Create();
    SceneObject::Create("OstrelAdManager")->AddComponent<OstrelAdManager>();
    SceneObject::Create("SaveProblemNotice")->AddComponent<SaveProblemNotice>();

    auto* sound = SceneObject::Create("AudioManager");
    sound->AddComponent<AudioManager>();
    auto* cues = SceneObject::Create("GameAudioController")->AddComponent<GameAudioController>();
    cues->LoadClips("Sounds/");

    SceneObject::Create("PoolingManager")->AddComponent<PoolingManager>();
    auto* clouds = SceneObject::Create("Clouds")->AddComponent<Clouds>();
    for (const char* path : {"Scenery/Cloud1", "Scenery/Cloud2", "Scenery/Cloud3"})
        if (SceneObject* t = Template(path)) clouds->CloudObjects.push_back(Ref<SceneObject>(t));

    auto* levels = SceneObject::Create("LevelLoaders");
    levels->AddComponent<QVTileLoader>();
    levels->AddComponent<QVSegmentLoader>();
    auto* truck = SceneObject::Create("TrashDumper")->AddComponent<KDTrashDumperManager>();
    truck->DumperPrefab = TemplateRef("Truck/TrashDumper");
    for (const char* path : {"Truck/TrashItem1", "Truck/TrashItem2", "Truck/TrashItem3"})
        if (SceneObject* t = Template(path)) truck->TrashItemPrefabs.push_back(Ref<SceneObject>(t));

    auto* coins = SceneObject::Create("GameCoinManager")->AddComponent<GameCoinManager>();
    coins->CoinPrefab = TemplateRef("Coins/Coin");
    coins->SpecialCoinPrefab = TemplateRef("Coins/SpecialCoin");

    SceneObject::Create("InputManager")->AddComponent<InputManager>();

    // The run controller before the runner, which looks it up when it is made.
    auto* pellow = SceneObject::Create("csPellow")->AddComponent<csPellow>();
    FillObstacles(pellow->Obstacles);
    FillPowerups(pellow->PowerupPrefabs);
    pellow->RainbowObject = RainbowWallObject();
    pellow->m_CoinManager = Ref<GameCoinManager>(coins);
    if (canvas) pellow->UICanvas = Ref<engine::UIRoot>(canvas);

    auto* player = SceneObject::Create("GamePlayer")->AddComponent<GamePlayer>();
    auto* cats = SceneObject::Create("CharacterBikeManager")->AddComponent<ZibCharaceBikeManager>();
    player->CharacterBikeManager = Ref<ZibCharaceBikeManager>(cats);
    player->BasketPrefab = TemplateRef("Characters/Basket");
    player->ShadowPrefab = TemplateRef("Characters/Shadow");
    player->rainbowMaterial = ShieldMaterial();
    player->ShieldPrefab = TemplateRef("Powerups/Shield");
    MakeRunnerEffects(*player);
    player->MagnetHelmetPrefab = TemplateRef("Powerups/MagnetHelmet");
    // The rating prompt the runner shows after a new best score.
    if (SceneObject* menuRoot = engine::World::Find("Menus")) {
        Rate1* rate = services::BuildRatePromptsLayout(menuRoot);
        player->Rate1 = Ref<SceneObject>(rate->sceneObject());
        // The run-end menu shows the same prompt on the third run and closes it by the back key.
        if (MenuDeath* death = RunEndMenu()) {
            death->Rate1 = rate->sceneObject();
            death->rate2 = rate->rate2;
        }
    }
    // The cat models carry no magnet component of their own; the helmet needs one.
    for (const char* path : ZibBikeCharacterPrefabPaths::Models)
        if (SceneObject* cat = Template(path); cat && !cat->GetComponent<MagnetController>())
            cat->AddComponent<MagnetController>();

    auto* daily = SceneObject::Create("DailyTaskManager")->AddComponent<DailyTaskManager>();
    daily->LetterPrefab = TemplateRef("Powerups/Letter");
    if (SceneObject* letter = daily->LetterPrefab.get();
        letter && !letter->GetComponentInChildren<LetterMaterial>(true))
        for (auto* r : letter->GetComponentsInChildren<engine::MeshRenderer>())
            if (r && r->material()) {
                letter->AddComponent<LetterMaterial>()->letterMat = r->material();
                break;
            }
    pellow->m_GamePlayer = Ref<GamePlayer>(player);
}

}  // namespace app
