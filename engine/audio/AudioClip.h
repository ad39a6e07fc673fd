#pragma once
// Sound as 16-bit PCM, mono or stereo. Loaded by path from ".wav" (PCM,
// 8 or 16 bits) and ".ogg" (Vorbis, through libvorbisfile) files, or made in code. A file is checked and
// measured when it loads and decoded when its samples are first needed.
#include <cstdint>
#include <memory>
#include <mutex>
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
    // Sample frames (one sample per channel each), known from the file's header.
    int samples() const { return frames_; }
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    // Interleaved samples. A file's samples are decoded the first time they are asked for: the
    // silent output needs only the length, so headless nothing is decoded.
    const std::vector<int16_t>& data() const;
    // Whether the samples have been decoded (clips made in code always are).
    bool decoded() const { return encoding_ == Encoding::Decoded; }

    // Whatever a backend keeps for this clip (a device buffer); released with the clip.
    std::shared_ptr<void>& backendData() const { return backendData_; }

private:
    // How the bytes kept for decoding are encoded.
    enum class Encoding { Decoded, Pcm8, Pcm16, Vorbis };
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    AudioClip(std::string name, int channels, int frequency, int frames, Encoding encoding,
              std::string encoded);
    void Decode() const;

    std::string name_;
    int channels_;
    int frequency_;
    int frames_;
    mutable std::once_flag decoded_;
    mutable Encoding encoding_ = Encoding::Decoded;
    mutable std::string encoded_;
    mutable std::vector<int16_t> data_;
    mutable std::shared_ptr<void> backendData_;
};

}  // namespace engine
