#pragma once
// Tweens: components that move a value on their object from a start to an end
// over a duration with an easing curve, after an optional delay, driven by game
// time (or real time when asked). One tween of a kind per object: beginning a
// new one replaces the running one from the current value.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class TweenEase { Linear, EaseIn, EaseOut, EaseInOut };

float ApplyEase(TweenEase ease, float t);

// Base of every tweener, built-in or custom: a subclass writes its value in OnUpdate.
class Tweener : public Behaviour {
public:
    float duration = 1.0f;
    float delay = 0.0f;
    TweenEase ease = TweenEase::Linear;
    bool ignoreTimeScale = false;
    EventList<> onFinished;

    // Linear progress from 0 to 1.
    float factor() const { return factor_; }
    bool isPlaying() const { return enabled() && !finished_; }

    // Runs (again) from the current progress; after the end it starts over. With a
    // duration of 0 or less it applies the end value at once and finishes.
    void PlayForward();
    // Back to the start value, stopped.
    void ResetToBeginning();
    // Applies the value at a progress now (eased), and the end notice at 1 when finished.
    void Sample(float factor, bool isFinished);

    // The tweener of type T on the object (added when missing), set up for a new
    // run from progress 0 and running. The caller sets its start and end values,
    // then calls PlayForward, which finishes at once for a zero duration:
    //   auto* t = Tweener::Begin<MyTween>(obj, d); t->to = x; t->PlayForward();
    template <class T>
    static T* Begin(SceneObject* obj, float duration) {
        T* t = obj->GetComponent<T>();
        if (!t) t = obj->AddComponent<T>();
        t->duration = duration;
        t->delay = 0.0f;
        t->ease = TweenEase::Linear;
        t->ignoreTimeScale = false;
        t->onFinished.Clear();  // the replaced run never finishes, so its notice goes with it
        t->Restart();
        return t;
    }

protected:
    // Writes the value for an eased progress.
    virtual void OnUpdate(float easedFactor, bool isFinished) = 0;
    void Update() override;

private:
    void Restart();
    void Finish();
    float factor_ = 0.0f;
    float delayElapsed_ = 0.0f;
    bool finished_ = false;
};

class TweenPosition : public Cloneable<TweenPosition, Tweener> {
public:
    Vector3 from{0.0f}, to{0.0f};
    bool worldSpace = false;
    Vector3 value() const;
    void setValue(const Vector3& v);
    static TweenPosition* Begin(SceneObject* obj, float duration, const Vector3& position,
                                bool worldSpace = false);

protected:
    void OnUpdate(float f, bool) override { setValue(math::LerpUnclamped(from, to, f)); }
};

class TweenRotation : public Cloneable<TweenRotation, Tweener> {
public:
    Quaternion from = math::Identity(), to = math::Identity();
    static TweenRotation* Begin(SceneObject* obj, float duration, const Quaternion& rotation);

protected:
    void OnUpdate(float f, bool) override;
};

class TweenScale : public Cloneable<TweenScale, Tweener> {
public:
    Vector3 from{1.0f}, to{1.0f};
    static TweenScale* Begin(SceneObject* obj, float duration, const Vector3& scale);

protected:
    void OnUpdate(float f, bool) override;
};

// Alpha of the object's panel, else of its widget's colour.
class TweenAlpha : public Cloneable<TweenAlpha, Tweener> {
public:
    float from = 1.0f, to = 1.0f;
    float value() const;
    void setValue(float a);
    static TweenAlpha* Begin(SceneObject* obj, float duration, float alpha);

protected:
    void OnUpdate(float f, bool) override { setValue(math::LerpUnclamped(from, to, f)); }
};

// Colour of the object's widget.
class TweenColor : public Cloneable<TweenColor, Tweener> {
public:
    Color from = Color::White(), to = Color::White();
    Color value() const;
    void setValue(const Color& c);
    static TweenColor* Begin(SceneObject* obj, float duration, const Color& color);

protected:
    void OnUpdate(float f, bool) override;
};

// A float handed to a callback.
class TweenValue : public Cloneable<TweenValue, Tweener> {
public:
    float from = 0.0f, to = 1.0f;
    std::function<void(float)> onValue;
    float value() const { return value_; }
    static TweenValue* Begin(SceneObject* obj, float duration, float from, float to,
                             std::function<void(float)> onValue);

protected:
    void OnUpdate(float f, bool) override;

private:
    float value_ = 0.0f;
};

}  // namespace engine
