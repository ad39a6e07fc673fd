/*
 * Runs timed changes of position, rotation, scale, alpha, colour or a plain number on scene
 * objects. Each typed Begin sets the two end values and then calls PlayForward; all but TweenValue
 * take the start from the object's current state. Update turns frame time into a linear factor
 * from 0 to 1, Sample bends it with the easing curve, and the type's OnUpdate writes the blended
 * value. Finish lands on the end value, disables the tween and then tells the listeners.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Time.h"
#include "engine/ui/UIWidgets.h"

namespace engine {

float ApplyEase(TweenEase ease, float t) {
    t = math::Clamp01(t);
    // The ends are exact, so a finished tween lands on its end value.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float pi = math::kPi;
    // Halfway through, EaseIn gives about 0.29 and EaseOut about 0.71. EaseInOut is slow at both
    // ends: 0.25 gives about 0.09, and 0.5 stays 0.5.
    switch (ease) {
        case TweenEase::EaseIn:
            return 1.0f - std::sin(0.5f * pi * (1.0f - t));
        case TweenEase::EaseOut:
            return std::sin(0.5f * pi * t);
        case TweenEase::EaseInOut:
            return t - std::sin(2.0f * pi * t) / (2.0f * pi);
        case TweenEase::Linear:
            break;
    }
    return t;
}

// ---------------------------------------------------------------- base

void Tweener::Restart() {
    // Only rewinds the clock; the target keeps its present value until the next sample.
    factor_ = 0.0f;
    delayElapsed_ = 0.0f;
    finished_ = false;
    setEnabled(true);
}

void Tweener::PlayForward() {
    // An unfinished tween goes on from where it stopped; a finished one starts over.
    if (finished_) Restart();
    setEnabled(true);
    // With no duration and no delay the tween completes inside this call, so onFinished fires
    // before it returns.
    if (duration <= 0.0f && delay <= 0.0f) Finish();
}

void Tweener::ResetToBeginning() {
    factor_ = 0.0f;
    delayElapsed_ = 0.0f;
    finished_ = false;
    // Writes the start value at once, without waiting for an Update, then leaves the tween
    // disabled until it is played.
    OnUpdate(0.0f, false);
    setEnabled(false);
}

void Tweener::Sample(float f, bool isFinished) {
    OnUpdate(ApplyEase(ease, f), isFinished);
}

void Tweener::Finish() {
    factor_ = 1.0f;
    finished_ = true;
    Sample(1.0f, true);
    // Finished state and disabling come before the listeners run, so a listener that restarts this
    // tween is not undone here.
    setEnabled(false);
    onFinished.Invoke();
}

void Tweener::Update() {
    if (finished_) return;
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (delayElapsed_ < delay) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay) return;
        // With a delay of 0.5, 0.48 already waited and a frame of 0.05, 0.03 is left for the
        // tween, so the start doesn't slip to a frame boundary.
        dt = delayElapsed_ - delay;  // the part of this frame past the delay
    }
    // Covers a tween with a delay but no duration, and keeps the division below from dividing by
    // zero.
    if (duration <= 0.0f) {
        Finish();
        return;
    }
    factor_ += dt / duration;
    if (factor_ >= 1.0f)
        Finish();
    else
        Sample(factor_, false);
}

// ---------------------------------------------------------------- position

Vector3 TweenPosition::value() const {
    return worldSpace ? transform()->position() : transform()->localPosition();
}

void TweenPosition::setValue(const Vector3& v) {
    if (worldSpace)
        transform()->setPosition(v);
    else
        transform()->setLocalPosition(v);
}

TweenPosition* TweenPosition::Begin(SceneObject* obj, float duration, const Vector3& position,
                                    bool worldSpace) {
    auto* t = Tweener::Begin<TweenPosition>(obj, duration);
    // The space must be chosen before value() is read, or the start could be taken in the wrong
    // one.
    t->worldSpace = worldSpace;
    t->from = t->value();
    t->to = position;
    t->PlayForward();
    return t;
}

// ---------------------------------------------------------------- rotation

void TweenRotation::OnUpdate(float f, bool) {
    // Slerp turns along the shorter arc; normalizing keeps rounding errors from denting the unit
    // length.
    transform()->setLocalRotation(glm::normalize(glm::slerp(from, to, f)));
}

TweenRotation* TweenRotation::Begin(SceneObject* obj, float duration, const Quaternion& rotation) {
    auto* t = Tweener::Begin<TweenRotation>(obj, duration);
    t->from = obj->transform()->localRotation();
    t->to = rotation;
    t->PlayForward();
    return t;
}

// ---------------------------------------------------------------- scale

void TweenScale::OnUpdate(float f, bool) {
    transform()->setLocalScale(math::LerpUnclamped(from, to, f));
}

TweenScale* TweenScale::Begin(SceneObject* obj, float duration, const Vector3& scale) {
    auto* t = Tweener::Begin<TweenScale>(obj, duration);
    t->from = obj->transform()->localScale();
    t->to = scale;
    t->PlayForward();
    return t;
}

// ---------------------------------------------------------------- alpha

float TweenAlpha::value() const {
    // A panel takes precedence over a widget, here and in setValue, so reads and writes meet the
    // same target. With neither, the tween reads 1 and writes nothing, yet still runs to its end.
    if (auto* p = GetComponent<UIPanel>()) return p->alpha();
    if (auto* w = GetComponent<UIWidget>()) return w->color.a;
    return 1.0f;
}

void TweenAlpha::setValue(float a) {
    if (auto* p = GetComponent<UIPanel>())
        p->setAlpha(a);
    else if (auto* w = GetComponent<UIWidget>())
        w->color.a = math::Clamp01(a);
}

TweenAlpha* TweenAlpha::Begin(SceneObject* obj, float duration, float alpha) {
    auto* t = Tweener::Begin<TweenAlpha>(obj, duration);
    t->from = t->value();
    t->to = alpha;
    t->PlayForward();
    return t;
}

// ---------------------------------------------------------------- colour

Color TweenColor::value() const {
    auto* w = GetComponent<UIWidget>();
    return w ? w->color : Color::White();
}

void TweenColor::setValue(const Color& c) {
    if (auto* w = GetComponent<UIWidget>()) w->color = c;
}

void TweenColor::OnUpdate(float f, bool) {
    // Alpha is blended along with the colour channels, so this tween also changes the widget's
    // opacity.
    setValue(Color(math::LerpUnclamped(from.r, to.r, f), math::LerpUnclamped(from.g, to.g, f),
                   math::LerpUnclamped(from.b, to.b, f), math::LerpUnclamped(from.a, to.a, f)));
}

TweenColor* TweenColor::Begin(SceneObject* obj, float duration, const Color& color) {
    auto* t = Tweener::Begin<TweenColor>(obj, duration);
    t->from = t->value();
    t->to = color;
    t->PlayForward();
    return t;
}

// ---------------------------------------------------------------- value

void TweenValue::OnUpdate(float f, bool) {
    // Stored before the callback runs, so value_ is already current there. From 10 to 20 at factor
    // 0.25 it is 12.5.
    value_ = math::LerpUnclamped(from, to, f);
    if (onValue) onValue(value_);
}

TweenValue* TweenValue::Begin(SceneObject* obj, float duration, float from, float to,
                              std::function<void(float)> onValue) {
    auto* t = Tweener::Begin<TweenValue>(obj, duration);
    t->from = from;
    t->to = to;
    // Set before PlayForward, because a tween without duration or delay reports its end value
    // during that call.
    t->onValue = std::move(onValue);
    t->PlayForward();
    return t;
}

}  // namespace engine
