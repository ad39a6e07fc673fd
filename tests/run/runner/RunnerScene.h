/*
 * Builds a playable runner scene for tests and advances it frame by frame. RunnerScene creates the
 * camera, touch hub, driver and player on top of the base run scene, and RunDriver moves the
 * player and cells on every engine frame while the game state is Playing. A test calls StartRun
 * first, then steps frames with Frames or RunUntil and acts through Swipe. Box can also be used
 * without the scene to put ground or obstacles in the world.
 */
#pragma once
// A game scene with the runner: camera with its follow, touch hub, the chain of
// cells, and a driver standing in for the run controller's frame loop (hub
// first, then the runner, the cells and the chain's top-up).
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/resources/Model.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "run/input/InputManager.h"
#include "run/runner/GameCamera.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/PlayerAnimation.h"
#include "run/runner/PlayerMovement.h"
#include "run/runner/csSmoothFollow.h"
#include "tests/run/RunTestScene.h"

namespace runnertest {

class RunDriver : public engine::Behaviour {
public:
    GamePlayer* player = nullptr;
    csPellow* pellow = nullptr;
    void Update() override {
        if (TempData::GameState != GameState::Playing) return;
        if (!TempData::IsPaused) {
            player->OnUpdate();
            // The loop runs over a copy of the list, so a cell update may change the chain without
            // upsetting the iteration, and the shared pointers keep every cell in the copy alive
            // until the loop ends.
            for (auto& c : std::vector<std::shared_ptr<stCell>>(pellow->m_cells)) c->OnUpdate();
        }
        // Runs during a pause too, as only the player and cell updates are held back by IsPaused.
        pellow->CreateNewCellsIfNeeded(false);
    }
};

inline engine::SceneObject* Model(const std::string& path) {
    auto m = engine::Resources::Load<engine::ModelAsset>(path);
    // A path that does not load gives null, so a wrong name shows up as an empty prefab reference
    // and not as a crash here.
    return m ? m->templateObject() : nullptr;
}

// A box collider standing in the track: centre, size, layer and tag.
inline engine::SceneObject* Box(const engine::Vector3& centre, const engine::Vector3& size, int layer = 0,
                                const std::string& tag = "") {
    auto* o = engine::SceneObject::Create("Box");
    // The position is the centre, so the top lies at centre y plus half the height: 0.75 with a
    // height of 1.5 gives a surface at 1.5.
    o->transform()->setPosition(centre);
    o->setLayer(layer);
    if (!tag.empty()) o->setTag(tag);
    o->AddComponent<engine::BoxCollider>()->setSize(size);
    return o;
}

class RunnerScene : public runtest::RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        StoreAreaSegments();
        auto* camObj = engine::SceneObject::Create("Main Camera");
        camObj->setTag("MainCamera");
        camera = camObj->AddComponent<engine::Camera>();
        camera->fieldOfView = 45.0f;
        follow = camObj->AddComponent<csSmoothFollow>();
        hub = engine::SceneObject::Create("Input")->AddComponent<InputManager>();
        driver = engine::SceneObject::Create("Driver")->AddComponent<RunDriver>();
        player = engine::SceneObject::Create("Player")->AddComponent<GamePlayer>();
        player->CharacterPrefab = engine::Ref<engine::SceneObject>(Model("Characters/Cat1"));
        player->BasketPrefab = engine::Ref<engine::SceneObject>(Model("Characters/Basket"));
        player->ShadowPrefab = engine::Ref<engine::SceneObject>(Model("Characters/Shadow"));
        // The driver uses both pointers without a null check, so they are set before any frame
        // runs in the Playing state.
        driver->player = player;
        driver->pellow = pellow;
        pellow->CreateCells();
        test::StepFrames(1);  // starts
    }

    void StartRun() {
        // From here on the driver updates the player in each frame. It may be called again within
        // a test to begin another run.
        TempData::GameState = GameState::Playing;
        player->CreatePlayer();
    }
    void Frames(int n, float dt) { test::StepFrames(n, dt); }
    // Steps frames of dt until the condition holds or the limit passes; the frames stepped.
    template <class F>
    int RunUntil(F cond, float dt, int limit = 10000) {
        // The condition is checked before the first step, so one that already holds returns 0 and
        // steps nothing. Reaching the limit is not reported as a failure; a caller that depends on
        // the condition has to check it afterwards.
        int n = 0;
        while (!cond() && n < limit) {
            test::StepFrames(1, dt);
            ++n;
        }
        return n;
    }
    // Calls the player's swipe handler directly, so no touches or frames are needed for a swipe to
    // take effect.
    void Swipe(Swipe::SwipeDirection d) { player->OnSwipeReceived(hub, d); }
    PlayerMovement& mv() { return *player->playerMovement; }
    engine::Vector3 cat() const { return player->PlayerTransform->position(); }
    int CellIndex() const { return pellow->IndexOf(TempData::PlayerCurrentCell); }

    engine::Camera* camera = nullptr;
    csSmoothFollow* follow = nullptr;
    InputManager* hub = nullptr;
    RunDriver* driver = nullptr;
    GamePlayer* player = nullptr;
};

}  // namespace runnertest
