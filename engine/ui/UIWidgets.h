#pragma once
// Drawable UI items: panels (alpha and depth for a subtree), sprites and text labels.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UITexture.h"

namespace engine {

// Groups a subtree: its alpha multiplies into every item below it (nested
// panels multiply), and its depth orders it against other panels.
class UIPanel : public Cloneable<UIPanel, Behaviour> {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = math::Clamp01(a); }
    int depth = 0;

    // Product of the alphas of every panel from this object up to the root.
    static float EffectiveAlpha(const SceneObject* obj);
    // Depth of the nearest panel at or above the object (0 without one).
    static int DepthOf(const SceneObject* obj);

private:
    float alpha_ = 1.0f;
};

// What a widget needs to draw itself: its local-to-logical-screen mapping (the
// object's world matrix followed by the UI camera's view), clip and alpha.
struct UIDrawContext {
    Matrix4 model{1.0f};         // the widget's local to world
    Vector2 viewCentre{0.0f};    // the camera's position, in world units
    Vector2 screenCentre{0.0f};  // where it lands, in logical pixels
    float pixelsPerUnit = 1.0f;
    Rect clip;
    float alpha = 1.0f;

    Vector2 ToScreen(const Vector3& local) const {
        Vector4 w = model * Vector4(local, 1.0f);
        return screenCentre + (Vector2(w.x, w.y) - viewCentre) * pixelsPerUnit;
    }
};

// Base of drawn items: colour, depth, and a box (from a UIRect on the object,
// else size and pivot; a zero size means the content's natural size).
class UIWidget : public Behaviour {
public:
    Color color = Color::White();
    int depth = 0;
    Vector2 size{0.0f};
    Vector2 pivot{0.5f, 0.5f};

    // The box in local space (lower-left relative to the transform's position).
    Rect localRect() const;
    virtual Vector2 naturalSize() const { return Vector2(0.0f); }
    virtual void AppendQuads(const UIDrawContext& ctx, std::vector<UIQuad>& out) const = 0;

protected:
    // A quad over a local rectangle with a texture sub-rectangle.
    void EmitQuad(const UIDrawContext& ctx, const Rect& local, Vector2 uvMin, Vector2 uvMax, const Color& c,
                  const std::shared_ptr<UITexture>& texture, bool glyph, std::vector<UIQuad>& out) const;
};

// Radial360 sweeps a full turn from the top, clockwise unless fillInvert is set.
enum class UIFillDirection { Horizontal, Vertical, Radial360 };

// A sprite from a sprite set, tinted, clipped by a normalised rectangle and
// filled by an amount; without a set (or sprite) it is a plain coloured box.
class UISprite : public Cloneable<UISprite, UIWidget> {
public:
    UISprite() = default;
    UISprite(std::shared_ptr<UISpriteSet> set, std::string sprite)
        : set_(std::move(set)), sprite_(std::move(sprite)) {}

    const std::shared_ptr<UISpriteSet>& spriteSet() const { return set_; }
    void setSpriteSet(std::shared_ptr<UISpriteSet> set) { set_ = std::move(set); }
    // The set registered under that name.
    void setSpriteSet(const std::string& name) { set_ = UISpriteSet::Find(name); }
    const std::string& spriteName() const { return sprite_; }
    // A name the set lacks is logged and drawn as nothing.
    void setSpriteName(const std::string& name);
    // By the sprite's id in its set; an id out of range is logged and changes nothing.
    int spriteId() const { return set_ ? set_->GetSpriteId(sprite_) : -1; }
    void setSpriteId(int id);

    // Visible part as (x, y, width, height) fractions of the box, from its lower-left.
    Rect clipRect{0.0f, 0.0f, 1.0f, 1.0f};
    float fillAmount() const { return fill_; }
    void setFillAmount(float f) { fill_ = math::Clamp01(f); }
    UIFillDirection fillDirection = UIFillDirection::Horizontal;
    bool fillInvert = false;  // fill from the right (or top) edge; radial: counter-clockwise

    Vector2 naturalSize() const override;
    void AppendQuads(const UIDrawContext& ctx, std::vector<UIQuad>& out) const override;

private:
    void AppendRadial(const UIDrawContext& ctx, const Rect& box, const Rect& texels, const UITexture& tex,
                      const std::shared_ptr<UITexture>& texture, std::vector<UIQuad>& out) const;
    void AppendSliced(const UIDrawContext& ctx, const Rect& box, const Rect& texels, Vector4 border,
                      const std::shared_ptr<UITexture>& texture, std::vector<UIQuad>& out) const;
    std::shared_ptr<UISpriteSet> set_;
    std::string sprite_;
    float fill_ = 1.0f;
};

enum class UITextAlignment { Left, Center, Right };
enum class UITextVertical { Top, Middle, Bottom };

// Text in a TrueType font: size (the line's ascender-to-descender height in
// UI units), colour, alignment, line breaks and wrapping at a maximum width.
class UILabel : public Cloneable<UILabel, UIWidget> {
public:
    UILabel() = default;
    explicit UILabel(std::string t) : text_(std::move(t)) {}

    const std::string& text() const { return text_; }
    void setText(std::string t) {
        if (t == text_) return;
        text_ = std::move(t);
        ++textVersion_;
    }
    std::shared_ptr<UIFont> font() const;
    void setFont(std::shared_ptr<UIFont> f) { font_ = std::move(f); }
    float fontSize = 32.0f;
    float lineSpacing = 1.0f;  // multiplies the font's line height
    float maxWidth = 0.0f;     // wrap at this width; 0 = only at line breaks
    UITextAlignment alignment = UITextAlignment::Center;
    UITextVertical vertical = UITextVertical::Middle;

    // Lines as they are drawn.
    std::vector<std::string> lines() const;
    // Size of the text as drawn, in local units (before the transform's scale).
    float measuredWidth() const;
    float measuredHeight() const;
    Vector2 naturalSize() const override { return {measuredWidth(), measuredHeight()}; }
    void AppendQuads(const UIDrawContext& ctx, std::vector<UIQuad>& out) const override;

private:
    // The text's lines, measures and glyph boxes (local units), kept from one frame to the next
    // until the text, the font, its size, the wrap width, the spacing, the alignment or the box
    // changes: breaking lines and placing glyphs is most of the cost of drawing a label.
    struct GlyphBox {
        Rect rect;
        Vector2 uvMin, uvMax;
    };
    struct Layout {
        std::shared_ptr<UIFont> font;  // held, so a new font at the same address is still a change
        unsigned textVersion = 0;
        float fontSize = 0.0f, maxWidth = 0.0f, lineSpacing = 0.0f;
        bool valid = false;
        std::vector<std::u32string> lines;
        float width = 0.0f, height = 0.0f;
        // Placed for this box and alignment.
        bool placed = false;
        Rect box;
        UITextAlignment alignment = UITextAlignment::Center;
        UITextVertical vertical = UITextVertical::Middle;
        std::vector<GlyphBox> glyphs;
    };
    // Lines and measures for the current text and font; none without a font.
    const Layout* Measured() const;

    std::string text_;
    unsigned textVersion_ = 0;
    std::shared_ptr<UIFont> font_;
    mutable Layout layout_;
};

}  // namespace engine
