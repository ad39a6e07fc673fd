#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

extern "C" int stb_vorbis_decode_memory(const unsigned char* mem, int len, int* channels, int* sample_rate,
                                        short** output);

namespace engine {

namespace {

// Larger files are refused before decoding.
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr size_t kMaxSamples = 48000u * 2u * 600u;  // ten minutes of stereo at 48 kHz

uint32_t U32(std::string_view b, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(std::string_view b, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& why) {
    Log::Warning("AudioClip: \"" + name + "\" " + why);
    return nullptr;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples)) {
    data_.resize(data_.size() / static_cast<size_t>(channels_) * static_cast<size_t>(channels_));
}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples) {
    if (channels != 1 && channels != 2) return Fail(name, "has " + std::to_string(channels) + " channels");
    if (frequency < 1000 || frequency > 384000)
        return Fail(name, "has a sample rate of " + std::to_string(frequency));
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view b, const std::string& name) {
    if (b.size() > kMaxFileBytes) return Fail(name, "is too large");
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return Fail(name, "is not a WAV file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        size_t size = U32(b, at + 4);
        size_t body = at + 8;
        size_t available = b.size() - body;
        if (id == "fmt ") {
            if (size < 16 || size > available) return Fail(name, "has a broken format chunk");
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            // The extensible form names the real format in its sub-format.
            if (format == 0xFFFE && size >= 26) format = U16(b, body + 24);
            haveFormat = true;
        } else if (id == "data") {
            if (size > available) {
                Log::Warning("AudioClip: \"" + name + "\" has a data chunk cut short; using what is there");
                size = available;
            }
            data = b.substr(body, size);
            haveData = true;
        }
        if (size > available) break;
        at = body + size + (size & 1u);
    }
    if (!haveFormat) return Fail(name, "has no format chunk");
    if (!haveData) return Fail(name, "has no data chunk");
    if (format != 1) return Fail(name, "is not PCM (format " + std::to_string(format) + ")");
    if (bits != 8 && bits != 16) return Fail(name, "has " + std::to_string(bits) + "-bit samples");
    size_t count = bits == 8 ? data.size() : data.size() / 2;
    if (count > kMaxSamples) return Fail(name, "is too long");
    std::vector<int16_t> samples(count);
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    for (size_t i = 0; i < count; ++i)
        samples[i] = bits == 8 ? static_cast<int16_t>((p[i] - 128) * 256)
                               : static_cast<int16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return Create(name, channels, rate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string_view b, const std::string& name) {
    if (b.size() > kMaxFileBytes) return Fail(name, "is too large");
    int channels = 0, rate = 0;
    short* out = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(b.data()),
                                          static_cast<int>(b.size()), &channels, &rate, &out);
    if (frames < 0 || !out) {
        std::free(out);
        return Fail(name, "is not a readable Ogg Vorbis file");
    }
    std::unique_ptr<short, void (*)(void*)> hold(out, std::free);
    if (channels != 1 && channels != 2) return Fail(name, "has " + std::to_string(channels) + " channels");
    size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    if (count > kMaxSamples) return Fail(name, "is too long");
    std::vector<int16_t> samples(out, out + count);
    return Create(name, channels, rate, std::move(samples));
}

void AudioClip::RegisterLoader() {
    Resources::RegisterLoader(std::type_index(typeid(AudioClip)), {".wav", ".ogg"},
                              [](const std::string& file) -> std::shared_ptr<Asset> {
                                  std::filesystem::path p(file);
                                  std::string name = p.stem().string();
                                  std::error_code ec;
                                  auto size = std::filesystem::file_size(p, ec);
                                  if (ec || size > kMaxFileBytes)
                                      return Fail(name, ec ? "cannot be read" : "is too large");
                                  std::ifstream in(file, std::ios::binary);
                                  std::stringstream ss;
                                  ss << in.rdbuf();
                                  std::string bytes = ss.str();
                                  if (p.extension() == ".ogg") return FromOgg(bytes, name);
                                  return FromWav(bytes, name);
                              });
}

namespace {
// Clips load by path as soon as the audio code is linked in.
const bool g_registered = (AudioClip::RegisterLoader(), true);
}  // namespace

}  // namespace engine
