#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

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

// Empty when a clip can have this layout; otherwise why not.
std::string LayoutFault(int channels, int frequency) {
    if (channels != 1 && channels != 2) return "has " + std::to_string(channels) + " channels";
    if (frequency < 1000 || frequency > 384000) return "has a sample rate of " + std::to_string(frequency);
    return {};
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(samples.size() / static_cast<size_t>(channels))),
      data_(std::move(samples)) {
    data_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_));
}

AudioClip::AudioClip(std::string name, int channels, int frequency, int frames, Encoding encoding,
                     std::string encoded)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(frames),
      encoding_(encoding),
      encoded_(std::move(encoded)) {}

AudioClip::~AudioClip() = default;

const std::vector<int16_t>& AudioClip::data() const {
    if (encoding_ != Encoding::Decoded) std::call_once(decoded_, [this] { Decode(); });
    return data_;
}

void AudioClip::Decode() const {
    const size_t count = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
    const auto* p = reinterpret_cast<const unsigned char*>(encoded_.data());
    if (encoding_ == Encoding::Pcm8) {
        data_.resize(count);
        for (size_t i = 0; i < count; ++i) data_[i] = static_cast<int16_t>((p[i] - 128) * 256);
    } else if (encoding_ == Encoding::Pcm16) {
        data_.resize(count);
        for (size_t i = 0; i < count; ++i) data_[i] = static_cast<int16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    } else if (encoding_ == Encoding::Vorbis) {
        int channels = 0, rate = 0;
        short* out = nullptr;
        int frames = stb_vorbis_decode_memory(p, static_cast<int>(encoded_.size()), &channels, &rate, &out);
        std::unique_ptr<short, void (*)(void*)> hold(out, std::free);
        if (frames < 0 || !out || channels != channels_) {
            Log::Warning("AudioClip: \"" + name_ + "\" cannot be decoded; it plays as silence");
        } else {
            size_t decoded = std::min(count, static_cast<size_t>(frames) * static_cast<size_t>(channels));
            data_.assign(out, out + decoded);
        }
        // The length was measured from the stream's last page; the samples follow it.
        data_.resize(count, 0);
    }
    encoding_ = Encoding::Decoded;
    std::string().swap(encoded_);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples) {
    if (std::string fault = LayoutFault(channels, frequency); !fault.empty()) return Fail(name, fault);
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
    if (std::string fault = LayoutFault(channels, rate); !fault.empty()) return Fail(name, fault);
    // Whole frames only; the samples are converted when first asked for.
    size_t frames = count / static_cast<size_t>(channels);
    data = data.substr(0, frames * static_cast<size_t>(channels) * static_cast<size_t>(bits / 8));
    return std::shared_ptr<AudioClip>(new AudioClip(name, channels, rate, static_cast<int>(frames),
                                                    bits == 8 ? Encoding::Pcm8 : Encoding::Pcm16,
                                                    std::string(data)));
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string_view b, const std::string& name) {
    if (b.size() > kMaxFileBytes) return Fail(name, "is too large");
    // The headers and the last page's position give the layout and the length without decoding.
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(b.data()),
                                           static_cast<int>(b.size()), &error, nullptr);
    if (!v) return Fail(name, "is not a readable Ogg Vorbis file");
    stb_vorbis_info info = stb_vorbis_get_info(v);
    unsigned int frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    int channels = info.channels;
    int rate = static_cast<int>(info.sample_rate);
    if (channels != 1 && channels != 2) return Fail(name, "has " + std::to_string(channels) + " channels");
    if (frames == 0) {
        // No length in the stream (or no audio): decode now to find it.
        short* out = nullptr;
        int decoded = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(b.data()),
                                               static_cast<int>(b.size()), &channels, &rate, &out);
        std::unique_ptr<short, void (*)(void*)> hold(out, std::free);
        if (decoded < 0 || !out) return Fail(name, "is not a readable Ogg Vorbis file");
        size_t count = static_cast<size_t>(decoded) * static_cast<size_t>(channels);
        if (count > kMaxSamples) return Fail(name, "is too long");
        return Create(name, channels, rate, std::vector<int16_t>(out, out + count));
    }
    size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    if (count > kMaxSamples) return Fail(name, "is too long");
    if (std::string fault = LayoutFault(channels, rate); !fault.empty()) return Fail(name, fault);
    return std::shared_ptr<AudioClip>(
        new AudioClip(name, channels, rate, static_cast<int>(frames), Encoding::Vorbis, std::string(b)));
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
