#pragma once
// Small effects that animate menu and HUD sprites and texts from their own engine
// steps: a text that pulses while the score doubler runs, a flashing sprite, a
// sprite set cycling through colours, a breathing sprite and an alpha tween for
// sprites and texts.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"
#include "engine/tween/Tween.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

class TextPulse : public engine::Cloneable<TextPulse, engine::Behaviour> {
public:
    engine::Ref<engine::UILabel> textMesh;
    engine::Color pulseColor = engine::Color::White();
    engine::Ref<engine::SceneObject> particles;

    void RemapReferences(const engine::RefRemap& map) override {
        map.Apply(textMesh);
        map.Apply(particles);
    }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Color startColor = engine::Color::White();
    float pulse = 0.0f;
};

// Flashes its sprite toward a colour and back while enabled.
class ButtonFlash : public engine::Cloneable<ButtonFlash, engine::Behaviour> {
public:
    engine::Color flashColour = engine::Color::Black();
    float flashSpeed = 2.5f;
    engine::Ref<engine::UISprite> myImage;  // the object's own sprite when unset

    void RemapReferences(const engine::RefRemap& map) override { map.Apply(myImage); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Flash();
    std::optional<engine::Color> originalColour;
    engine::RoutineHandle flash_;
};

// Blends a set of sprites through a list of colours, one step every changeDuration seconds.
class ColorChange : public engine::Cloneable<ColorChange, engine::Behaviour> {
public:
    std::vector<engine::Ref<engine::UISprite>> sprites;
    float changeDuration = 1.0f;
    std::vector<engine::Color> allowedColours;

    const engine::Color& currentColour() const { return currectColour; }
    void RemapReferences(const engine::RefRemap& map) override {
        for (auto& s : sprites) map.Apply(s);
    }

protected:
    void Start() override;

private:
    engine::Routine Cycle();
    int colourIndex = 0;
    engine::Color startColour = engine::Color::White();
    engine::Color currectColour = engine::Color::White();
    engine::Color targetColour = engine::Color::White();
};

// Breathes a sprite's alpha between half and full while the sprite's object is active.
class FadeColour : public engine::Cloneable<FadeColour, engine::Behaviour> {
public:
    engine::Ref<engine::UISprite> spriteToFade;
    float fadeSpeed = 2.5f;

    void RemapReferences(const engine::RefRemap& map) override { map.Apply(spriteToFade); }

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::Routine Fade();
    engine::RoutineHandle fade_;
};

// Tweens the alpha of the object's sprite, else of its text.
class TweenTKAlpha : public engine::Cloneable<TweenTKAlpha, engine::Tweener> {
public:
    float from = 1.0f, to = 1.0f;

    float alpha() const { return c.a; }
    void setAlpha(float value);
    void OnUpdate(float factor, bool isFinished) override;

    static TweenTKAlpha* Begin(engine::SceneObject* go, float duration, float alpha);
    static TweenTKAlpha* Begin(engine::SceneObject* go, float duration, float alphaFrom, float alphaTo);

    void RemapReferences(const engine::RefRemap& map) override {
        map.Apply(spr);
        map.Apply(lbl);
    }

protected:
    void Awake() override;

private:
    engine::Ref<engine::UISprite> spr;
    engine::Ref<engine::UILabel> lbl;
    engine::Color c = engine::Color::White();
};
