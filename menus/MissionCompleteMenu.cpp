/*
 * Plays the mission results after a run: the rank panel and three mission tabs slide in, finished
 * missions send their stars to the rank, and the screen closes itself. Show takes the missions and
 * rank as they stand and starts AnimatedShow, which hands over to a chain of tab steps. Each step
 * goes on through NextTab, either at once or at the end of MoveStars, and the step past the last
 * tab starts AnimatedHide. The model jumps to its new rank in one go, while shownRank_ and
 * shownStars_ follow star by star for the display.
 */
#include "menus/MissionCompleteMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/Culture.h"
#include "foundation/utility/QVUtility.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/Mission.h"

using engine::Vector3;

const Vector3 MissionCompleteMenu::RankPos{0.0f, 0.69f, 2.5f};
const Vector3 MissionCompleteMenu::Mission1Pos{0.0f, 0.1937f, 2.5f};
const Vector3 MissionCompleteMenu::Mission2Pos{0.0f, -0.1963f, 2.5f};
const Vector3 MissionCompleteMenu::Mission3Pos{0.0f, -0.6263f, 2.5f};
// Each slide-in position repeats the y and z of its rest position above, with x at -5, so the
// panels move purely sideways. Change the two together.
const Vector3 MissionCompleteMenu::SlideInRankPos{-5.0f, 0.69f, 2.5f};
const Vector3 MissionCompleteMenu::SlideInMission1Pos{-5.0f, 0.1937f, 2.5f};
const Vector3 MissionCompleteMenu::SlideInMission2Pos{-5.0f, -0.1963f, 2.5f};
const Vector3 MissionCompleteMenu::SlideInMission3Pos{-5.0f, -0.6263f, 2.5f};

namespace {
constexpr float kTween = 0.4f;

// The goal itself counts as reached: a progress of 10 against a goal of 10 is done.
bool GoalReached(const Mission& m) {
    return m.Progress() >= static_cast<float>(m.Goal());
}
// Rounds to the nearest whole number, halves away from zero (2.5 becomes 3), for display only;
// GoalReached compares the unrounded progress.
std::string WholeNumber(float v) {
    return QVUtils::Culture::Integer(std::llround(v), true);
}
Vector3 OffScreen(const Vector3& rest) {
    return {MissionCompleteMenu::xoffscreenOffset, rest.y, rest.z};
}
const Vector3& TabPos(int pos) {
    static const Vector3* rest[3] = {&MissionCompleteMenu::Mission1Pos, &MissionCompleteMenu::Mission2Pos,
                                     &MissionCompleteMenu::Mission3Pos};
    // Out-of-range positions are pulled to the nearest tab: -1 gives the first, 5 the third. The
    // returned reference is to a constant, so it stays valid.
    return *rest[std::clamp(pos, 0, 2)];
}
const Vector3& SlideInTabPos(int pos) {
    static const Vector3* rest[3] = {&MissionCompleteMenu::SlideInMission1Pos,
                                     &MissionCompleteMenu::SlideInMission2Pos,
                                     &MissionCompleteMenu::SlideInMission3Pos};
    return *rest[std::clamp(pos, 0, 2)];
}
void Place(engine::SceneObject* obj, const Vector3& at) {
    if (obj) obj->transform()->setLocalPosition(at);
}
void Tween(engine::SceneObject* obj, const Vector3& to) {
    QVUtility::TweenPositionEaseInOut(obj, kTween, to);
}
// A row of n objects STAR_SPACING apart, centred on its holder.
void LayStars(std::vector<engine::SceneObject*>& stars, engine::SceneObject* holder, int n) {
    for (size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        bool on = static_cast<int>(i) < n;
        stars[i]->SetActive(on);
        if (on)
            stars[i]->transform()->setLocalPosition(
                {MissionCompleteMenu::STAR_SPACING * static_cast<float>(i), 0.0f, 0.0f});
    }
    // The row starts at the holder, so the holder moves left by half the row's width. With three
    // stars they sit at 0, 1 and 2 spacings from it and the holder at -1 spacing, which puts the
    // middle star at 0.
    if (holder)
        holder->transform()->setLocalPosition(
            {(static_cast<float>(n) - 1.0f) * -MissionCompleteMenu::STAR_SPACING * 0.5f, -0.07f, -0.1f});
}
}  // namespace

// --- tabs and rank panels

