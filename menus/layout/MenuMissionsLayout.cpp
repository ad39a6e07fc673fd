/*
 * Builds the rewards screen: a main panel with two tab buttons above two tab objects, and a
 * separate bottom panel with the back button. The missions tab gets its content from
 * BuildMissionPanel, the daily tab from BuildDailyTaskPanel, which fills a DailyTaskPanel with
 * labels, day tabs and reward pictures indexed by day. Both tabs are built up front and the daily
 * one is then hidden, so changing tabs needs no building. Texts that depend on the player's
 * progress start empty or at a first value.
 */
#include "menus/layout/MenuMissionsLayout.h"

#include <string>

#include "engine/ui/UIDepth.h"
#include "menus/DailyTaskPanel.h"
#include "menus/MenuMissions.h"
#include "menus/MissionPanel.h"
#include "menus/layout/MissionPanelLayout.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

const engine::Color kOrange(0.95f, 0.55f, 0.1f, 1.0f);
const engine::Color kFaint(0.6f, 0.58f, 0.66f, 1.0f);

// Builds the daily tab around the parent's origin, from the word at the top down to the countdown,
// and returns the component with its fields filled.
DailyTaskPanel* BuildDailyTaskPanel(SceneObject* parent) {
    auto* obj = Object(parent, "dailyTaskPanel");
    auto* panel = obj->AddComponent<DailyTaskPanel>();

    // Today's word: the letters found over the whole word in a fainter ink.
    panel->lettersHold = Object(obj, "lettersHold", Vector3(0.0f, 1.55f, 0.0f));
    Label(panel->lettersHold, "WordCaption", "Find today's word on the track:", Vector3(0.0f, 0.55f, 0.0f),
          0.22f);
    // This label and LettersLabel share position, size and left alignment, so found letters that
    // form the start of the word cover exactly the same letters underneath. A change to the size
    // or alignment of one must be made to the other, or the letters drift apart.
    panel->wordBack = Label(panel->lettersHold, "wordBack", "", Vector3(0.0f, 0.0f, 0.0f), 0.7f, kFaint,
                            engine::UITextAlignment::Left);
    panel->LettersLabel = Label(panel->lettersHold, "LettersLabel", "", Vector3(0.0f, 0.0f, -0.01f), 0.7f,
                                kOrange, engine::UITextAlignment::Left);
    // Keeps the found letters in front of the faint word.
    panel->LettersLabel->depth = 1;
    // Takes the same spot as lettersHold, so the two are alternatives and showing both would
    // overlap them. The panel starts with the word still to be found.
    panel->tommorow = Object(obj, "tommorow", Vector3(0.0f, 1.55f, 0.0f));
    Sprite(panel->tommorow, "Tick", "tick", Vector3(0.0f, 0.3f, 0.0f), Vector2(0.6f));
    Label(panel->tommorow, "TommorowText", "Word complete! Come back tomorrow.", Vector3(0.0f, -0.3f, 0.0f),
          0.24f);
    panel->tommorow->SetActive(false);

    // The five days of the streak.
    static const char* kPrizes[4] = {"500", "750", "1050", "1500"};
    // k is the day as the player counts it, while the arrays use k - 1. Tabs are centred on zero:
    // day 1 at -2.4, day 3 at 0, day 5 at 2.4. At 1.1 wide and 1.2 apart they leave gaps of 0.1.
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        auto* day = Object(obj, "Day" + n, Vector3(-2.4f + 1.2f * static_cast<float>(k - 1), 0.15f, 0.0f));
        // Light letters on a dark tab: a won day's grey tint darkens all of it.
        auto* back = Sprite(day, "back", "panel_dark", Vector3(0.0f, 0.0f, 0.01f), Vector2(1.1f, 1.4f));
        auto* label = Label(day, "TabDayLabel", "DAY " + n, Vector3(0.0f, 0.48f, 0.0f), 0.2f, Paper());
        // A reference, so the assignments below write straight into the panel's array.
        DailyTaskPanel::RewardTab& tab = panel->Days[static_cast<size_t>(k - 1)];
        tab.ParentObject = day;
        tab.TabDayLabel = label;
        // Day 5 gives the mega box and has neither a coin prize nor a DayTabs entry. Leaving here
        // also keeps k - 1 = 4 from reading past the four entries of kPrizes.
        if (k == 5) {
            Sprite(day, "icon", "megabox", Vector3(0.0f, -0.1f, 0.0f), Vector2(0.75f));
            continue;
        }
        DailyTaskPanel::DayTab& tint = panel->DayTabs[static_cast<size_t>(k - 1)];
        tint.back = back;
        tint.dayText = label;
        tint.icon = Sprite(day, "icon", "fennic_coin", Vector3(0.0f, 0.02f, 0.0f), Vector2(0.5f));
        tint.coin = Sprite(day, "coin", "fennic_coin", Vector3(-0.3f, -0.45f, 0.0f), Vector2(0.22f));
        tint.prizeText = Label(day, "prizeText", kPrizes[k - 1], Vector3(0.1f, -0.45f, 0.0f), 0.2f, Paper());
    }

    // The next reward.
    panel->rewardHold = Object(obj, "rewardHold", Vector3(0.0f, -1.3f, 0.0f));
    Box(panel->rewardHold, "RewardBack", Vector3(0.0f, 0.0f, 0.01f), Vector2(4.6f, 0.9f),
        engine::Color(0.2f, 0.3f, 0.45f, 0.9f));
    panel->RewardTitleText = Label(panel->rewardHold, "RewardTitleText", "Win:", Vector3(-2.1f, 0.0f, 0.0f),
                                   0.26f, Paper(), engine::UITextAlignment::Left);
    static const char* kPictures[5] = {"fennic_coin", "fennic_coin", "fennic_coin", "fennic_coin", "megabox"};
    // The five pictures lie on top of one another at the same point and all start hidden, so one
    // at a time is to be shown. Entries 0 to 3 look alike; the mega box in entry 4 is drawn
    // larger, 0.8 against 0.6.
    for (int k = 1; k <= 5; ++k) {
        auto* image = Sprite(panel->rewardHold, "Reward" + std::to_string(k), kPictures[k - 1],
                             Vector3(0.9f, 0.0f, 0.0f), Vector2(k == 5 ? 0.8f : 0.6f));
        // Object and sprite are kept side by side: the first switches the picture on and off, the
        // second gives access to its look.
        panel->Rewards[static_cast<size_t>(k - 1)] = {image->sceneObject(), image};
        image->sceneObject()->SetActive(false);
    }
    // Starts with day 1's prize, the first entry of kPrizes.
    panel->prizeText = Label(panel->rewardHold, "prizeText", "500", Vector3(1.3f, 0.0f, 0.0f), 0.34f, Paper(),
                             engine::UITextAlignment::Left);

    // The time left until the next word.
    Label(obj, "TimeCaption", "Next word in", Vector3(0.0f, -2.15f, 0.0f), 0.22f);
    panel->TimeRemainingLabel =
        Label(obj, "TimeRemainingLabel", "00:00:00", Vector3(0.0f, -2.6f, 0.0f), 0.4f, kOrange);
    return panel;
}

}  // namespace

