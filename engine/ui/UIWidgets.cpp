/*
 * Turns the UI's panels, sprites and labels into a flat list of textured quads in logical screen
 * pixels. A widget first works out its box in local space, then its AppendQuads cuts that box into
 * pieces, and each piece goes through EmitQuad, which applies the context's transform, alpha and
 * clip. Labels keep a cached layout in two stages, first the lines and their measures, then the
 * glyph boxes, and each stage is redone just when its inputs change. The draw list helpers work
 * the other way, finding the quads that a given widget produced.
 */
#include "engine/ui/UIWidgets.h"

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/ui/UIRect.h"

namespace engine {

// ---------------------------------------------------------------- draw list

Rect UIQuad::Bounds() const {
    // Seeded from a real corner, not from zero, or the box of a quad far from the origin would
    // stretch back to it. All four corners count because a rotated widget's quad is not
    // axis-aligned.
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

// Corners run lower-left, upper-left, upper-right, lower-right, the order EmitQuad writes them in.
// The index wraps at four, so 5 reads corner 1. Quads with cornerUVs set, as the radial fill
// makes, ignore uvMin and uvMax.
Vector2 UIQuad::UV(int k) const {
    if (cornerUVs) return uvs[static_cast<size_t>(k & 3)];
    switch (k & 3) {
        case 0:
            return uvMin;
        case 1:
            return {uvMin.x, uvMax.y};
        case 2:
            return uvMax;
        default:
            return {uvMax.x, uvMin.y};
    }
}

// The result points into quads, so use it before that list is changed. Each call scans the whole
// list.
std::vector<const UIQuad*> UIDrawList::QuadsOf(const UIWidget* w) const {
    std::vector<const UIQuad*> out;
    for (const UIQuad& q : quads)
        if (q.widget == w) out.push_back(&q);
    return out;
}

Rect UIDrawList::BoundsOf(const UIWidget* w) const {
    // Tells "no quads yet" from real bounds: the zeros in lo and hi are placeholders and must not
    // be merged in. A widget that drew nothing gets a default Rect.
    bool any = false;
    Vector2 lo{0.0f}, hi{0.0f};
    for (const UIQuad* q : QuadsOf(w)) {
        Rect b = q->Bounds();
        if (!any) {
            lo = {b.x, b.y};
            hi = {b.xMax(), b.yMax()};
            any = true;
        } else {
            lo = glm::min(lo, Vector2(b.x, b.y));
            hi = glm::max(hi, Vector2(b.xMax(), b.yMax()));
        }
    }
    return any ? Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y) : Rect();
}

// ---------------------------------------------------------------- panel

float UIPanel::EffectiveAlpha(const SceneObject* obj) {
    // Stays 1 for a null object or one with no panel above it. Two nested panels at 0.5 give 0.25;
    // components that are no longer alive are left out.
    float a = 1.0f;
    for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        // Over the components in place: a vector of them per widget and frame would allocate.
        for (const auto& c : t->sceneObject()->components())
            if (auto* p = ComponentCast<UIPanel>(c.get()); p && c->alive()) a *= p->alpha();
    return a;
}

// Unlike alpha, depth does not combine: a panel at 5 inside a panel at 10 gives 5. The object's
// own panel counts as the nearest.
int UIPanel::DepthOf(const SceneObject* obj) {
    for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        if (UIPanel* p = t->sceneObject()->GetComponent<UIPanel>()) return p->depth;
    return 0;
}

// ---------------------------------------------------------------- widget

Rect UIWidget::localRect() const {
    // A UIRect on the object wins over both size and pivot.
    if (UIRect* r = GetComponent<UIRect>()) return r->rect();
    // One positive component is enough to turn natural size off, so a size of (100, 0) is kept as
    // it is and has no height.
    Vector2 s = (size.x > 0.0f || size.y > 0.0f) ? size : naturalSize();
    // The pivot is the fraction of the box that lies left of and below the origin: 100 by 40 with
    // pivot (0.5, 0.5) starts at (-50, -20).
    return Rect(-pivot.x * s.x, -pivot.y * s.y, s.x, s.y);
}

void UIWidget::EmitQuad(const UIDrawContext& ctx, const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& c,
                        const std::shared_ptr<UITexture>& texture, bool glyph,
                        std::vector<UIQuad>& out) const {
    // Callers lean on this: a sliced sprite's zero-width columns vanish here, and AppendRadial
    // checks whether a quad was really added.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    UIQuad q;
    // Each corner is transformed on its own, so rotation and scale in the model matrix carry
    // through to the screen.
    q.corners = {ctx.ToScreen(Vector3(r.x, r.y, 0.0f)), ctx.ToScreen(Vector3(r.x, r.yMax(), 0.0f)),
                 ctx.ToScreen(Vector3(r.xMax(), r.yMax(), 0.0f)), ctx.ToScreen(Vector3(r.xMax(), r.y, 0.0f))};
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    // The context's alpha scales the widget's own: 0.8 under a context alpha of 0.5 is drawn at
    // 0.4.
    q.color = Color(c.r, c.g, c.b, c.a * ctx.alpha);
    q.texture = texture ? texture : UITexture::White();
    q.glyph = glyph;
    q.clip = ctx.clip;
    // A plain pointer back to the widget, which QuadsOf matches on; it does not keep the widget
    // alive.
    q.widget = this;
    out.push_back(std::move(q));
}

// ---------------------------------------------------------------- sprite

void UISprite::setSpriteName(const std::string& name) {
    // Each missing name once per set, however often a screen asks for it.
    if (set_ && !name.empty() && !set_->HasSprite(name) && set_->FirstMiss(name))
        Log::Warning("UISprite: sprite set " + set_->name() + " has no sprite " + name);
    // Stored even when the set lacks it, so the name can still resolve if another set is assigned
    // later.
    sprite_ = name;
}

void UISprite::setSpriteId(int id) {
    // The id is turned into a name at once and only the name is kept. Without a set the name is
    // empty, so the call logs and leaves the sprite unchanged.
    std::string name = set_ ? set_->GetSpriteName(id) : std::string();
    if (name.empty()) {
        Log::Warning("UISprite: no sprite with id " + std::to_string(id) +
                     (set_ ? " in " + set_->name() : ""));
        return;
    }
    sprite_ = name;
}

Vector2 UISprite::naturalSize() const {
    Rect r;
    // Texels become UI units through pixels per unit: a 64 by 32 sprite at 2 pixels per unit is 32
    // by 16.
    if (set_ && set_->GetSprite(sprite_, r)) return Vector2(r.width, r.height) / set_->pixelsPerUnit();
    return Vector2(0.0f);
}

void UISprite::AppendQuads(const UIDrawContext& ctx, std::vector<UIQuad>& out) const {
    // Defaults for a sprite without a set: one texel of the white texture and no border, which
    // gives a box in the plain colour.
    Rect texels(0, 0, 1, 1);
    std::shared_ptr<UITexture> tex = UITexture::White();
    Vector4 border(0.0f);
    if (set_) {
        // A set that lacks the sprite draws nothing, not a white box.
        if (!set_->GetSprite(sprite_, texels)) return;
        tex = set_->texture();
        border = set_->GetBorder(sprite_);
    }
    Rect box = localRect();
    // The radial path leaves before clipRect and the border are used, so neither affects it.
    if (fillDirection == UIFillDirection::Radial360) {
        if (fill_ > 0.0f) AppendRadial(ctx, box, texels, *tex, tex, out);
        return;
    }
    // Visible fraction: the clip rectangle, cut further by the fill.
    float x0 = math::Clamp01(clipRect.x), y0 = math::Clamp01(clipRect.y);
    // Both ends are clamped after adding, so a clip starting at -0.25 with width 0.5 shows 0 to
    // 0.25.
    float x1 = math::Clamp01(clipRect.x + clipRect.width), y1 = math::Clamp01(clipRect.y + clipRect.height);
    // The fill is measured over the whole box, not the clipped part. With a clip from 0.2 to 0.8
    // and a fill of 0.5, the sprite shows 0.2 to 0.5, or 0.5 to 0.8 when inverted.
    if (fill_ < 1.0f) {
        if (fillDirection == UIFillDirection::Horizontal) {
            if (fillInvert)
                x0 = std::max(x0, 1.0f - fill_);
            else
                x1 = std::min(x1, fill_);
        } else {
            if (fillInvert)
                y0 = std::max(y0, 1.0f - fill_);
            else
                y1 = std::min(y1, fill_);
        }
    }
    // Also the way out for a fill of zero, where both ends meet.
    if (x1 <= x0 || y1 <= y0) return;
    // Slicing applies just to a sprite shown in full; a clipped or partly filled one is drawn as a
    // single stretched quad, border included.
    bool whole = x0 <= 0.0f && y0 <= 0.0f && x1 >= 1.0f && y1 >= 1.0f;
    if (whole && (border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f)) {
        AppendSliced(ctx, box, texels, border, tex, out);
        return;
    }
    Rect part(box.x + x0 * box.width, box.y + y0 * box.height, (x1 - x0) * box.width, (y1 - y0) * box.height);
    // Texel rows run top-down, the box bottom-up.
    float tw = static_cast<float>(std::max(1, tex->width())),
          th = static_cast<float>(std::max(1, tex->height()));
    // For texels 32 to 96 in a texture 128 wide, the left half of the box gets u from 0.25 to 0.5.
    float u0 = (texels.x + x0 * texels.width) / tw, u1 = (texels.x + x1 * texels.width) / tw;
    float vBottom = (texels.yMax() - y0 * texels.height) / th,
          vTop = (texels.yMax() - y1 * texels.height) / th;
    EmitQuad(ctx, part, {u0, vBottom}, {u1, vTop}, color, tex, false, out);
}

void UISprite::AppendSliced(const UIDrawContext& ctx, const Rect& box, const Rect& texels, Vector4 border,
                            const std::shared_ptr<UITexture>& tex, std::vector<UIQuad>& out) const {
    // Corners keep their texel size (in UI units through pixels per unit), shrunk together when
    // the box is smaller than both borders; edges and middle stretch.
    float ppu = set_ ? set_->pixelsPerUnit() : 1.0f;
    // The border vector holds left, bottom, right and top, in texels.
    float l = border.x / ppu, b = border.y / ppu, r = border.z / ppu, t = border.w / ppu;
    // Borders of 10 and 20 in a box 15 wide scale by 0.5 to 5 and 10. The middle column then has
    // no width and EmitQuad drops it.
    float sx = (l + r) > box.width ? box.width / (l + r) : 1.0f;
    float sy = (b + t) > box.height ? box.height / (b + t) : 1.0f;
    float xs[4] = {box.x, box.x + l * sx, box.xMax() - r * sx, box.xMax()};
    float ys[4] = {box.y, box.y + b * sy, box.yMax() - t * sy, box.yMax()};
    float tw = static_cast<float>(std::max(1, tex->width())),
          th = static_cast<float>(std::max(1, tex->height()));
    // Texture cuts use the unscaled border, so a shrunken corner still shows its whole texel area.
    float us[4] = {texels.x / tw, (texels.x + border.x) / tw, (texels.xMax() - border.z) / tw,
                   texels.xMax() / tw};
    // Runs from the sprite's bottom row to its top row, to pair with ys, which climbs from the
    // bottom of the box.
    float vs[4] = {texels.yMax() / th, (texels.yMax() - border.y) / th, (texels.y + border.w) / th,
                   texels.y / th};
    // At most nine quads; a side without a border adds none for its row or column.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            EmitQuad(ctx, Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]), {us[i], vs[j]},
                     {us[i + 1], vs[j + 1]}, color, tex, false, out);
}

