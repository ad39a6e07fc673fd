#pragma once
// A horizontal page of objects that the player drags with one finger: it
// follows the finger, resists beyond its ends, glides on after a flick, then
// snaps the object nearest the centre to the centre. A tap on an object
// selects it. The page works in world units on its own local x: the page sits
// with object i at the centre when its x is minus object i's x. Touches reach
// the world through the main camera; hits come from physics ray casts.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine

class QVScrollPage : public engine::Cloneable<QVScrollPage, engine::Behaviour> {
public:
    class EventNearestObject : public engine::EventList<engine::Transform*, int> {};
    class EventObjectSelected : public engine::EventList<engine::Transform*, int> {};

    // Scene values.
    std::vector<engine::Ref<engine::SceneObject>> selectableObjects;  // children of the page, in order
    engine::Ref<engine::BoxCollider> draggableRegion;  // a drag starts only on a touch that hits its object
    bool EnableScroll = true;
    float swipeResistance = 50.0f;  // momentum decay, world units per frame per second
    float objSpacing = 2.8f;

    // Tuning and state.
    float distanceToScroll = 0.1f;  // finger travel that turns a touch into a drag
    float timeToScroll = 1.0f;      // seconds after which a held touch is a drag
    double animationTime = 0.5;     // length of the snap
    float speedBeforeSnap = 0.02f;  // momentum below which the glide ends
    float maxOverScroll = 2.0f;     // how far past an end the glide may carry the page
    bool hasStarted = false;
    bool touchActive = false;
    bool touchAccepted = false;
    bool touchHasScrolled = false;
    float previousLayerXPos = 0.0f;
    engine::Vector3 touchOrigin{0.0f};
    engine::Vector3 previousTouchPosition{0.0f};
    double touchTimeBegun = 0.0;
    float targetXPosition = 0.0f;
    float animationOriginXPosition = 0.0f;
    double animateTimePlayed = 0.0;
    int previousClosestObj = 0;
    bool autoScrollActive = false;
    float lastSwipeSpeed = 0.0f;  // the glide step, world units per frame
    float minManualScrollPoint = 0.0f;
    float maxManualScrollPoint = 0.0f;
    float minScrollPoint = 0.0f;
    float maxScrollPoint = 0.0f;
    float enableTime = 0.0f;

    EventNearestObject nearestObjectChanged;
    EventObjectSelected objectSelected;

    // Seconds of game time after enabling during which input is ignored.
    static constexpr float kEnableGuardTime = 0.2f;
    // Reach of the ray casts of touches.
    static constexpr float kRayLength = 100.0f;

    // Centres object index, with the snap when animated, else at once.
    void MoveToIndex(int index, bool animated);
    // The object nearest the centre; -1 without objects.
    int FindClosestObjectIndex() const;
    float pageX() const;

    virtual void NearestObjectChanged(engine::Transform* obj, int index);
    virtual void ObjectSelected(engine::Transform* obj, int index);

    void RemapReferences(const engine::RefRemap& map) override;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Layout();
    void TouchStep(engine::Vector2 screen);
    void ReleaseStep();
    void EndAutoScroll();
    void SetPageX(float x);
    float ObjectX(int index) const;
    // The world point under a screen position, on the page's plane.
    engine::Vector3 ScreenToWorld(const engine::Camera& cam, engine::Vector2 screen) const;
    bool HitsDraggableRegion(const engine::Camera& cam, engine::Vector2 screen) const;
    void SelectAt(const engine::Camera& cam, engine::Vector2 screen);
    int count() const { return static_cast<int>(selectableObjects.size()); }
    mutable std::vector<engine::RaycastHit> hits_;
    bool warnedNoCamera_ = false;
};
