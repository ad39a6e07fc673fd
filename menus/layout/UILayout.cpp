/*
 * Implements the shared builders that the menu layouts are made of. Object creates and places a
 * scene object; the other builders go through it, add their components and return the one a layout
 * is likely to change further. Ink and Paper supply the common text colours.
 */
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

engine::Color Ink() {
    return engine::Color(0.16f, 0.12f, 0.2f, 1.0f);
}

engine::Color Paper() {
    return engine::Color::White();
}

SceneObject* Object(SceneObject* parent, const std::string& name, Vector3 position) {
    // A null parent gives an object with no parent transform. The position is set after parenting,
    // so it is relative to the parent.
    auto* obj = SceneObject::Create(name, parent ? parent->transform() : nullptr);
    obj->transform()->setLocalPosition(position);
    return obj;
}

SceneObject* FadingGroup(SceneObject* parent, const std::string& name, Vector3 position) {
    auto* obj = Object(parent, name, position);
    obj->AddComponent<engine::UIPanel>()->depth = engine::UIPanel::DepthOf(parent);
    return obj;
}

engine::UISprite* Sprite(SceneObject* parent, const std::string& name, const std::string& sprite,
                         Vector3 position, Vector2 size, const std::string& set) {
    auto* s = Object(parent, name, position)->AddComponent<engine::UISprite>();
    s->setSpriteSet(set);
    s->setSpriteName(sprite);
    s->size = size;
    return s;
}

engine::UISprite* Box(SceneObject* parent, const std::string& name, Vector3 position, Vector2 size,
                      engine::Color color) {
    // No sprite set or name is given, so size and colour alone describe the box.
    auto* s = Object(parent, name, position)->AddComponent<engine::UISprite>();
    s->size = size;
    s->color = color;
    return s;
}

engine::UILabel* Label(SceneObject* parent, const std::string& name, const std::string& text,
                       Vector3 position, float fontSize, engine::Color color,
                       engine::UITextAlignment alignment) {
    auto* l = Object(parent, name, position)->AddComponent<engine::UILabel>();
    l->setText(text);
    l->fontSize = fontSize;
    l->color = color;
    l->alignment = alignment;
    // A left- or right-aligned label grows away from its position.
    if (alignment == engine::UITextAlignment::Left) l->pivot = {0.0f, 0.5f};
    // pivot x is 0 at the left edge and 1 at the right. Centred text keeps the pivot the label was
    // created with.
    if (alignment == engine::UITextAlignment::Right) l->pivot = {1.0f, 0.5f};
    return l;
}

// The sprite comes from kMenuSet, with no parameter for another set. The pressed sprite is looked
// up once, here, so changing the button's sprite later does not update its pressed look.
engine::UIButton* Button(SceneObject* parent, const std::string& name, const std::string& sprite,
                         Vector3 position, Vector2 size, const std::string& caption, float captionSize) {
    auto* obj = Object(parent, name, position);
    auto* s = obj->AddComponent<engine::UISprite>();
    s->setSpriteSet(kMenuSet);
    s->setSpriteName(sprite);
    s->size = size;
    obj->AddComponent<engine::UICollider>();
    auto* b = obj->AddComponent<engine::UIButton>();
    // The pressed look from the set where it has one; icons used as buttons darken instead.
    if (s->spriteSet() && s->spriteSet()->HasSprite(sprite + "_pressed"))
        b->pressedSprite = sprite + "_pressed";
    else
        b->usePressedColor = true;
    // An empty caption creates no label child, so code that looks for "<name>Label" finds one only
    // on captioned buttons.
    if (!caption.empty()) {
        auto* l = Label(obj, name + "Label", caption, Vector3(0.0f, 0.0f, -0.01f), captionSize, Paper());
        l->depth = 1;
    }
    return b;
}

engine::UIParticles* Particles(SceneObject* parent, const std::string& name, Vector3 position, float size,
                               engine::Color color) {
    auto* obj = Object(parent, name, position);
    auto* ps = obj->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSize = size;
    ps->startSpeed = 1.5f;
    // At 20 particles a second, each living 0.8 seconds, about 16 are alive at once; at speed 1.5
    // each travels about 1.2 units.
    ps->startLifetime = 0.8f;
    ps->emissionRate = 20.0f;
    ps->coneAngle = 180.0f;
    ps->startColor = color;
    auto* p = obj->AddComponent<engine::UIParticles>();
    p->spriteSet = engine::UISpriteSet::Find(kMenuSet);
    p->sprite = "particle";
    return p;
}

// The blocker has no sprite and draws nothing, so a screen that should also look dimmed needs its
// own Box, as the message box has.
engine::UIBlocker* Blocker(SceneObject* parent, const std::string& name) {
    auto* obj = Object(parent, name);
    // Wider than the screen so the letterbox bars are covered too.
    obj->AddComponent<engine::UICollider>()->size = Vector2(40.0f, 40.0f);
    return obj->AddComponent<engine::UIBlocker>();
}

}  // namespace menus::layout