void UISprite::AppendRadial(const UIDrawContext& ctx, const Rect& box, const Rect& texels, const UITexture& t,
                            const std::shared_ptr<UITexture>& tex, std::vector<UIQuad>& out) const {
    // The covered turn is cut at the box's corners and edge midpoints, so each piece is a triangle
    // from the centre to one straight stretch of the edge (drawn as a quad with a repeated corner).
    float tw = static_cast<float>(std::max(1, t.width())), th = static_cast<float>(std::max(1, t.height()));
    Vector2 c(box.x + box.width * 0.5f, box.y + box.height * 0.5f);
    // Maps a point of the box to the same fraction of the sprite, so the picture stays still while
    // the sweep uncovers it.
    auto uvAt = [&](Vector2 p) {
        float fx = box.width > 0.0f ? (p.x - box.x) / box.width : 0.0f;
        float fy = box.height > 0.0f ? (p.y - box.y) / box.height : 0.0f;
        return Vector2((texels.x + fx * texels.width) / tw, (texels.yMax() - fy * texels.height) / th);
    };
    // Where a ray from the centre at a clockwise angle from the top meets the box.
    auto edgeAt = [&](float deg) {
        float rad = deg * 3.14159265358979f / 180.0f;
        // Sine goes to x and cosine to y, so 0 degrees points up and 90 points right. Inverting
        // mirrors x, which turns the sweep the other way.
        Vector2 d(std::sin(rad), std::cos(rad));
        if (fillInvert) d.x = -d.x;
        float hx = box.width * 0.5f, hy = box.height * 0.5f;
        // The ray stops at whichever side it reaches first. A direction parallel to a side would
        // divide by almost zero, so that side gets a huge distance and loses: in a 100 by 40 box,
        // 90 degrees gives 50, the middle of the right edge.
        float k = std::min(std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : 1e30f,
                           std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : 1e30f);
        return c + d * k;
    };
    // The angles of the corners and midpoints, for this box's proportions.
    float cornerDeg = std::atan2(box.width, box.height) * 180.0f / 3.14159265358979f;
    const float cuts[9] = {0.0f,   cornerDeg,          90.0f, 180.0f - cornerDeg, 180.0f, 180.0f + cornerDeg,
                           270.0f, 360.0f - cornerDeg, 360.0f};
    // A fill of 0.3 ends at 108 degrees; in a square that makes three pieces: 0 to 45, 45 to 90
    // and 90 to 108.
    float end = fill_ * 360.0f;
    for (int i = 0; i < 8 && cuts[i] < end; ++i) {
        float a0 = cuts[i], a1 = std::min(cuts[i + 1], end);
        if (a1 <= a0) continue;
        Vector2 p0 = edgeAt(a0), p1 = edgeAt(a1);
        size_t first = out.size();
        // Emitted over the full box just to fill in colour, texture, clip and widget; the corners
        // and UVs are replaced below.
        EmitQuad(ctx, box, {0, 0}, {1, 1}, color, tex, false, out);
        // An empty box adds no quad, and out.back() would then be some earlier quad or nothing at
        // all.
        if (out.size() == first) return;
        UIQuad& q = out.back();
        // Wound as the axis-aligned quads are: the centre, then the two edge points.
        Vector2 a = fillInvert ? p1 : p0, b = fillInvert ? p0 : p1;
        q.corners = {ctx.ToScreen(Vector3(c, 0.0f)), ctx.ToScreen(Vector3(a, 0.0f)),
                     ctx.ToScreen(Vector3(b, 0.0f)), ctx.ToScreen(Vector3(b, 0.0f))};
        // Makes UV() read the four values set here, since a triangle's UVs do not form a
        // rectangle.
        q.cornerUVs = true;
        q.uvs = {uvAt(c), uvAt(a), uvAt(b), uvAt(b)};
    }
}

