/*
 * Builds the twelve-day stamp card menu in code and hands its parts to the Menu12Days component.
 * Everything hangs below mainPanel, so moving or hiding that object affects the whole page. The
 * builder only sets the starting look, with stamps and equip button off, and stores pointers
 * through which the menu can change it later.
 */
#include "menus/layout/Menu12DaysLayout.h"

#include <string>

#include "engine/ui/UIDepth.h"
#include "menus/Menu12Days.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

Menu12Days* BuildMenu12Days(SceneObject* root, MenuTopBar* bar) {
    auto* menu = Menu<Menu12Days>(root, "Menu12Days", bar, engine::UIDepth::Menus);
    menu->showTopBar = true;
    menu->mainPanel = Object(menu->Panel, "MainPanel", Vector3(0.0f, 0.0f, 0.0f));
    // The back is 7.8 tall and centred on the panel, so its lower edge lies at y -3.9.
    Sprite(menu->mainPanel, "Back", "panel", Vector3(0.0f, 0.0f, 0.05f), Vector2(6.0f, 7.8f));
    Label(menu->mainPanel, "Title", "12 DAYS", Vector3(0.0f, 3.35f, 0.0f), 0.56f);
    Label(menu->mainPanel, "Subtitle", "Open this page each day for a stamp", Vector3(0.0f, 2.9f, 0.0f),
          0.22f);
    menu->closeBtn =
        Button(menu->mainPanel, "closeBtn", "btn_close", Vector3(2.5f, 3.35f, 0.0f), Vector2(0.7f));

    // The cat holder sits below the card, hidden behind the panel's lower edge until it rises.
    menu->catHolder = Object(menu->mainPanel, "catHolder", Vector3(0.0f, -6.0f, -3.0f));
    // The portrait is 1.25 tall around y -6, so its top, at about -5.4, starts clear of the
    // panel's edge. It names kPortraitSet because its picture is not taken from the default sprite
    // set.
    Sprite(menu->catHolder, "CatPortrait", "Midnight", Vector3(0.0f, 0.0f, 0.0f), Vector2(1.25f),
           kPortraitSet);
    Label(menu->catHolder, "CatCaption", "Card complete!", Vector3(0.0f, -0.85f, 0.0f), 0.26f);

    auto* card = Object(menu->mainPanel, "Card", Vector3(0.0f, 1.2f, 0.0f));
    for (int i = 0; i < Menu12Days::kDays; ++i) {
        // Four cells to a row, filled left to right and then downwards; i / 4 is an integer
        // division that gives the row. Day 6 has i = 5, so column 1 and row 1: x = -2.1 + 1.4 =
        // -0.7 and y = 1.05 - 1.05 = 0, relative to the card.
        float x = -2.1f + 1.4f * static_cast<float>(i % 4);
        float y = 1.05f - 1.05f * static_cast<float>(i / 4);
        auto* cell = Object(card, "Day" + std::to_string(i + 1), Vector3(x, y, 0.0f));
        Sprite(cell, "Cell", "panel_light", Vector3(0.0f, 0.0f, 0.02f), Vector2(1.2f, 0.9f));
        auto* number = Label(cell, "number" + std::to_string(i + 1), std::to_string(i + 1),
                             Vector3(0.0f, 0.0f, 0.01f), 0.46f);
        // Numbers and ticks are pushed once per pass, so index i in both lists belongs to day i +
        // 1.
        menu->numbers.push_back(number->sceneObject());
        auto* tick =
            Sprite(cell, "tick" + std::to_string(i + 1), "stamp", Vector3(0.0f, 0.0f, -0.01f), Vector2(0.8f));
        tick->depth = 2;
        // Each stamp starts hidden, leaving an empty card.
        tick->sceneObject()->SetActive(false);
        menu->ticks.push_back(tick);
    }

    Label(menu->mainPanel, "DaysLeftCaption", "Stamps to go:", Vector3(-0.3f, -0.42f, 0.0f), 0.28f, Ink(),
          engine::UITextAlignment::Right);
    menu->daysLeftTxt = Label(menu->mainPanel, "daysLeftTxt", "12", Vector3(0.0f, -0.42f, 0.0f), 0.4f,
                              engine::Color(0.85f, 0.2f, 0.2f, 1.0f), engine::UITextAlignment::Left);
    menu->buyBtn = Button(menu->mainPanel, "buyBtn", "btn_blue", Vector3(0.0f, -3.1f, 0.0f),
                          Vector2(2.6f, 0.9f), "UNLOCK", 0.3f);
    // Shares the place and size of buyBtn, so only one of the two should be active at a time; the
    // page starts with the buy button.
    menu->equipBtn =
        Button(menu->mainPanel, "equipBtn", "btn_play", Vector3(0.0f, -3.1f, 0.0f), Vector2(2.6f, 0.9f));
    menu->equipBtn->sceneObject()->SetActive(false);
    return menu;
}

}  // namespace menus::layout
