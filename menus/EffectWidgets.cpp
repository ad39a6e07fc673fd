/*
 * Animates the colour, alpha or scale of UI widgets frame by frame. The text pulse works in
 * Update, the flash, colour cycle and fade run as routines that wait one frame per step, and the
 * alpha tween is driven by its Tweener base. The flash and the fade keep a routine handle and stop
 * the old routine before starting another, so two never write the same sprite at once.
 */
#include "menus/EffectWidgets.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/UIWidgets.h"
#include "run/TempData.h"

// ---------------------------------------------------------------- TextPulse

void TextPulse::Start() {
    if (auto* text = textMesh.get()) startColor = text->color;
}

void TextPulse::Update() {
    engine::UILabel* text = textMesh.get();
    if (TempData::ScoreMultiplierTimeRemaining > 0.0f) {
        pulse += engine::Time::deltaTime();
        if (text) text->color = pulseColor;
        // The scale swings between 0.8 and 1.2, and one full swing takes about 6.3 seconds because
        // pulse counts seconds as radians.
        float s = 1.0f + 0.2f * std::sin(pulse);
        transform()->setLocalScale(engine::Vector3(s, s, 1.0f));
        if (auto* p = particles.get()) p->SetActive(true);
        return;
    }
    if (auto* p = particles.get()) p->SetActive(false);
    if (text) text->color = startColor;
    // Zeroed while idle so the next pulse starts at sin(0), which is scale 1, without a jump.
    pulse = 0.0f;
    transform()->setLocalScale(engine::Vector3(1.0f));
}

// ---------------------------------------------------------------- ButtonFlash

void ButtonFlash::OnEnable() {
    if (!myImage) myImage = engine::Ref<engine::UISprite>(GetComponent<engine::UISprite>());
    engine::UISprite* sprite = myImage.get();
    if (!sprite) return;
    // Captured only on the first enable. Disabling can stop the flash halfway, and taking the
    // colour again then would make a blended colour the new base.
    if (!originalColour) originalColour = sprite->color;
    StopRoutine(flash_);
    flash_ = StartRoutine(Flash());
}

void ButtonFlash::OnDisable() {
    StopRoutine(flash_);
}

engine::Routine ButtonFlash::Flash() {
    while (isActiveAndEnabled()) {
        if (engine::UISprite* sprite = myImage.get()) {
            // A triangle wave from 0 to 1 and back; at flashSpeed 2.5 a round trip takes 2 / 2.5 =
            // 0.8 seconds. The phase comes from the startup clock, not from the enable, so buttons
            // with equal speed flash in step.
            float t = engine::math::PingPong(
                static_cast<float>(engine::Time::realtimeSinceStartup()) * flashSpeed, 1.0f);
            sprite->color = engine::Color::Lerp(*originalColour, flashColour, t);
        }
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- ColorChange

void ColorChange::Start() {
    if (allowedColours.empty()) return;
    StartRoutine(Cycle());
}

engine::Routine ColorChange::Cycle() {
    while (!allowedColours.empty()) {
        // Advances before reading, so with three colours the order is 1, 2, 0, 1; entry 0 comes
        // last in the first round.
        colourIndex = (colourIndex + 1) % static_cast<int>(allowedColours.size());
        targetColour = allowedColours[static_cast<size_t>(colourIndex)];
        float elapsed = 0.0f;
        // At least one frame per colour, so a zero duration cannot spin without waiting.
        do {
            float t = changeDuration > 0.0f ? elapsed / changeDuration : 1.0f;
            currectColour = engine::Color::Lerp(startColour, targetColour, t);
            for (auto& s : sprites)
                if (engine::UISprite* sprite = s.get()) sprite->color = currectColour;
            co_await engine::NextFrame();
            elapsed += engine::Time::deltaTime();
        } while (elapsed < changeDuration);
        // The next blend starts from the exact target, although the last one written may fall
        // short of it: with a duration of 1 and frames of 0.3 seconds, t ends at 0.9.
        startColour = targetColour;
    }
}

// ---------------------------------------------------------------- FadeColour

void FadeColour::Start() {
    StopRoutine(fade_);
    fade_ = StartRoutine(Fade());
}

void FadeColour::OnEnable() {
    // The first enable comes before Start, which starts the fade itself.
    if (!started()) return;
    StopRoutine(fade_);
    fade_ = StartRoutine(Fade());
}

engine::Routine FadeColour::Fade() {
    while (true) {
        engine::UISprite* sprite = spriteToFade.get();
        // Ends the routine instead of waiting, so after the sprite's object was inactive only a
        // new enable of this component starts the fade again.
        if (!sprite || !sprite->sceneObject()->activeInHierarchy()) co_return;
        engine::Color c = sprite->color;
        // PingPong gives 0 to 0.5, so alpha runs from 0.5 to 1; at fadeSpeed 2.5 a round trip
        // takes 0.4 seconds. The colour is read again each frame, which keeps red, green and blue
        // as others set them.
        c.a = 0.5f + engine::math::PingPong(engine::Time::time() * fadeSpeed, 0.5f);
        sprite->color = c;
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- TweenTKAlpha

void TweenTKAlpha::Awake() {
    spr = engine::Ref<engine::UISprite>(GetComponent<engine::UISprite>());
    if (spr) {
        // setAlpha later writes this whole cached colour, so the tween also puts back the red,
        // green and blue found here.
        c = spr->color;
        return;
    }
    lbl = engine::Ref<engine::UILabel>(GetComponent<engine::UILabel>());
    if (lbl) c = lbl->color;
}

void TweenTKAlpha::setAlpha(float value) {
    c.a = value;
    if (auto* s = spr.get()) s->color = c;
    if (auto* l = lbl.get()) l->color = c;
}

void TweenTKAlpha::OnUpdate(float factor, bool) {
    setAlpha(from + (to - from) * factor);
}

TweenTKAlpha* TweenTKAlpha::Begin(engine::SceneObject* go, float duration, float alpha) {
    auto* t = engine::Tweener::Begin<TweenTKAlpha>(go, duration);
    // Starts from the cached alpha, which is the one found in Awake or last set through setAlpha,
    // not from the widget's present colour.
    t->from = t->alpha();
    t->to = alpha;
    t->PlayForward();
    return t;
}

TweenTKAlpha* TweenTKAlpha::Begin(engine::SceneObject* go, float duration, float alphaFrom, float alphaTo) {
    auto* t = engine::Tweener::Begin<TweenTKAlpha>(go, duration);
    t->from = alphaFrom;
    t->to = alphaTo;
    t->PlayForward();
    return t;
}