// ---------------------------------------------------------------- label

std::shared_ptr<UIFont> UILabel::font() const {
    return font_ ? font_ : UIFont::Default();
}

// Returns a pointer to the label's one cached layout, which a later call may refill. Alignment and
// box are not compared here, because they move glyphs without changing lines or measures;
// AppendQuads checks them.
const UILabel::Layout* UILabel::Measured() const {
    std::shared_ptr<UIFont> f = font();
    if (!f) return nullptr;
    Layout& l = layout_;
    // The version counter stands in for comparing the text itself, so any code that changes text_
    // must also raise textVersion_.
    if (l.valid && l.font == f && l.textVersion == textVersion_ && l.fontSize == fontSize &&
        l.maxWidth == maxWidth && l.lineSpacing == lineSpacing)
        return &l;
    l.font = std::move(f);
    l.textVersion = textVersion_;
    l.fontSize = fontSize;
    l.maxWidth = maxWidth;
    l.lineSpacing = lineSpacing;
    l.lines = l.font->BreakLines(text_, fontSize, maxWidth);
    l.width = 0.0f;
    l.height = 0.0f;
    // Empty text measures zero in both directions.
    if (!text_.empty()) {
        for (const auto& line : l.lines) l.width = std::max(l.width, l.font->MeasureLine(line, fontSize));
        // With font size 20, line height 1.2 and spacing 1 a step is 24, so three lines are 48
        // plus the last line's ascender-to-descender height.
        float step = l.font->lineHeight() * fontSize * lineSpacing;
        // Every line but the last takes a full line step; the last takes its ascender-to-descender height.
        l.height =
            static_cast<float>(l.lines.size() - 1) * step + fontSize * (l.font->ascent() - l.font->descent());
    }
    l.valid = true;
    // The glyph boxes came from the old lines or font, so AppendQuads has to place them again.
    l.placed = false;
    return &l;
}

