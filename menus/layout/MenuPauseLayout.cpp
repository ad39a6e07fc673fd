#include "menus/layout/MenuPauseLayout.h"

#include "engine/ui/UIDepth.h"
#include "menus/MenuPause.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

MenuPause* BuildMenuPause(engine::SceneObject* root, MenuTopBar* bar) {
    auto* pause = Menu<MenuPause>(root, "MenuPause", bar, engine::UIDepth::Menus);
    pause->RequiresShadowBackground = true;
    pause->RequiresAudioFilter = true;
    pause->mainPanel = Object(pause->Panel, "MainPanel", Vector3(0.0f, 1.2f, 0.0f));
    Sprite(pause->mainPanel, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.2f, 3.6f));
    Label(pause->mainPanel, "Title", "PAUSED", Vector3(0.0f, 1.25f, 0.0f), 0.6f);
    pause->ResumeButton =
        Button(pause->mainPanel, "ResumeButton", "btn_resume", Vector3(-1.0f, -0.3f, 0.0f), Vector2(1.4f));
    // Captions under the buttons, as their children: they hide with them.
    Label(pause->ResumeButton->sceneObject(), "ResumeLabel", "Resume", Vector3(0.0f, -0.95f, 0.0f), 0.26f);
    pause->HomeButton =
        Button(pause->mainPanel, "HomeButton", "btn_home", Vector3(1.0f, -0.3f, 0.0f), Vector2(1.4f));
    Label(pause->HomeButton->sceneObject(), "HomeLabel", "Main Menu", Vector3(0.0f, -0.95f, 0.0f), 0.26f);
    pause->bottomPanel = Object(pause->Panel, "BottomPanel", Vector3(0.0f, -2.6f, 0.0f));
    Sprite(pause->bottomPanel, "Back", "panel_light", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.6f, 2.4f));
    Label(pause->bottomPanel, "MissionsTitle", "Missions", Vector3(0.0f, 0.8f, 0.0f), 0.36f);
    return pause;
}

}  // namespace menus::layout
