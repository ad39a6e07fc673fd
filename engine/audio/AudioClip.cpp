#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

// Larger files are refused before decoding.
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr size_t kMaxSamples = 48000u * 2u * 600u;  // ten minutes of stereo at 48 kHz
// A Vorbis packet holds at least one byte and gives at most half of the largest block (8192)
// in new frames, so no file can hold more frames than this per byte; a length past it is a lie.
constexpr size_t kMaxFramesPerByte = 4096;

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

// An Ogg Vorbis file in memory, read through libvorbisfile.
class OggReader {
public:
    explicit OggReader(std::string_view bytes) : bytes_(bytes) {
        ov_callbacks io{Read, Seek, nullptr, Tell};
        open_ = ov_open_callbacks(this, &file_, nullptr, 0, io) == 0;
    }
    ~OggReader() {
        if (open_) ov_clear(&file_);
    }
    OggReader(const OggReader&) = delete;
    OggReader& operator=(const OggReader&) = delete;

    bool open() const { return open_; }
    // The layout of the first part; false when a later part of a chained file differs.
    bool Layout(int& channels, int& rate) {
        const vorbis_info* first = ov_info(&file_, 0);
        if (!first) return false;
        channels = first->channels;
        rate = static_cast<int>(first->rate);
        for (long i = 1; i < ov_streams(&file_); ++i) {
            const vorbis_info* link = ov_info(&file_, static_cast<int>(i));
            if (!link || link->channels != channels || link->rate != first->rate) return false;
        }
        return true;
    }
    // Frames the stream says it holds (from its last page); 0 or below when it does not say.
    int64_t Length() { return ov_pcm_total(&file_, -1); }

    // Appends interleaved 16-bit samples until the stream ends, a fault stops it, or `out`
    // holds maxSamples. False when the stream holds more than that.
    bool DecodeInto(std::vector<int16_t>& out, int channels, size_t maxSamples) {
        char buffer[8192];
        // Every call either gives samples or steps past a broken page, so this bounds the loop.
        size_t calls = maxSamples + bytes_.size() + 16;
        while (calls-- > 0) {
            int link = 0;
            long got = ov_read(&file_, buffer, sizeof buffer, 0, 2, 1, &link);
            if (got == 0) return true;
            if (got == OV_HOLE) continue;
            if (got < 0) return true;  // a broken stream ends where it breaks
            const vorbis_info* info = ov_info(&file_, link);
            if (!info || info->channels != channels) return true;
            const size_t samples = static_cast<size_t>(got) / 2;
            if (out.size() + samples > maxSamples) return false;
            const size_t at = out.size();
            out.resize(at + samples);
            std::memcpy(out.data() + at, buffer, samples * 2);
        }
        return true;
    }

private:
    static size_t Read(void* to, size_t size, size_t count, void* self) {
        auto* r = static_cast<OggReader*>(self);
        if (size == 0) return 0;
        size_t n = std::min(count, (r->bytes_.size() - r->at_) / size);
        std::memcpy(to, r->bytes_.data() + r->at_, n * size);
        r->at_ += n * size;
        return n;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* r = static_cast<OggReader*>(self);
        int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<int64_t>(r->at_)
                       : whence == SEEK_END ? static_cast<int64_t>(r->bytes_.size())
                                            : -1;
        if (base < 0 || offset < -base || offset > static_cast<int64_t>(r->bytes_.size()) - base) return -1;
        r->at_ = static_cast<size_t>(base + offset);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<OggReader*>(self)->at_); }

    std::string_view bytes_;
    size_t at_ = 0;
    OggVorbis_File file_{};
    bool open_ = false;
};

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
        OggReader ogg(encoded_);
        data_.reserve(count);
        if (!ogg.open()) Log::Warning("AudioClip: \"" + name_ + "\" cannot be decoded; it plays as silence");
        // The length was measured from the stream's last page: samples past it are dropped, and
        // a stream that ends early is filled with silence.
        if (ogg.open()) ogg.DecodeInto(data_, channels_, count);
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
    OggReader ogg(b);
    if (!ogg.open()) return Fail(name, "is not a readable Ogg Vorbis file");
    int channels = 0, rate = 0;
    if (!ogg.Layout(channels, rate)) return Fail(name, "changes its channels or sample rate part-way");
    if (std::string fault = LayoutFault(channels, rate); !fault.empty()) return Fail(name, fault);
    const size_t maxSamples = std::min(kMaxSamples, kMaxFramesPerByte * b.size()) /
                              static_cast<size_t>(channels) * static_cast<size_t>(channels);
    const int64_t frames = ogg.Length();
    if (frames <= 0) {
        // No length in the stream (or no audio): decode now to find it.
        std::vector<int16_t> samples;
        if (!ogg.DecodeInto(samples, channels, maxSamples)) return Fail(name, "is too long");
        return Create(name, channels, rate, std::move(samples));
    }
    if (static_cast<uint64_t>(frames) * static_cast<uint64_t>(channels) > maxSamples)
        return Fail(name, "is too long");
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
                                  std::string bytes = ReadFile(file).value_or("");
                                  if (p.extension() == ".ogg") return FromOgg(bytes, name);
                                  return FromWav(bytes, name);
                              });
}

namespace {
// Clips load by path as soon as the audio code is linked in.
const bool g_registered = (AudioClip::RegisterLoader(), true);
}  // namespace

}  // namespace engine