void MissionCompleteMenu::MissionTabObject::SetMissionText(const Mission& mission) {
    if (Description) Description->setText(Mission::GenerateDescriptionFromMission(mission));
    if (Progress)
        Progress->setText(mission.Type() == MissionType::NoMoreMissions
                              ? std::string()
                              : WholeNumber(mission.Progress()) + " / " +
                                    WholeNumber(static_cast<float>(mission.Goal())));
}

void MissionCompleteMenu::MissionTabObject::UpdateStars(const Mission& mission) {
    // MoveStars later uses this count as its number of flights, so a NoMoreMissions tab must hold
    // 0.
    starsOnMission = mission.Type() == MissionType::NoMoreMissions ? 0 : mission.Stars();
    LayStars(Stars, StarHolder, starsOnMission);
}

// One step of the chain. A path must advance it exactly once: an empty slot, a NoMoreMissions
// entry or an unfinished mission calls NextTab here, while a finished one leaves that to
// MoveStars. Doing both would skip a tab. NextTab comes straight back into this method for the
// following tab, so three unfinished missions run through to the close within a single call.
void MissionCompleteMenu::MissionTabObject::UpdateWithMission(const Mission* mission,
                                                              MissionCompleteMenu& menu) {
    if (!mission) {
        menu.NextTab();
        return;
    }
    if (mission->Type() == MissionType::NoMoreMissions) {
        menu.NextTab();
        if (Description) Description->setText(mission->Description());
        if (Progress) Progress->setText("");
        return;
    }
    bool done = GoalReached(*mission);
    // Texts first: the next tab's step may close the menu at once.
    SetMissionText(*mission);
    if (Complete) {
        if (done) {
            Complete->SetActive(true);
            menu.StartRoutine(menu.MoveStars(pos));
        } else {
            Complete->SetActive(false);
            menu.NextTab();
        }
    }
}

// Slots below filled show a full star: with 2 filled in a rank of 5, slots 0 and 1 are "star" and
// 2 to 4 "star_empty".
void MissionCompleteMenu::RankObject::UpdateStars(int rankIndex, int filled) {
    starsInRank = Mission::RankAt(rankIndex).StarsInLevel;
    LayStars(Stars, StarHolder, starsInRank);
    for (size_t i = 0; i < Stars.size(); ++i)
        if (auto* sprite = Stars[i] ? Stars[i]->GetComponent<engine::UISprite>() : nullptr)
            sprite->setSpriteName(static_cast<int>(i) < filled ? "star" : "star_empty");
    SetText(rankIndex);
}

void MissionCompleteMenu::RankObject::SetText(int rankIndex) {
    if (Description) Description->setText(Mission::RankAt(rankIndex).Name);
}

// --- the screen

void MissionCompleteMenu::Show() {
    IMenu::Show();
    // The screen can be shown again, so the record of which panels were swapped last time is
    // cleared here, and AnimatedShow puts the panels themselves back to their start positions.
    showingSlideMission = {};
    showingSlideRank = false;
    closing_ = false;
    // The missions of slots A, B and C as they stand now.
    auto slot = [](int index) -> const Mission* {
        if (index < 0 || index >= Mission::kMissionCount) return nullptr;
        return &Mission::MissionList[static_cast<size_t>(index)];
    };
    // Pointers into MissionList are taken once, so the tabs keep to these missions even if the
    // slot indices change while the screen is up. An index outside the list gives null, and the
    // chain passes over that tab.
    currentMissionA = slot(Mission::CurrentMissionA);
    currentMissionB = slot(Mission::CurrentMissionB);
    currentMissionC = slot(Mission::CurrentMissionC);
    const Mission* missions[3] = {currentMissionA, currentMissionB, currentMissionC};
    for (int n = 0; n < 3; ++n) {
        MissionTabObject& tab = MissionTabs[static_cast<size_t>(n)];
        tab.pos = n;
        SlideInMissionsTabs[static_cast<size_t>(n)].pos = n;
        if (missions[n]) {
            tab.SetMissionText(*missions[n]);
            tab.UpdateStars(*missions[n]);
        }
        if (tab.Complete) tab.Complete->SetActive(false);
    }
    // The displayed rank is copied before any tab is processed, since MoveStars changes the model
    // before its first star flies.
    shownRank_ = Mission::CurrentRank;
    shownStars_ = Mission::StarsInRank;
    Rank.UpdateStars(shownRank_, shownStars_);
    StartRoutine(AnimatedShow());
}

