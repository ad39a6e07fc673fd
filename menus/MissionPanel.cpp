/*
 * Fills the three mission rows from the mission table and sells the skipping of a mission for
 * coins. A refresh runs Mission::UpdateCurrentMissionSet first and then reads the slot numbers of
 * missions A, B and C, which pick the table entry for each row. A click on a skip button goes
 * through FinishSlot to SkipMission, which takes the price, raises the progress to the goal, saves
 * and redraws the rows.
 */
#include "menus/MissionPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/NMenuManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"

namespace {
bool InTable(int slot) {
    return slot >= 0 && slot < Mission::kMissionCount;
}
engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// The flag keeps a second call from adding every handler again.
void MissionPanel::WireButtons() {
    if (wired_) return;
    wired_ = true;
    void (MissionPanel::*handlers[3])() = {&MissionPanel::FinishMissionAOnClick,
                                           &MissionPanel::FinishMissionBOnClick,
                                           &MissionPanel::FinishMissionCOnClick};
    for (size_t i = 0; i < MissionTabs.size(); ++i)
        if (auto* button = MissionTabs[i].SkipMissionButton) {
            // The lambda takes its own copy of the member pointer, as the handlers array is gone
            // by the time of a click.
            auto handler = handlers[i];
            button->onClick.Add([this, handler] { (this->*handler)(); }, this);
        }
}

void MissionPanel::Show() {
    UpdateAllMissionTabs();
    SetMultiplierText();
}

void MissionPanel::UpdateAllMissionTabs() {
    Mission::UpdateCurrentMissionSet();
    UpdateMissionTabA();
    UpdateMissionTabB();
    UpdateMissionTabC();
}

// row is the place on the panel (0 to 2), slot the index in Mission::MissionList. A slot outside
// the table leaves the row as it was.
void MissionPanel::UpdateTab(int row, int slot) {
    if (!InTable(slot)) {
        engine::Log::Warning("MissionPanel: mission slot " + std::to_string(slot) + " is outside the table");
        return;
    }
    MissionTabs[static_cast<size_t>(row)].UpdateWithMission(Mission::MissionList[static_cast<size_t>(slot)],
                                                            true);
}

void MissionPanel::UpdateMissionTabA() {
    UpdateTab(0, Mission::CurrentMissionA);
}
void MissionPanel::UpdateMissionTabB() {
    UpdateTab(1, Mission::CurrentMissionB);
}
void MissionPanel::UpdateMissionTabC() {
    UpdateTab(2, Mission::CurrentMissionC);
}

void MissionPanel::SetMultiplierText(int) {
    // The stored multiplier counts from 0, so 4 reads "x5".
    if (CurrentMultiplier) CurrentMultiplier->setText("x" + std::to_string(Mission::CurrentMultiplier + 1));
    if (ProgressToNext) {
        int complete = 0;
        for (int slot : {Mission::CurrentMissionA, Mission::CurrentMissionB, Mission::CurrentMissionC})
            if (InTable(slot)) {
                const Mission& m = Mission::MissionList[static_cast<size_t>(slot)];
                // The comparison adds 1 or 0: progress 10 of 10, 3 of 10 and 5 of 5 counts 2.
                complete += m.Progress() >= static_cast<float>(m.Goal());
            }
        ProgressToNext->setText(std::to_string(complete) + "/" +
                                std::to_string(Mission::RankAt(Mission::CurrentRank).StarsInLevel));
    }
    if (MissionSetText)
        MissionSetText->setText("Set " + std::to_string(Mission::CurrentRank) + " - Complete:");
}

void MissionPanel::FinishSlot(int row, int slot) {
    // A row in the middle of its swap ignores the click.
    if (!InTable(slot) || MissionTabs[static_cast<size_t>(row)].IsAnimating) return;
    SkipMission(Mission::MissionList[static_cast<size_t>(slot)]);
}

void MissionPanel::FinishMissionAOnClick() {
    FinishSlot(0, Mission::CurrentMissionA);
}
void MissionPanel::FinishMissionBOnClick() {
    FinishSlot(1, Mission::CurrentMissionB);
}
void MissionPanel::FinishMissionCOnClick() {
    FinishSlot(2, Mission::CurrentMissionC);
}

void MissionPanel::SkipMission(Mission& mission) {
    if (mission.Progress() >= static_cast<float>(mission.Goal())) return;
    NMenuManager* manager = NMenuManager::Manager;
    if (!manager) return;
    int price = mission.Cost();
    // On success this call has already taken the coins, so the skip must follow. With a price of
    // 500 and 320 coins nothing is taken and the overlay gets the missing 180.
    if (manager->CanSpendAmountAndPurchase(price) == NMenuManager::PurchaseResult::NO_CURRENCY) {
        manager->DisplayNotEnoughCoinsMenu(price - SaveData::Coins());
        return;
    }
    mission.SetProgress(static_cast<float>(mission.Goal()));
    Mission::SaveAll();
    // The routine waits for the end of the frame, so its labels are written after the refresh
    // below.
    StartRoutine(UpdateProgressBar(0, 0, Mission::CurrentRank));
    UpdateAllMissionTabs();
    SaveData::SaveAll();
}

engine::Routine MissionPanel::UpdateProgressBar(int, int, int) {
    co_await engine::EndOfFrame();
    SetMultiplierText();
}

// Half of the time takes obj to target, the other half brings it back: 0.7 s gives 0.35 s each
// way. A run in play ends it early.
engine::Routine MissionPanel::ScaleUpDown(engine::SceneObject* obj, engine::Vector3 target, float time) {
    float h = time / 2.0f;
    engine::Vector3 start = obj->transform()->localScale();
    for (int phase = 0; phase < 2; ++phase) {
        float t = 0.0f;
        while (t < h) {
            co_await engine::EndOfFrame();
            // Time stands still while the game is paused.
            if (TempData::GameState != GameState::Pause) t += engine::Time::deltaTime();
            if (TempData::GameState == GameState::Playing) co_return;
            float k = std::min(1.0f, t / h);
            obj->transform()->setLocalScale(phase == 0 ? Lerp(start, target, k) : Lerp(target, start, k));
        }
    }
}
