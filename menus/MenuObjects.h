#pragma once
// Null-safe switches the menus share: a layout may lack any object a menu names.
#include "engine/core/SceneObject.h"

inline void SetActive(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
inline void SetActive(engine::Component* c, bool on) {
    if (c) c->sceneObject()->SetActive(on);
}