void MissionCompleteMenu::ResetMissionTabsForAnimation() {
    Place(Rank.ParentObject, OffScreen(RankPos));
    Place(SlideInRank.ParentObject, SlideInRankPos);
    for (int n = 0; n < 3; ++n) {
        Place(MissionTabs[static_cast<size_t>(n)].ParentObject, OffScreen(TabPos(n)));
        Place(SlideInMissionsTabs[static_cast<size_t>(n)].ParentObject, SlideInTabPos(n));
    }
}

// The panels start 0.05 s apart. The first tab sets off at 0.05 s and takes 0.4 s, so it is due at
// rest at 0.45 s, just when the chain starts with it.
engine::Routine MissionCompleteMenu::AnimatedShow() {
    isAnimating = true;
    ResetMissionTabsForAnimation();
    Tween(Rank.ParentObject, RankPos);
    co_await engine::Seconds(0.05f);
    Tween(MissionTabs[0].ParentObject, Mission1Pos);
    co_await engine::Seconds(0.05f);
    Tween(MissionTabs[1].ParentObject, Mission2Pos);
    co_await engine::Seconds(0.05f);
    Tween(MissionTabs[2].ParentObject, Mission3Pos);
    co_await engine::Seconds(0.3f);
    // The next call sets the flag again with no wait in between, so a back press can't slip in
    // here.
    isAnimating = false;
    UpdateAllMissionTabs();
}

void MissionCompleteMenu::UpdateAllMissionTabs() {
    currentMission = 0;
    UpdateMissionTab(0);
}

void MissionCompleteMenu::NextTab() {
    ++currentMission;
    UpdateMissionTab(currentMission);
}

void MissionCompleteMenu::UpdateMissionTab(int tabPos) {
    // Stays set while the tabs are worked through, which makes OnBackButtonPressed ignore presses
    // until the chain has reached its end.
    isAnimating = true;
    const Mission* missions[3] = {currentMissionA, currentMissionB, currentMissionC};
    if (tabPos >= 0 && tabPos < 3) {
        MissionTabs[static_cast<size_t>(tabPos)].UpdateWithMission(missions[tabPos], *this);
        return;
    }
    isAnimating = false;
    BackButtonOnClick();
}

// Flies a finished mission's stars one at a time into the rank panel, changing panels when a rank
// fills up, then swaps the tab out and moves the chain on.
engine::Routine MissionCompleteMenu::MoveStars(int tabPos) {
    MissionTabObject& tab = MissionTabs[static_cast<size_t>(std::clamp(tabPos, 0, 2))];
    // The model counts the stars, pays the rank and raises the multiplier, once; the flight
    // below only shows it, starting from what the panel shows and ending on the model's values.
    Mission::UpdateIndividualMission(tab.pos);
    const int rankAfter = Mission::CurrentRank;
    const int starsAfter = Mission::StarsInRank;
    for (int i = 0; i < tab.starsOnMission; ++i) {
        // Fetched anew for each star, because a filled rank changes which panel is in view.
        RankObject& panel = RankInView();
        int slots = static_cast<int>(panel.Stars.size());
        // With no slots this becomes -1, which the check before the flight catches; a count beyond
        // the last slot aims at the last one.
        int slot = std::min(shownStars_, slots - 1);
        if (shownStars_ >= slots)
            engine::Log::Warning("MissionCompleteMenu: " + std::to_string(shownStars_) +
                                 " stars shown in a rank of " + std::to_string(slots) + " slots");
        engine::SceneObject* star =
            i < static_cast<int>(tab.Stars.size()) ? tab.Stars[static_cast<size_t>(i)] : nullptr;
        if (star && slot >= 0 && panel.Stars[static_cast<size_t>(slot)]) {
            engine::Transform* parent = star->transform()->parent();
            Vector3 target = panel.Stars[static_cast<size_t>(slot)]->transform()->position();
            // Tweens work in local space, so the slot's world position is converted into the space
            // of the star's own parent.
            Tween(star, parent ? parent->InverseTransformPoint(target) : target);
        }
        ++shownStars_;
        if (shownStars_ < Mission::RankAt(shownRank_).StarsInLevel) {
            co_await engine::Seconds(0.3f);
            panel.UpdateStars(shownRank_, shownStars_);
            continue;
        }
        co_await engine::Seconds(0.6f);
        shownRank_ = rankAfter;
        // With stars left to fly, the new rank starts empty. Take a rank of 3 with 2 shown and a
        // mission worth 2: the first star fills it and the count restarts at 0, then the second
        // makes it 1. If the filling star was the last, the model's own count is taken.
        shownStars_ = i + 1 < tab.starsOnMission ? 0 : starsAfter;
        // SlideOutRank reads showingSlideRank to decide which panel leaves, so the flag may flip
        // only after this call.
        SlideOutRank();
        showingSlideRank = !showingSlideRank;
        RankInView().UpdateStars(shownRank_, shownStars_);
        co_await engine::Seconds(0.3f);
        co_await engine::Seconds(0.3f);
    }
    SlideOutMission(tab.pos);
    // Long enough for the replacement tab, which waits 0.3 s and then slides for 0.4 s.
    co_await engine::Seconds(1.0f);
    NextTab();
    Mission::SaveAll();
}

