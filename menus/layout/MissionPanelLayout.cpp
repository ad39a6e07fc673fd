/*
 * Builds a mission panel: a header line and three rows, each with a star, a description, a
 * progress bar and a skip button. BuildMissionPanel creates the component and its header labels,
 * then Row fills one entry of MissionTabs per mission. The buttons are wired last, once the rows
 * exist.
 */
#include "menus/layout/MissionPanelLayout.h"

#include <string>

#include "menus/MissionPanel.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

void Row(SceneObject* parent, MissionTabObject& tab, int index, float y) {
    auto* row = Object(parent, "MissionTab" + std::to_string(index), Vector3(0.0f, y, 0.0f));
    tab.ParentObject = row;
    Box(row, "Back", Vector3(0.0f, 0.0f, 0.02f), Vector2(5.6f, 0.7f), engine::Color(0.2f, 0.3f, 0.45f, 0.9f));
    tab.Stars.push_back(
        Sprite(row, "Star", "star", Vector3(-2.5f, 0.0f, 0.0f), Vector2(0.44f))->sceneObject());
    tab.Description = Label(row, "Description", "", Vector3(-2.2f, 0.14f, 0.0f), 0.19f, Paper(),
                            engine::UITextAlignment::Left);
    // Wrapping at 3.4 from x -2.2 ends the text at 1.2, short of the skip button's left edge at
    // 1.65.
    tab.Description->maxWidth = 3.4f;
    tab.barHolder = Object(row, "barHolder", Vector3(-2.2f, -0.2f, 0.0f));
    Box(tab.barHolder, "BarBack", Vector3(1.1f, 0.0f, 0.01f), Vector2(2.2f, 0.16f),
        engine::Color(0.1f, 0.1f, 0.15f, 1.0f));
    // Centred at 1.1 with a width of 2.2, the bar runs from 0 to 2.2, so its left end sits on the
    // holder's origin.
    tab.progressBar = Box(tab.barHolder, "progressBar", Vector3(1.1f, 0.0f, 0.0f), Vector2(2.2f, 0.16f),
                          engine::Color(1.0f, 0.8f, 0.15f, 1.0f));
    tab.Progress = Label(tab.barHolder, "Progress", "", Vector3(2.35f, 0.0f, 0.0f), 0.17f, Paper(),
                         engine::UITextAlignment::Left);
    tab.Skip = Label(row, "Skip", "SKIP", Vector3(2.15f, 0.2f, 0.0f), 0.17f, Paper());
    tab.SkipMissionButton = Button(row, "SkipMissionButton", "small_orange_btn", Vector3(2.15f, -0.1f, 0.0f),
                                   Vector2(1.0f, 0.38f));
    Sprite(tab.SkipMissionButton->sceneObject(), "CoinIcon", "fennic_coin", Vector3(-0.3f, 0.0f, -0.01f),
           Vector2(0.26f));
    // The cost belongs to the row, not to the button, so hiding the button does not hide it; the
    // coin icon, a child of the button, does go with it. Its z of -0.02 puts it in front of both.
    tab.costTxt = Label(row, "costTxt", "", Vector3(2.25f, -0.1f, -0.02f), 0.19f, Paper());
    tab.completeTick =
        Sprite(row, "completeTick", "tick", Vector3(2.15f, -0.1f, 0.0f), Vector2(0.4f))->sceneObject();
    // The tick shares the skip button's position, so the two are meant to be shown in turn.
    tab.completeTick->SetActive(false);
}

}  // namespace

MissionPanel* BuildMissionPanel(SceneObject* parent, Vector3 position) {
    auto* obj = Object(parent, "missionPanel", position);
    auto* panel = obj->AddComponent<MissionPanel>();
    panel->MissionSetText = Label(obj, "MissionSetText", "Set 1 - Complete:", Vector3(-2.7f, 1.15f, 0.0f),
                                  0.24f, Ink(), engine::UITextAlignment::Left);
    panel->ProgressToNext = Label(obj, "ProgressToNext", "0/3", Vector3(0.4f, 1.15f, 0.0f), 0.24f, Ink(),
                                  engine::UITextAlignment::Left);
    Label(obj, "MultiplierCaption", "Multiplier", Vector3(1.75f, 1.15f, 0.0f), 0.2f, Ink());
    panel->CurrentMultiplier = Label(obj, "CurrentMultiplier", "x1", Vector3(2.6f, 1.15f, 0.0f), 0.34f,
                                     engine::Color(0.85f, 0.4f, 0.0f, 1.0f));
    // Row centres fall at y 0.55, -0.23 and -1.01; with rows 0.7 tall, that leaves a gap of 0.08.
    for (int i = 0; i < 3; ++i) Row(obj, panel->MissionTabs[static_cast<size_t>(i)], i, 0.55f - 0.78f * i);
    // Must follow the loop, which is what sets each SkipMissionButton.
    panel->WireButtons();
    return panel;
}

}  // namespace menus::layout
