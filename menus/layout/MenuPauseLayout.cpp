/*
 * Builds the pause menu as two panels that slide separately: the upper one with the resume, home
 * and settings buttons, the lower one with the missions and the daily word. HeldButton makes the
 * three buttons, and BuildMissionPanel fills the missions part. Pointers to the parts are stored
 * in MenuPause, so it can hide or move a section as a whole.
 */
#include "menus/layout/MenuPauseLayout.h"

#include "engine/ui/UIDepth.h"
#include "menus/MenuPause.h"
#include "menus/layout/MissionPanelLayout.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {
// A button on its own holder object, with its caption under it as the button's child (it hides
// with the button).
engine::UIButton* HeldButton(SceneObject* parent, const char* holder, SceneObject*& holderField,
                             const char* name, const char* sprite, float x, const char* caption) {
    // Hands back two things: the holder through the reference argument and the button as the
    // result. The button sits at the holder's origin, so moving the holder carries button and
    // caption along.
    holderField = Object(parent, holder, Vector3(x, -0.25f, 0.0f));
    auto* button = Button(holderField, name, sprite, Vector3(0.0f), Vector2(1.2f));
    Label(button->sceneObject(), std::string(name) + "Caption", caption, Vector3(0.0f, -0.85f, 0.0f), 0.24f);
    return button;
}
}  // namespace

MenuPause* BuildMenuPause(SceneObject* root, MenuTopBar* bar) {
    auto* pause = Menu<MenuPause>(root, "MenuPause", bar, engine::UIDepth::Menus);
    pause->RequiresShadowBackground = true;
    pause->RequiresAudioFilter = true;

    // Everything the pause menu shows sits inside its two sliding panels.
    pause->mainPanel = Object(pause->Panel, "MainPanel", Vector3(0.0f, 2.35f, 0.0f));
    Sprite(pause->mainPanel, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.6f, 2.9f));
    Label(pause->mainPanel, "Title", "PAUSED", Vector3(0.0f, 1.0f, 0.0f), 0.56f);
    // The buttons are 1.2 wide with centres 1.7 apart, which leaves gaps of 0.5.
    pause->ResumeButton = HeldButton(pause->mainPanel, "ResumeObject", pause->ResumeObject, "ResumeButton",
                                     "btn_resume", -1.7f, "Resume");
    pause->HomeButton = HeldButton(pause->mainPanel, "HomeObject", pause->HomeObject, "HomeButton",
                                   "btn_home", 0.0f, "Main Menu");
    pause->SettingsButton = HeldButton(pause->mainPanel, "SettingsObject", pause->SettingsObject,
                                       "SettingsButton", "btn_settings", 1.7f, "Options");

    pause->bottomPanel = Object(pause->Panel, "BottomPanel", Vector3(0.0f, -1.75f, 0.0f));
    Sprite(pause->bottomPanel, "Back", "panel_light", Vector3(0.0f, 0.0f, 0.03f), Vector2(6.1f, 5.0f));
    pause->MissionsObject = Object(pause->bottomPanel, "MissionsObject", Vector3(0.0f, 0.75f, 0.0f));
    Label(pause->MissionsObject, "MissionsTitle", "Missions", Vector3(0.0f, 1.6f, 0.0f), 0.36f);
    pause->missionPanel = BuildMissionPanel(pause->MissionsObject, Vector3(0.0f, 0.0f, 0.0f));

    // A sibling of MissionsObject, so either section can be hidden without the other.
    pause->DailyObject = Object(pause->bottomPanel, "DailyObject", Vector3(0.0f, -1.75f, 0.0f));
    Label(pause->DailyObject, "DailyTitle", "Daily Word", Vector3(0.0f, 0.45f, 0.0f), 0.3f);
    // The collected letters over the whole word, both from the same left edge; the letters hide
    // with the word.
    auto* word = Object(pause->DailyObject, "Word", Vector3(0.0f, -0.15f, 0.0f));
    pause->wordBack = Label(word, "wordBack", "", Vector3(0.0f, 0.0f, 0.0f), 0.5f,
                            engine::Color(0.55f, 0.55f, 0.6f, 1.0f), engine::UITextAlignment::Left);
    // Being a child of wordBack at zero offset, it starts from the same left edge. Both sizes must
    // stay at 0.5, or the collected letters no longer cover the ones beneath.
    pause->wordFront = Label(pause->wordBack->sceneObject(), "wordFront", "", Vector3(0.0f, 0.0f, -0.01f),
                             0.5f, engine::Color(1.0f, 0.55f, 0.05f, 1.0f), engine::UITextAlignment::Left);
    // Stands where Word stands, so it is meant to replace the word and not to join it; hence it
    // starts hidden.
    pause->wordComplete = Object(pause->DailyObject, "wordComplete", Vector3(0.0f, -0.15f, 0.0f));
    Sprite(pause->wordComplete, "Tick", "tick", Vector3(-1.3f, 0.0f, 0.0f), Vector2(0.5f));
    Label(pause->wordComplete, "Text", "Word complete!", Vector3(0.2f, 0.0f, 0.0f), 0.34f);
    pause->wordComplete->SetActive(false);
    return pause;
}

}  // namespace menus::layout