MenuMissions* BuildMenuMissions(SceneObject* root, MenuTopBar* bar) {
    auto* menu = Menu<MenuMissions>(root, "MenuMissions", bar, engine::UIDepth::Menus);
    menu->showTopBar = true;
    menu->mainPanel = Object(menu->Panel, "MainPanel", Vector3(0.0f, 0.45f, 0.0f));
    Sprite(menu->mainPanel, "Back", "panel", Vector3(0.0f, 0.0f, 0.02f), Vector2(6.2f, 7.4f));
    Label(menu->mainPanel, "Title", "REWARDS", Vector3(0.0f, 3.25f, 0.0f), 0.5f);

    menu->Missions = Button(menu->mainPanel, "Missions", "small_orange_btn", Vector3(-1.45f, 2.5f, 0.0f),
                            Vector2(2.7f, 0.75f), "MISSIONS", 0.26f);
    menu->DailyTask = Button(menu->mainPanel, "DailyTask", "small_orange_btn", Vector3(1.45f, 2.5f, 0.0f),
                             Vector2(2.7f, 0.75f), "DAILY WORD", 0.26f);
    // Relies on Button putting its plate's UISprite on the button's own object. The menu keeps
    // both sprites because the open tab is marked by changing a sprite's name.
    menu->MissionBtn = menu->Missions->sceneObject()->GetComponent<engine::UISprite>();
    menu->DailyTaskBtn = menu->DailyTask->sceneObject()->GetComponent<engine::UISprite>();
    // The missions tab is the one open at first.
    menu->MissionBtn->setSpriteName("small_orange_btn_pressed");

    menu->MissionTab = Object(menu->mainPanel, "MissionTab", Vector3(0.0f, -0.3f, 0.0f));
    menu->missionPanel = BuildMissionPanel(menu->MissionTab, Vector3(0.0f, 0.6f, 0.0f));
    Label(menu->MissionTab, "MissionHint", "Complete all three to raise your multiplier",
          Vector3(0.0f, -1.6f, 0.0f), 0.2f);
    menu->DailyTaskTab = Object(menu->mainPanel, "DailyTaskTab", Vector3(0.0f, -0.4f, 0.0f));
    menu->dailyTaskPanel = BuildDailyTaskPanel(menu->DailyTaskTab);
    // Must agree with the pressed sprite set above: the missions button looks pressed, so the
    // daily tab has to be the hidden one.
    menu->DailyTaskTab->SetActive(false);

    // Parented to Panel and not to mainPanel, so the back button can move independently of the
    // main panel.
    menu->bottomPanel = Object(menu->Panel, "BottomPanel", Vector3(0.0f, -3.95f, 0.0f));
    menu->Back = Button(menu->bottomPanel, "Back", "btn_back", Vector3(-2.3f, 0.0f, 0.0f), Vector2(0.96f));
    return menu;
}

}  // namespace menus::layout
