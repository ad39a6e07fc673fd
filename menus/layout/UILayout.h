#pragma once
// Small builders the menus' layout functions share: each makes one named scene object under a
// parent, at a local position in the menus' units (1 unit = 100 logical pixels, the screen
// spans x -3.2..3.2 and y -4.8..4.8 around the UI camera), with sprites from the generated sets.
//
// A screen's layout lives in menus/layout/<Menu>Layout.cpp beside the screen's own code: one
// function that builds the menu's objects and fills the menu's fields, called once by
// menus/MenuScene.cpp. Give objects the names of the fields they fill, so scripts and tests can
// reach them ("tap PauseButton").
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/maths/Maths.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UIWidgets.h"

class IMenu;
class MenuTopBar;

namespace menus::layout {

// The sprite sets the generator writes (resources/UI/<set>.png and .json).
inline constexpr const char* kMenuSet = "Menu";
inline constexpr const char* kPortraitSet = "Portraits";

// Screen edges in menu units.
inline constexpr float kLeft = -3.2f, kRight = 3.2f, kTop = 4.8f, kBottom = -4.8f;

// Text colours used across the placeholder screens.
engine::Color Ink();    // dark text on light panels
engine::Color Paper();  // light text on dark or coloured ground

engine::SceneObject* Object(engine::SceneObject* parent, const std::string& name,
                            engine::Vector3 position = engine::Vector3(0.0f));

// An object whose alpha fades everything under it (an alpha tween on it acts on its panel), drawn
// at the depth of the panel it sits in.
engine::SceneObject* FadingGroup(engine::SceneObject* parent, const std::string& name,
                                 engine::Vector3 position = engine::Vector3(0.0f));

// A sprite from a set; a zero size takes the sprite's own size.
engine::UISprite* Sprite(engine::SceneObject* parent, const std::string& name, const std::string& sprite,
                         engine::Vector3 position, engine::Vector2 size = engine::Vector2(0.0f),
                         const std::string& set = kMenuSet);

// A plain coloured box (backdrops, covers).
engine::UISprite* Box(engine::SceneObject* parent, const std::string& name, engine::Vector3 position,
                      engine::Vector2 size, engine::Color color);

// A label of fontSize menu units (0.32 = a 32-pixel line).
engine::UILabel* Label(engine::SceneObject* parent, const std::string& name, const std::string& text,
                       engine::Vector3 position, float fontSize, engine::Color color = Ink(),
                       engine::UITextAlignment alignment = engine::UITextAlignment::Center);

// A button: the sprite, its pressed look "<sprite>_pressed" while held (a darker tint when the set
// has no such sprite), a collider over its box and
// an optional caption drawn over it (named "<name>Label").
engine::UIButton* Button(engine::SceneObject* parent, const std::string& name, const std::string& sprite,
                         engine::Vector3 position, engine::Vector2 size = engine::Vector2(0.0f),
                         const std::string& caption = "", float captionSize = 0.3f);

// A UI particle effect (the star bar, smoke, bursts): a particle system stepped and drawn by the
// UI, each particle the set's "particle" sprite. Not playing until the screen plays it.
engine::UIParticles* Particles(engine::SceneObject* parent, const std::string& name, engine::Vector3 position,
                               float size, engine::Color color = engine::Color::White());

// A full-screen tap blocker under the given panel depth (see engine/ui/UIDepth.h).
engine::UIBlocker* Blocker(engine::SceneObject* parent, const std::string& name);

// A menu's object and its Panel (a UI panel at the menu's depth), the menu component on the object.
template <class T>
T* Menu(engine::SceneObject* root, const std::string& name, MenuTopBar* bar, int depth);

}  // namespace menus::layout

#include "menus/IMenu.h"

template <class T>
T* menus::layout::Menu(engine::SceneObject* root, const std::string& name, MenuTopBar* bar, int depth) {
    auto* obj = Object(root, name);
    auto* panel = Object(obj, name + "Panel");
    panel->AddComponent<engine::UIPanel>()->depth = depth;
    T* menu = obj->AddComponent<T>();
    menu->Panel = panel;
    menu->topBar = bar;
    return menu;
}
