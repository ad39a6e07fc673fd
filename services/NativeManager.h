#pragma once
// Native services of the device; for now only whether the player went to rate the game.
#include "engine/core/Behaviour.h"
#include "services/PluginInterface.h"

class PluginInterface::NativeManager : public engine::Behaviour {
public:
    // Set once the player has gone to the store to rate the game.
    bool hasRated = false;
};
