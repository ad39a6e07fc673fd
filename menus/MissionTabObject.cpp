/*
 * Fills one mission row and animates its change to the next mission. UpdateWithMission sets the
 * texts, star, bar and buttons and notes the mission and star that AnimateComplete later needs.
 * AnimateComplete pulses that star with ScaleUpDown, which then starts ScrollOffThenOnScreen;
 * without a star the scroll starts at once. The row is refilled between sliding out and sliding
 * back in.
 */
#include "menus/MissionTabObject.h"

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/Culture.h"
#include "menus/MenuObjects.h"
#include "player/Mission.h"
#include "run/TempData.h"
#include "run/csPellow.h"

namespace {
engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
    return a + (b - a) * t;
}
}  // namespace

std::string MissionTabObject::WholeNumber(float value) {
    return QVUtils::Culture::Integer(std::llround(value), true);
}

void MissionTabObject::UpdateWithMission(const Mission& mission, bool resetPos) {
    if (mission.Type() == MissionType::NoMoreMissions) {
        SetActive(SkipMissionButton, false);
        SetActive(costTxt, false);
        SetActive(barHolder, false);
        SetActive(completeTick, false);
        if (Description) Description->setText(mission.Description());
        return;
    }
    // These go on first because an earlier NoMoreMissions fill may have turned them off; a
    // complete mission then loses the price and the button again below.
    SetActive(SkipMissionButton, true);
    SetActive(costTxt, true);
    SetActive(barHolder, true);
    // The resting place is taken once, at the first fill. Later fills may find the row in
    // mid-slide, and that position must not become the resting place.
    if (startPos == kNotRecorded && ParentObject) startPos = ParentObject->transform()->localPosition();
    bool complete = mission.Progress() >= static_cast<float>(mission.Goal());
    if (Skip) Skip->setText(complete ? "COMPLETE" : "SKIP");
    SetActive(completeTick, complete);
    SetActive(costTxt, !complete);
    SetActive(SkipMissionButton, !complete);
    for (auto* star : Stars) SetActive(star, false);
    if (Description) Description->setText(Mission::GenerateDescriptionFromMission(mission));
    // One star object is shown, picked by the count: a mission of 3 stars turns on Stars[2]. The
    // index is kept for the pulse in AnimateComplete.
    int star = mission.Stars() - 1;
    if (star >= 0 && star < static_cast<int>(Stars.size())) {
        SetActive(Stars[static_cast<size_t>(star)], true);
        activeStars = star;
    }
    if (Progress)
        Progress->setText(WholeNumber(mission.Progress()) + " / " +
                          WholeNumber(static_cast<float>(mission.Goal())));
    // Only the address is kept, so the mission must outlive its stay in the row; MissionPanel
    // passes entries of Mission::MissionList.
    currentMission = &mission;
    if (resetPos) ResetToStartPos();
    // A goal of 0 has no progress to show: the bar stays empty.
    float fraction = mission.Goal() > 0 ? mission.Progress() / static_cast<float>(mission.Goal()) : 0.0f;
    // The clip cuts the bar to the share reached: 25 of 100 leaves the left quarter.
    if (progressBar) progressBar->clipRect = engine::Rect(0.0f, 0.0f, fraction, 1.0f);
    if (costTxt) costTxt->setText(std::to_string(mission.Cost()));
}

// A row that was never filled has no recorded place and stays where it is. Clearing IsAnimating
// lets the skip button work again.
void MissionTabObject::ResetToStartPos() {
    if (ParentObject && !(startPos == kNotRecorded)) ParentObject->transform()->setLocalPosition(startPos);
    IsAnimating = false;
}

// May be null when there is no run and no host was given; the callers check for that.
engine::Behaviour* MissionTabObject::Host() const {
    if (csPellow* run = csPellow::Instance.get()) return run;
    return host_;
}

void MissionTabObject::AnimateComplete(const Mission& next, engine::Behaviour* host) {
    nextMission = &next;
    host_ = host;
    if (!currentMission || !ParentObject) return;
    engine::Behaviour* runner = Host();
    if (!runner) return;
    if (activeStars >= 0 && activeStars < static_cast<int>(Stars.size()) &&
        Stars[static_cast<size_t>(activeStars)]) {
        // Stays set through the pulse and the scroll, so that MissionPanel::FinishSlot refuses
        // clicks until the new mission is in place.
        IsAnimating = true;
        runner->StartRoutine(
            ScaleUpDown(Stars[static_cast<size_t>(activeStars)], engine::Vector3(1.2f), 0.7f));
        return;
    }
    auto p = ParentObject->transform()->localPosition();
    runner->StartRoutine(ScrollOffThenOnScreen(ParentObject, {50.0f, p.y, p.z}, {-50.0f, p.y, p.z}, 1.0f));
}

engine::Routine MissionTabObject::ScaleUpDown(engine::SceneObject* obj, engine::Vector3 target, float time) {
    float h = time / 2.0f;
    engine::Vector3 start = obj->transform()->localScale();
    for (int phase = 0; phase < 2; ++phase) {
        float t = 0.0f;
        while (t < h) {
            co_await engine::EndOfFrame();
            t += engine::Time::deltaTime();
            // Once a run is in play the animation is dropped where it stands; the next fill with
            // resetPos puts the row back and clears IsAnimating.
            if (TempData::GameState == GameState::Playing) co_return;
            float k = std::min(1.0f, t / h);
            obj->transform()->setLocalScale(phase == 0 ? Lerp(start, target, k) : Lerp(target, start, k));
        }
    }
    if (!ParentObject) co_return;
    auto p = ParentObject->transform()->localPosition();
    if (engine::Behaviour* runner = Host())
        runner->StartRoutine(ScrollOffThenOnScreen(ParentObject, {5.0f, p.y, p.z}, {-5.0f, p.y, p.z}, 1.0f));
}

// Slides obj from its present place to right, jumps to left and slides back to where it began. A
// time of 1 s gives 0.5 s out and 0.5 s in.
engine::Routine MissionTabObject::ScrollOffThenOnScreen(engine::SceneObject* obj, engine::Vector3 right,
                                                        engine::Vector3 left, float time) {
    float h = time / 2.0f;
    engine::Vector3 start = obj->transform()->localPosition();
    float t = 0.0f;
    while (t < h) {
        co_await engine::EndOfFrame();
        t += engine::Time::deltaTime();
        if (TempData::GameState == GameState::Playing) co_return;
        obj->transform()->setLocalPosition(Lerp(start, right, std::min(1.0f, t / h)));
    }
    obj->transform()->setLocalPosition(left);
    // resetPos must be false here: a reset would snap the row to its resting place and clear
    // IsAnimating halfway through.
    if (nextMission) UpdateWithMission(*nextMission, false);
    co_await engine::NextFrame();
    t = 0.0f;
    while (t < h) {
        co_await engine::EndOfFrame();
        t += engine::Time::deltaTime();
        if (TempData::GameState == GameState::Playing) co_return;
        obj->transform()->setLocalPosition(Lerp(left, start, std::min(1.0f, t / h)));
    }
    IsAnimating = false;
}
