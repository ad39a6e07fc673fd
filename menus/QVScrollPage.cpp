/*
 * Scrolls a horizontal row of objects by moving the page itself, and comes to rest with one object
 * at the centre. In Update, TouchStep drags the page, ReleaseStep turns a drag into a glide or a
 * tap into a selection, and EndAutoScroll ends the glide by easing to the nearest object. An
 * object is centred when the page stands at minus its x, so with positive spacing the "min" limits
 * are the larger numbers. Layout must have run before those limits are used.
 */
#include "menus/QVScrollPage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace {
// A swipe's step is capped so one fast frame cannot fling the page off its ends.
constexpr float kMaxSwipeSpeed = 0.65f;
}  // namespace

float QVScrollPage::pageX() const {
    return transform()->localPosition().x;
}

void QVScrollPage::SetPageX(float x) {
    engine::Vector3 p = transform()->localPosition();
    p.x = x;
    transform()->setLocalPosition(p);
}

float QVScrollPage::ObjectX(int index) const {
    const auto& obj = selectableObjects[static_cast<size_t>(index)];
    // A removed object keeps its slot.
    return obj ? obj->transform()->localPosition().x : objSpacing * static_cast<float>(index);
}

void QVScrollPage::Start() {
    if (!hasStarted) Layout();
}

void QVScrollPage::OnEnable() {
    // Each enabling restarts the wait during which Update ignores touches and holds any animation.
    enableTime = engine::Time::time();
}

// Three objects at spacing 2 stand at 0, 2 and 4, so dragging is free between 0 and -4; a
// maxOverScroll of 0.5 lets a glide run to 0.5 or -4.5 before it is cut off. Index 0 counts as
// nearest already, so it raises no event at the start.
void QVScrollPage::Layout() {
    hasStarted = true;
    for (int i = 0; i < count(); ++i)
        if (const auto& obj = selectableObjects[static_cast<size_t>(i)])
            obj->transform()->setLocalPosition(
                engine::Vector3(objSpacing * static_cast<float>(i), 0.0f, 0.0f));
    touchActive = false;
    previousLayerXPos = 0.0f;
    previousClosestObj = 0;
    if (selectableObjects.empty()) {
        engine::Log::Warning("QVScrollPage: " + sceneObject()->name() +
                             " has no selectable objects; it stays put");
        minManualScrollPoint = maxManualScrollPoint = 0.0f;
    } else {
        minManualScrollPoint = -ObjectX(0);
        maxManualScrollPoint = -ObjectX(count() - 1);
    }
    minScrollPoint = minManualScrollPoint + maxOverScroll;
    maxScrollPoint = maxManualScrollPoint - maxOverScroll;
}

void QVScrollPage::Update() {
    if (!EnableScroll) return;
    if (engine::Time::time() < enableTime + kEnableGuardTime) return;
    if (selectableObjects.empty()) return;

    // touchActive outlasts the last finger by one step, which is how the release is noticed
    // exactly once.
    if (engine::Input::touchCount() > 0)
        TouchStep(engine::Input::GetTouch(0).position);
    else if (touchActive)
        ReleaseStep();

    float dt = engine::Time::deltaTime();
    if (autoScrollActive) {
        SetPageX(pageX() + lastSwipeSpeed);
        float decay = swipeResistance * dt;
        // Stopping at zero keeps the friction from turning the glide round.
        if (lastSwipeSpeed > 0.0f)
            lastSwipeSpeed = std::max(0.0f, lastSwipeSpeed - decay);
        else if (lastSwipeSpeed < 0.0f)
            lastSwipeSpeed = std::min(0.0f, lastSwipeSpeed + decay);
        float x = pageX();
        bool slow = std::fabs(lastSwipeSpeed) <= speedBeforeSnap;
        bool pastEnd = lastSwipeSpeed >= 0.0f ? x > minScrollPoint : x < maxScrollPoint;
        if (slow || pastEnd) EndAutoScroll();
    } else if (!touchActive && animateTimePlayed <= animationTime) {
        // The time may pass animationTime once; that last step lands exactly on the target and
        // ends the easing. From 0 to -4, half the time gives sin(45°) = 0.71, so x is about -2.83.
        animateTimePlayed += dt;
        double p = animateTimePlayed / animationTime;
        if (p <= 1.0)
            SetPageX(animationOriginXPosition + static_cast<float>(std::sin(p * 0.5 * std::numbers::pi)) *
                                                    (targetXPosition - animationOriginXPosition));
        else
            SetPageX(targetXPosition);
    }

    int closest = FindClosestObjectIndex();
    if (closest >= 0 && closest != previousClosestObj) {
        previousClosestObj = closest;
        NearestObjectChanged(selectableObjects[static_cast<size_t>(closest)]->transform(), closest);
    }
}

engine::Vector3 QVScrollPage::ScreenToWorld(const engine::Camera& cam, engine::Vector2 screen) const {
    // On the page's own plane, so a perspective camera tracks the finger as well as an orthographic one.
    float depth = cam.WorldToScreenPoint(transform()->position()).z;
    return cam.ScreenToWorldPoint(engine::Vector3(screen, depth));
}

bool QVScrollPage::HitsDraggableRegion(const engine::Camera& cam, engine::Vector2 screen) const {
    if (!draggableRegion) return false;
    const engine::SceneObject* region = draggableRegion->sceneObject();
    engine::Ray ray = cam.ScreenPointToRay(engine::Vector3(screen, 0.0f));
    // All hits are taken, so an object lying in front of the region does not block the drag.
    engine::Physics::RaycastAll(ray.origin, ray.direction, hits_, kRayLength);
    return std::any_of(hits_.begin(), hits_.end(),
                       [&](const engine::RaycastHit& h) { return h.sceneObject() == region; });
}

