#pragma once
// Null-safe setters the menus share: a layout may lack any object a menu names.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/UIWidgets.h"

inline void SetActive(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
inline void SetActive(engine::Component* c, bool on) {
    if (c) c->sceneObject()->SetActive(on);
}
inline void SetText(engine::UILabel* label, const std::string& text) {
    if (label) label->setText(text);
}