// The object may be destroyed during the delay, so it is held through a Ref and checked again
// afterwards. The target is passed by value, which gives the routine its own copy across the wait.
engine::Routine MissionCompleteMenu::SlideInAfter(engine::SceneObject* obj, Vector3 target, float delay) {
    engine::Ref<engine::SceneObject> ref(obj);
    co_await engine::Seconds(delay);
    if (auto* o = ref.get()) Tween(o, target);
}

void MissionCompleteMenu::SlideOutRank() {
    engine::SceneObject* leaving = Rank.ParentObject;
    engine::SceneObject* coming = SlideInRank.ParentObject;
    if (showingSlideRank) {
        // Two panels take turns. When the second is in view, the first is still parked on the
        // right from its own exit, so it is put back at x -5 to come in from the left again.
        Place(Rank.ParentObject, SlideInRankPos);
        std::swap(leaving, coming);
    }
    Tween(leaving, RankPos + Vector3(3.0f, 0.0f, 0.0f));
    StartRoutine(SlideInAfter(coming, RankPos, 0.3f));
}

void MissionCompleteMenu::SlideOutMission(int pos) {
    pos = std::clamp(pos, 0, 2);
    const Vector3& target = TabPos(pos);
    // Tells AnimatedHide to slide the replacement tab away, since the original is already off to
    // the right.
    showingSlideMission[static_cast<size_t>(pos)] = true;
    Tween(MissionTabs[static_cast<size_t>(pos)].ParentObject, target + Vector3(3.0f, 0.0f, 0.0f));
    StartRoutine(SlideInAfter(SlideInMissionsTabs[static_cast<size_t>(pos)].ParentObject, target, 0.3f));
}

// Slides away whichever panel of each pair is in view, in the same staggered order as the
// entrance. The stack is touched only after these waits, and the level-end menu opens last, on top
// of what remains. Without a manager the routine ends once the panels have left.
engine::Routine MissionCompleteMenu::AnimatedHide() {
    PlayCue(MenuCue::MenuBack);
    isAnimating = true;
    if (showingSlideRank)
        Tween(SlideInRank.ParentObject, SlideInRankPos);
    else
        Tween(Rank.ParentObject, OffScreen(RankPos));
    co_await engine::Seconds(0.05f);
    const float waits[3] = {0.05f, 0.05f, 0.3f};
    for (int n = 0; n < 3; ++n) {
        if (showingSlideMission[static_cast<size_t>(n)])
            Tween(SlideInMissionsTabs[static_cast<size_t>(n)].ParentObject, SlideInTabPos(n));
        else
            Tween(MissionTabs[static_cast<size_t>(n)].ParentObject, OffScreen(TabPos(n)));
        co_await engine::Seconds(waits[n]);
    }
    isAnimating = false;
    auto* manager = NMenuManager::Manager;
    if (!manager) co_return;
    manager->PopMenu();
    // The menu it came over goes too, but never the bottom of the stack: without it the next
    // back press would end the game.
    if (manager->MenuStack.size() > 1) manager->PopMenu(false);
    manager->DisplayLevelEndMenu();
}

void MissionCompleteMenu::OnBackButtonPressed() {
    if (ConsentFormShowing() || isAnimating) return;
    BackButtonOnClick();
}

// Doesn't look at isAnimating, which only holds back the player's back press.
void MissionCompleteMenu::BackButtonOnClick() {
    // One close: the sequence's own close and a back press never both pop the stack.
    if (closing_) return;
    // Cleared only by the next Show, so later calls during the closing slide do nothing.
    closing_ = true;
    StartRoutine(AnimatedHide());
}
