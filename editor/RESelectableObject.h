#pragma once
// The click selector put on every collider of a mesh an editor view placed: a press on the mesh
// in the scene schedules selecting that view.
#include <memory>

#include "engine/core/Behaviour.h"

class REBaseInstance;

class RESelectableObject : public engine::Cloneable<RESelectableObject, engine::Behaviour> {
public:
    // The view that placed the object.
    std::weak_ptr<REBaseInstance> REObject;

    void OnMouseDown() override;
};
