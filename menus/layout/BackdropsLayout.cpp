#include "menus/layout/BackdropsLayout.h"

#include "engine/ui/UIDepth.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

namespace {
// Over the whole screen and its letterbox.
const Vector2 kFullScreen(8.0f, 12.0f);
}  // namespace

engine::SceneObject* BuildShadowBackground(engine::SceneObject* root) {
    auto* shadow = Object(root, "ShadowBackground");
    shadow->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::Shadow;
    auto* s = shadow->AddComponent<engine::UISprite>();
    s->size = kFullScreen;
    s->color = engine::Color(0.0f, 0.0f, 0.0f, 0.6f);
    shadow->SetActive(false);
    return shadow;
}

engine::SceneObject* BuildResurrectionWhiteBack(engine::SceneObject* root) {
    auto* white = Object(root, "ResurrectionWhiteBack");
    white->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::WhiteBackdrop;
    // The sprite of the set, so the fade's colour changes show on a real sprite.
    auto* s = white->AddComponent<engine::UISprite>();
    s->setSpriteSet(kMenuSet);
    s->setSpriteName("white");
    s->size = kFullScreen;
    white->SetActive(false);
    return white;
}

}  // namespace menus::layout