void QVScrollPage::TouchStep(engine::Vector2 screen) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        if (!warnedNoCamera_) engine::Log::Warning("QVScrollPage: no main camera; touches are ignored");
        warnedNoCamera_ = true;
        return;
    }
    engine::Vector3 world = ScreenToWorld(*cam, screen);
    if (!touchActive) {
        // Set before the region test, so a touch that began outside stays rejected until it lifts,
        // even if it slides in.
        touchActive = true;
        touchAccepted = false;
        touchHasScrolled = false;
        if (!HitsDraggableRegion(*cam, screen)) return;
        previousLayerXPos = pageX();
        touchOrigin = world;
        // The first frame's swipe step is measured from here, not from where the last touch ended.
        previousTouchPosition = world;
        touchTimeBegun = engine::Time::time();
        touchAccepted = true;
    } else if (!touchAccepted) {
        return;
    }

    // Measured before scrolling starts too; a finger resting at the end leaves 0, so the page gets
    // no glide from it.
    lastSwipeSpeed = std::clamp(world.x - previousTouchPosition.x, -kMaxSwipeSpeed, kMaxSwipeSpeed);
    previousTouchPosition = world;

    if (!touchHasScrolled) {
        // Either enough travel or enough time makes this a drag; a touch lifted before both is a
        // tap for ReleaseStep.
        bool moved = std::fabs(world.x - touchOrigin.x) >= distanceToScroll;
        bool held = engine::Time::time() - touchTimeBegun >= timeToScroll;
        if (!moved && !held) return;
        touchHasScrolled = true;
    }

    // Past either end the page gives only half of the finger's travel.
    float wanted = previousLayerXPos + (world.x - touchOrigin.x);
    // With the last object centred at -4, a wanted -5 becomes -4.5.
    if (wanted < maxManualScrollPoint)
        wanted = maxManualScrollPoint + (wanted - maxManualScrollPoint) * 0.5f;
    else if (wanted > minManualScrollPoint)
        wanted = minManualScrollPoint + (wanted - minManualScrollPoint) * 0.5f;
    SetPageX(wanted);
}

void QVScrollPage::ReleaseStep() {
    touchActive = false;
    if (!touchAccepted) return;
    if (touchHasScrolled) {
        autoScrollActive = true;
        return;
    }
    // The finger is gone by now, so the tap is tested at its last known point, turned back into
    // screen coordinates.
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Vector3 at = cam->WorldToScreenPoint(previousTouchPosition);
        SelectAt(*cam, engine::Vector2(at.x, at.y));
    }
}

void QVScrollPage::SelectAt(const engine::Camera& cam, engine::Vector2 screen) {
    engine::Ray ray = cam.ScreenPointToRay(engine::Vector3(screen, 0.0f));
    engine::Physics::RaycastAll(ray.origin, ray.direction, hits_, kRayLength);
    // Hits outside the list are passed over, and the first match ends the search, so a tap selects
    // one object at most.
    for (const engine::RaycastHit& hit : hits_) {
        engine::SceneObject* obj = hit.sceneObject();
        if (!obj) continue;
        for (int i = 0; i < count(); ++i)
            if (selectableObjects[static_cast<size_t>(i)] == obj) {
                ObjectSelected(obj->transform(), i);
                return;
            }
    }
}

void QVScrollPage::EndAutoScroll() {
    autoScrollActive = false;
    touchAccepted = false;
    animationOriginXPosition = pageX();
    animateTimePlayed = 0.0;
    int nearest = FindClosestObjectIndex();
    targetXPosition = nearest >= 0 ? -ObjectX(nearest) : 0.0f;
}

int QVScrollPage::FindClosestObjectIndex() const {
    int best = -1;
    float bestDistance = 999999.0f;
    float x = pageX();
    for (int i = 0; i < count(); ++i) {
        if (!selectableObjects[static_cast<size_t>(i)]) continue;
        // With the page at -3.1 and objects at 0, 2 and 4 the distances are 3.1, 1.1 and 0.9, so
        // index 2 wins; a tie keeps the lower index.
        float d = std::fabs(x + ObjectX(i));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void QVScrollPage::MoveToIndex(int index, bool animated) {
    // May be called before Start, which then finds hasStarted set and does not lay out again.
    if (!hasStarted) Layout();
    if (index < 0 || index >= count()) {
        engine::Log::Warning("QVScrollPage: no object at index " + std::to_string(index) + " of " +
                             std::to_string(count()));
        return;
    }
    autoScrollActive = false;
    // A finger still down loses its hold and cannot drag the page until it touches anew.
    touchAccepted = false;
    targetXPosition = -ObjectX(index);
    if (animated) {
        animationOriginXPosition = pageX();
        animateTimePlayed = 0.0;
    } else {
        SetPageX(targetXPosition);
        animationOriginXPosition = targetXPosition;
        // Past animationTime, so Update has no easing left to run.
        animateTimePlayed = animationTime + 1.0;
    }
}

void QVScrollPage::NearestObjectChanged(engine::Transform* obj, int index) {
    nearestObjectChanged.Invoke(obj, index);
}

void QVScrollPage::ObjectSelected(engine::Transform* obj, int index) {
    objectSelected.Invoke(obj, index);
}

void QVScrollPage::RemapReferences(const engine::RefRemap& map) {
    // Slots are updated in place, so indexes stay valid.
    for (auto& obj : selectableObjects) map.Apply(obj);
    map.Apply(draggableRegion);
}
