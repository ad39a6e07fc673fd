/*
 * Builds the mission-complete screen's objects and stores pointers to them in the fields of its
 * components. BuildMissionCompleteMenu creates the menu and a scaled content object, then runs
 * RankPanel and MissionTab on each resting field and again on its slide-in twin, so both copies
 * share one structure. BuildMissionBadges puts its own component on a separate object, which ends
 * up under the menu object, beside the panel. Descriptions and progress texts start empty, and
 * ticks, badge icons and the coming-soon text start hidden, until the screen's state is applied.
 */
#include "menus/layout/MissionCompleteMenuLayout.h"

#include <string>

#include "engine/ui/UIDepth.h"
#include "menus/MissionBadges.h"
#include "menus/MissionCompleteMenu.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The screen's positions are in units a third of the menus' (its rank panel rests at y 0.69).
constexpr float kContentScale = 3.0f;
constexpr int kSlots = 5;

// Fills one RankObject; both rank panels start at the same RankPos. Sizes are in content units:
// the 1.9 x 0.42 back becomes 5.7 x 1.26 menu units, inside the 6.4 unit screen width. The slots
// are created on top of each other at the holder's origin, so they need spacing before they read
// as a row. Stars is appended to, so a second call on the same rank would leave ten slots.
void RankPanel(SceneObject* parent, MissionCompleteMenu::RankObject& rank, const std::string& name) {
    auto* obj = Object(parent, name, MissionCompleteMenu::RankPos);
    rank.ParentObject = obj;
    Box(obj, "Back", Vector3(0.0f, 0.0f, 0.02f), Vector2(1.9f, 0.42f),
        engine::Color(0.95f, 0.55f, 0.1f, 1.0f));
    rank.Rank = Label(obj, "Rank", "RANK", Vector3(0.0f, 0.13f, 0.0f), 0.07f, Paper());
    rank.Description = Label(obj, "Description", "", Vector3(0.0f, 0.05f, 0.0f), 0.09f, Paper());
    rank.StarHolder = Object(obj, "StarHolder");
    for (int i = 0; i < kSlots; ++i)
        rank.Stars.push_back(
            Sprite(rank.StarHolder, "Slot" + std::to_string(i), "star_empty", Vector3(0.0f), Vector2(0.11f))
                ->sceneObject());
}

void MissionTab(SceneObject* parent, MissionCompleteMenu::MissionTabObject& tab, const std::string& name,
                int pos, Vector3 at) {
    auto* obj = Object(parent, name, at);
    tab.pos = pos;
    tab.ParentObject = obj;
    Box(obj, "Back", Vector3(0.0f, 0.0f, 0.02f), Vector2(1.9f, 0.34f),
        engine::Color(0.2f, 0.3f, 0.45f, 0.95f));
    tab.Description = Label(obj, "Description", "", Vector3(-0.8f, 0.06f, 0.0f), 0.065f, Paper(),
                            engine::UITextAlignment::Left);
    // The text starts at x -0.8, so wrapping at 1.3 ends it at 0.5, clear of the star centred on
    // 0.72.
    tab.Description->maxWidth = 1.3f;
    tab.Progress = Label(obj, "Progress", "", Vector3(-0.8f, -0.09f, 0.0f), 0.06f, Paper(),
                         engine::UITextAlignment::Left);
    // The holder is re-centred on its anchor whenever the stars are laid out.
    tab.StarHolder = Object(Object(obj, "StarAnchor", Vector3(0.72f, 0.0f, 0.0f)), "StarHolder");
    tab.Stars.push_back(
        Sprite(tab.StarHolder, "Star0", "star", Vector3(0.0f), Vector2(0.11f))->sceneObject());
    tab.Complete =
        Sprite(obj, "Complete", "tick", Vector3(0.85f, 0.08f, -0.01f), Vector2(0.1f))->sceneObject();
    tab.Complete->SetActive(false);
}

}  // namespace

MissionCompleteMenu* BuildMissionCompleteMenu(SceneObject* root, MenuTopBar* bar) {
    auto* menu = Menu<MissionCompleteMenu>(root, "MissionCompleteMenu", bar, engine::UIDepth::Menus);
    menu->showTopBar = true;
    Label(menu->Panel, "Title", "MISSIONS", Vector3(0.0f, 3.5f, 0.0f), 0.5f, Paper());
    auto* content = Object(menu->Panel, "Content", Vector3(0.0f, 0.0f, 0.0f));
    // z keeps a scale of 1, so depth offsets such as 0.02 stay as written while x and y grow
    // threefold.
    content->transform()->setLocalScale(Vector3(kContentScale, kContentScale, 1.0f));
    RankPanel(content, menu->Rank, "Rank");
    RankPanel(content, menu->SlideInRank, "SlideInRank");
    const Vector3 rest[3] = {MissionCompleteMenu::Mission1Pos, MissionCompleteMenu::Mission2Pos,
                             MissionCompleteMenu::Mission3Pos};
    const Vector3 slideIn[3] = {MissionCompleteMenu::SlideInMission1Pos,
                                MissionCompleteMenu::SlideInMission2Pos,
                                MissionCompleteMenu::SlideInMission3Pos};
    // Names count from 1 but pos counts from 0, so MissionTab1 has pos 0. A slide-in tab shares
    // the pos of the resting tab it pairs with.
    for (int n = 0; n < 3; ++n) {
        MissionTab(content, menu->MissionTabs[static_cast<size_t>(n)], "MissionTab" + std::to_string(n + 1),
                   n, rest[n]);
        MissionTab(content, menu->SlideInMissionsTabs[static_cast<size_t>(n)],
                   "SlideInMissionTab" + std::to_string(n + 1), n, slideIn[n]);
    }
    // The icons show in the panel; the map is built at the start, whether or not the screen is up.
    BuildMissionBadges(menu->Panel)
        ->sceneObject()
        ->transform()
        ->SetParent(menu->sceneObject()->transform(), false);
    return menu;
}

MissionBadges* BuildMissionBadges(SceneObject* parent) {
    auto* obj = Object(parent, "MissionBadges", Vector3(0.0f, -3.3f, 0.0f));
    auto* badges = obj->AddComponent<MissionBadges>();
    badges->MoreComingSoon =
        Label(obj, "MoreComingSoon", "More coming soon", Vector3(0.0f), 0.24f, Paper())->sceneObject();
    // Bronze, silver and gold stars for the first ranks; higher ranks are still to come.
    static const struct {
        const char* name;
        engine::Color color;
        // Both ends are inclusive. The ranges must not overlap, because the icons share one
        // position and a level should match a single badge.
        int from, to;
    } kBadges[3] = {{"BronzeBadge", engine::Color(0.8f, 0.5f, 0.25f, 1.0f), 1, 3},
                    {"SilverBadge", engine::Color(0.8f, 0.82f, 0.86f, 1.0f), 4, 6},
                    {"GoldBadge", engine::Color(1.0f, 0.85f, 0.2f, 1.0f), 7, 9}};
    for (const auto& b : kBadges) {
        auto* icon = Sprite(obj, b.name, "star", Vector3(0.0f), Vector2(0.6f));
        icon->color = b.color;
        icon->sceneObject()->SetActive(false);
        MissionBadges::Badge badge;
        for (int level = b.from; level <= b.to; ++level) badge.LevelsShownAt.push_back(level);
        badge.BadgeIcon = icon->sceneObject();
        // AllBadges takes a copy, so the levels and the icon must be set before this line.
        badges->AllBadges.push_back(badge);
    }
    badges->MoreComingSoon->SetActive(false);
    return badges;
}

}  // namespace menus::layout
