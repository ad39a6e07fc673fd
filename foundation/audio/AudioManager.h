#pragma once
// The sound player's switches that the track reads. The sound player itself
// (its sources, volumes and saved flags) builds on this class.

class AudioManager {
public:
    // Sound effects muted; new obstacles start silent while it is set.
    static inline bool SFXMuted = false;
};
