#pragma once
// The loaders. LoadGame is the game's first scene: it spins an image, starts the services
// the first menu needs and, after 3.5 s, loads "main" in the background, showing how far
// the load has come. LoadWebGame grows in a progress bar, fills it over 6 s and then
// loads "Demo".
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"

namespace engine {
class AsyncOperation;
class Transform;
class UIButton;
class UILabel;
class UISprite;
}  // namespace engine

class LoadGame : public engine::Behaviour {
public:
    static constexpr float LoadDelaySeconds = 3.5f;
    static constexpr const char* NextScene = "main";

    engine::Transform* loadingBar = nullptr;
    float rotationSpeed = 10.0f;  // degrees per frame
    std::shared_ptr<engine::AsyncOperation> op;
    // Filled by the background load's progress once it has begun; optional.
    engine::UISprite* progressFill = nullptr;

protected:
    void Start() override;

private:
    engine::Routine SpinLoader();
    engine::Routine Load();
};

class LoadWebGame : public engine::Behaviour {
public:
    static constexpr const char* NextScene = "Demo";
    static constexpr float BarSeconds = 6.0f;

    engine::UISprite* backgroundTexture = nullptr;
    engine::SceneObject* LoaderParent = nullptr;
    engine::UILabel* loadingLabel = nullptr;
    engine::UISprite* loadingRotationSpriteOne = nullptr;
    engine::UISprite* loadingRotationSpriteTwo = nullptr;
    engine::UISprite* loadingBar = nullptr;
    engine::UIButton* Box10Button = nullptr;

    void OnBox10Click() {}
    // The background's scale in screen pixels for the current screen.
    static engine::Vector3 BackgroundScale();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Load();
    engine::Routine FillLoadingBar(float barLoadingTime);
    std::shared_ptr<engine::AsyncOperation> op_;
};