std::vector<std::string> UILabel::lines() const {
    std::vector<std::string> out;
    const Layout* layout = Measured();
    if (!layout) return out;
    for (const std::u32string& l : layout->lines) {
        std::string s;
        // Encodes each code point as UTF-8 in one to four bytes: U+00E9 becomes C3 A9.
        for (char32_t c : l) {
            if (c < 0x80) {
                s.push_back(static_cast<char>(c));
            } else if (c < 0x800) {
                s.push_back(static_cast<char>(0xC0 | (c >> 6)));
                s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else if (c < 0x10000) {
                s.push_back(static_cast<char>(0xE0 | (c >> 12)));
                s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else {
                s.push_back(static_cast<char>(0xF0 | (c >> 18)));
                s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
                s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}

float UILabel::measuredWidth() const {
    const Layout* layout = Measured();
    return layout ? layout->width : 0.0f;
}

float UILabel::measuredHeight() const {
    const Layout* layout = Measured();
    return layout ? layout->height : 0.0f;
}

void UILabel::AppendQuads(const UIDrawContext& ctx, std::vector<UIQuad>& out) const {
    if (text_.empty()) return;
    Rect box = localRect();
    // Must run before layout_ is read. localRect may already have refreshed it through
    // naturalSize, in which case this is a cheap cache hit.
    const Layout* measured = Measured();
    if (!measured) return;
    Layout& l = layout_;
    // Colour and transform are not part of the check: glyph boxes are in local units and the
    // colour is added on emitting, so fading or moving a label does not place it again.
    if (!l.placed || l.box.x != box.x || l.box.y != box.y || l.box.width != box.width ||
        l.box.height != box.height || l.alignment != alignment || l.vertical != vertical) {
        const UIFont& f = *l.font;
        float textH = l.height;
        // The top of the text block. Text 40 high centred in a box from 0 to 100 starts at 70 and
        // ends at 30.
        float top = vertical == UITextVertical::Top      ? box.yMax()
                    : vertical == UITextVertical::Bottom ? box.y + textH
                                                         : box.y + (box.height + textH) * 0.5f;
        float step = f.lineHeight() * fontSize * lineSpacing;
        const auto& atlas = f.atlas();
        float aw = static_cast<float>(atlas->width()), ah = static_cast<float>(atlas->height());
        l.glyphs.clear();
        for (size_t li = 0; li < l.lines.size(); ++li) {
            const std::u32string& line = l.lines[li];
            float w = f.MeasureLine(line, fontSize);
            // Each line is aligned on its own width. A line wider than the box is not cut: at 140
            // in a box of 100, centred text starts 20 left of it.
            float x = alignment == UITextAlignment::Left    ? box.x
                      : alignment == UITextAlignment::Right ? box.xMax() - w
                                                            : box.x + (box.width - w) * 0.5f;
            float baseline = top - f.ascent() * fontSize - static_cast<float>(li) * step;
            for (size_t i = 0; i < line.size(); ++i) {
                const UIFont::Glyph& g = f.GetGlyph(line[i]);
                // A glyph without an atlas area, such as a space, gets no box but still advances
                // the pen below.
                if (g.uv.width > 0.0f && g.uv.height > 0.0f) {
                    float gx = x + g.offset.x * fontSize;
                    float gTop = baseline - g.offset.y * fontSize;  // offset is y-down
                    // The lower-left corner takes the atlas rectangle's yMax, because atlas rows
                    // run downwards while the box runs upwards.
                    l.glyphs.push_back(
                        {Rect(gx, gTop - g.size.y * fontSize, g.size.x * fontSize, g.size.y * fontSize),
                         {g.uv.x / aw, g.uv.yMax() / ah},
                         {g.uv.xMax() / aw, g.uv.y / ah}});
                }
                x += g.advance * fontSize;
                // Kerning belongs to a pair, so nothing is added after the last character.
                if (i + 1 < line.size()) x += f.Kerning(line[i], line[i + 1]) * fontSize;
            }
        }
        l.box = box;
        l.alignment = alignment;
        l.vertical = vertical;
        l.placed = true;
    }
    const auto& atlas = l.font->atlas();
    // Runs on every draw, whether the boxes are fresh or cached, so the current colour, alpha and
    // clip are always applied.
    for (const GlyphBox& g : l.glyphs) EmitQuad(ctx, g.rect, g.uvMin, g.uvMax, color, atlas, true, out);
}

}  // namespace engine
