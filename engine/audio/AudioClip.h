#pragma once
// Decoded sound: 16-bit PCM, mono or stereo. Loaded by path from ".wav" (PCM,
// 8 or 16 bits) and ".ogg" (Vorbis) files, or made in code.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace engine {

class AudioClip : public Asset {
public:
    ~AudioClip() override;

    // None (and a log line) for channels other than 1 or 2 or a bad rate.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples);
    // Decoders over a whole file's bytes; none and a log line naming the fault on bad data.
    static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, const std::string& name);
    static std::shared_ptr<AudioClip> FromOgg(std::string_view bytes, const std::string& name);
    // Registers the ".wav" / ".ogg" loader with Resources (done at start-up; safe to repeat).
    static void RegisterLoader();

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int samples() const { return static_cast<int>(data_.size() / static_cast<size_t>(channels_)); }
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    // Interleaved samples.
    const std::vector<int16_t>& data() const { return data_; }

    // Whatever a backend keeps for this clip (a device buffer); released with the clip.
    std::shared_ptr<void>& backendData() const { return backendData_; }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<int16_t> data_;
    mutable std::shared_ptr<void> backendData_;
};

}  // namespace engine
