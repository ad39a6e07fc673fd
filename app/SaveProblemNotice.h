#pragma once
// Tells the player, once per process, that progress cannot be saved just now (a full disk, a
// read-only or missing data folder): the game plays on and keeps trying at every save.
#include "engine/core/Behaviour.h"

class SaveProblemNotice : public engine::Behaviour {
public:
    static constexpr const char* kTitle = "Saving";
    static constexpr const char* kMessage =
        "Your progress cannot be saved right now: the device's storage is full or cannot be written. "
        "You can play on; the game tries again each time it saves.";

    void Update() override;

    // Whether the player was told in this process; tests clear it.
    static bool Told;
};
