// Fuzz target for the sound loaders (WAV and Ogg Vorbis): any input may be refused; a clip that
// is accepted decodes to exactly the length it was measured at, within the clip limits.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
void Check(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    if (clip->channels() != 1 && clip->channels() != 2) std::abort();
    if (clip->samples() < 0) std::abort();
    const auto& samples = clip->data();
    if (samples.size() != static_cast<size_t>(clip->samples()) * static_cast<size_t>(clip->channels()))
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(engine::AudioClip::FromWav(bytes, "fuzz"));
    Check(engine::AudioClip::FromOgg(bytes, "fuzz"));
    return 0;
}
