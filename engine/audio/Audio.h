#pragma once
// The audio output in use. Chosen on first use: the silent backend when the
// setting "audio.backend" or the environment variable GAME_AUDIO is "silent",
// or when OpenAL Soft cannot open a device; OpenAL Soft otherwise. The choice
// is logged.
#include "engine/audio/AudioBackend.h"

namespace engine {

class Audio {
public:
    static AudioBackend& Backend();
    static const char* BackendName() { return Backend().name(); }
    // Closes the output; the next use chooses again. Voices made before read as stopped.
    static void Shutdown();
    // Changes every time the backend is replaced, so holders of voices can tell theirs are gone.
    static unsigned Generation();
};

}  // namespace engine
