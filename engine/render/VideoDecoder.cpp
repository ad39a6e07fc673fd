#include "engine/render/VideoDecoder.h"

// The headers give the types and the signatures only: the game does not link the decoding
// libraries, whose dependencies cost a large part of start-up. They are opened the first time a
// video is, once per process.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Every function used below, with the library that exports it.
#define VIDEO_FUNCTIONS(X)                  \
    X(util, av_strerror)                    \
    X(util, av_log_set_level)               \
    X(util, av_max_alloc)                   \
    X(util, av_frame_alloc)                 \
    X(util, av_frame_free)                  \
    X(util, av_frame_unref)                 \
    X(util, av_strdup)                      \
    X(util, av_get_pix_fmt_name)            \
    X(codec, av_packet_alloc)               \
    X(codec, av_packet_free)                \
    X(codec, av_packet_unref)               \
    X(codec, avcodec_alloc_context3)        \
    X(codec, avcodec_free_context)          \
    X(codec, avcodec_parameters_to_context) \
    X(codec, avcodec_open2)                 \
    X(codec, avcodec_send_packet)           \
    X(codec, avcodec_receive_frame)         \
    X(codec, avcodec_flush_buffers)         \
    X(format, avformat_alloc_context)       \
    X(format, avformat_open_input)          \
    X(format, avformat_find_stream_info)    \
    X(format, avformat_close_input)         \
    X(format, av_find_best_stream)          \
    X(format, av_read_frame)                \
    X(format, av_seek_frame)                \
    X(scale, sws_isSupportedInput)          \
    X(scale, sws_getContext)                \
    X(scale, sws_scale)                     \
    X(scale, sws_freeContext)

struct VideoApi {
#define VIDEO_MEMBER(lib, name) decltype(&::name) name = nullptr;
    VIDEO_FUNCTIONS(VIDEO_MEMBER)
#undef VIDEO_MEMBER
};

constexpr size_t kMaxAllocation = 64u << 20;

// The sonames of the versions the headers describe; another major version has another ABI.
constexpr const char* kUtilLibrary = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kCodecLibrary = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kFormatLibrary = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kScaleLibrary = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

// Null with `why` set when a library or a function is missing. The libraries stay loaded to the
// end of the process.
const VideoApi* LoadVideoApi(std::string& why) {
    void* util = nullptr;
    void* codec = nullptr;
    void* format = nullptr;
    void* scale = nullptr;
    struct Library {
        const char* soname;
        void** handle;
    };
    // In dependency order, so each one finds what it needs already loaded.
    for (const Library& lib : {Library{kUtilLibrary, &util}, Library{kCodecLibrary, &codec},
                               Library{kFormatLibrary, &format}, Library{kScaleLibrary, &scale}}) {
        *lib.handle = dlopen(lib.soname, RTLD_NOW | RTLD_LOCAL);
        if (!*lib.handle) {
            const char* detail = dlerror();
            why = std::string("cannot load ") + lib.soname + ": " + (detail ? detail : "unknown error");
            return nullptr;
        }
    }
    static VideoApi api;
#define VIDEO_RESOLVE(lib, name)                                       \
    api.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
    if (!api.name) {                                                   \
        const char* detail = dlerror();                                \
        why = detail ? detail : "no function " #name;                  \
        return nullptr;                                                \
    }
    VIDEO_FUNCTIONS(VIDEO_RESOLVE)
#undef VIDEO_RESOLVE
    api.av_log_set_level(AV_LOG_QUIET);  // faults reach the engine log through error()
    // A few bytes of a hostile file can claim tables of gigabytes; no block the libraries need
    // for an advert clip comes near this.
    api.av_max_alloc(kMaxAllocation);
    return &api;
}

// The loaded functions, or null (logged once) when the libraries are not there.
const VideoApi* Video() {
    static const VideoApi* api = [] {
        std::string why;
        const VideoApi* loaded = LoadVideoApi(why);
        if (!loaded)
            Log::Error("VideoDecoder: the video libraries are not available, no video will play (" + why +
                       ")");
        return loaded;
    }();
    return api;
}

// Advert videos are MP4 files: the demuxer, the decoders and the file access are limited to what
// such a file needs, so a hostile download never reaches the rest of the libraries.
constexpr const char* kDemuxers = "mov,mp4,m4a,3gp,3g2,mj2";
constexpr AVCodecID kDecoders[] = {AV_CODEC_ID_H264, AV_CODEC_ID_HEVC, AV_CODEC_ID_MPEG4, AV_CODEC_ID_VP9,
                                   AV_CODEC_ID_AV1};
constexpr const char* kDecoderNames = "h264,hevc,mpeg4,vp9,av1,libdav1d";

std::string PixelFormatName(AVPixelFormat format) {
    const char* name = Video()->av_get_pix_fmt_name(format);
    return name ? name : "unknown";
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Video()->av_strerror(code, text, sizeof text);
    return text;
}
}  // namespace

struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    // What the scaler and the buffer were made for; a frame that differs ends the clip.
    int width = 0, height = 0;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    double timeBase = 0.0;
    bool draining = false;
    std::vector<uint8_t> rows;  // top row first, as swscale writes it

    ~Impl() {
        if (scale) Video()->sws_freeContext(scale);
        if (frame) Video()->av_frame_free(&frame);
        if (packet) Video()->av_packet_free(&packet);
        if (codec) Video()->avcodec_free_context(&codec);
        if (format) Video()->avformat_close_input(&format);
    }

    // One decoded frame into `frame`; false at the end or on an error.
    bool Receive(std::string& error) {
        for (;;) {
            int got = Video()->avcodec_receive_frame(codec, frame);
            if (got == 0) return true;
            if (got == AVERROR_EOF) return false;
            if (got != AVERROR(EAGAIN)) {
                error = "decode: " + AvError(got);
                return false;
            }
            if (draining) return false;
            int read = Video()->av_read_frame(format, packet);
            if (read < 0) {
                draining = true;
                Video()->avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) Video()->avcodec_send_packet(codec, packet);
            Video()->av_packet_unref(packet);
        }
    }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isOpen() const {
    return impl_ != nullptr;
}
int VideoDecoder::width() const {
    return impl_ ? impl_->width : 0;
}
int VideoDecoder::height() const {
    return impl_ ? impl_->height : 0;
}

bool VideoDecoder::Open(const std::string& path) {
    impl_.reset();
    error_.clear();
    if (!Video()) {
        error_ = "the video libraries are not available";
        return false;
    }
    auto impl = std::make_unique<Impl>();
    impl->format = Video()->avformat_alloc_context();
    if (!impl->format) {
        error_ = "out of memory";
        return false;
    }
    impl->format->format_whitelist = Video()->av_strdup(kDemuxers);
    impl->format->codec_whitelist = Video()->av_strdup(kDecoderNames);
    impl->format->protocol_whitelist = Video()->av_strdup("file");
    // On failure the context is freed and the pointer cleared.
    int rc = Video()->avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error_ = rc == AVERROR(EINVAL) ? "not an MP4 file" : AvError(rc);
        return false;
    }
    if ((rc = Video()->avformat_find_stream_info(impl->format, nullptr)) < 0) {
        error_ = AvError(rc);
        return false;
    }
    const AVCodec* decoder = nullptr;
    impl->stream = Video()->av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (impl->stream < 0 || !decoder) {
        error_ = "no video stream";
        return false;
    }
    if (std::find(std::begin(kDecoders), std::end(kDecoders), decoder->id) == std::end(kDecoders)) {
        error_ = std::string("the video codec ") + decoder->name + " is not one adverts use";
        return false;
    }
    AVStream* s = impl->format->streams[impl->stream];
    impl->codec = Video()->avcodec_alloc_context3(decoder);
    if (!impl->codec || Video()->avcodec_parameters_to_context(impl->codec, s->codecpar) < 0) {
        error_ = "cannot set up the decoder";
        return false;
    }
    impl->codec->thread_count = 1;  // the engine runs on one thread
    if ((rc = Video()->avcodec_open2(impl->codec, decoder, nullptr)) < 0) {
        error_ = AvError(rc);
        return false;
    }
    const int w = impl->codec->width, h = impl->codec->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error_ = "frame size " + std::to_string(w) + " x " + std::to_string(h) + " refused";
        return false;
    }
    const AVPixelFormat format = impl->codec->pix_fmt;
    if (format == AV_PIX_FMT_NONE || Video()->sws_isSupportedInput(format) <= 0) {
        error_ = "pixel format " + PixelFormatName(format) + " cannot be converted";
        return false;
    }
    impl->width = w;
    impl->height = h;
    impl->pixelFormat = format;
    impl->scale =
        Video()->sws_getContext(w, h, format, w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    impl->frame = Video()->av_frame_alloc();
    impl->packet = Video()->av_packet_alloc();
    if (!impl->scale || !impl->frame || !impl->packet) {
        error_ = "out of memory";
        return false;
    }
    impl->timeBase = av_q2d(s->time_base);
    impl->rows.resize(static_cast<size_t>(w) * h * 4);
    impl_ = std::move(impl);
    return true;
}

bool VideoDecoder::NextFrame(std::vector<uint8_t>& rgba, double& seconds) {
    if (!impl_) return false;
    Impl& d = *impl_;
    if (!d.Receive(error_)) return false;
    const int w = d.width, h = d.height;
    if (d.frame->width != w || d.frame->height != h || d.frame->format != d.pixelFormat) {
        error_ = "a frame of " + std::to_string(d.frame->width) + " x " + std::to_string(d.frame->height) +
                 " " + PixelFormatName(static_cast<AVPixelFormat>(d.frame->format)) + " inside a stream of " +
                 std::to_string(w) + " x " + std::to_string(h) + " " + PixelFormatName(d.pixelFormat);
        Video()->av_frame_unref(d.frame);
        return false;
    }
    uint8_t* dst[4] = {d.rows.data(), nullptr, nullptr, nullptr};
    int stride[4] = {w * 4, 0, 0, 0};
    if (Video()->sws_scale(d.scale, d.frame->data, d.frame->linesize, 0, h, dst, stride) <= 0) {
        error_ = "a frame cannot be converted";
        Video()->av_frame_unref(d.frame);
        return false;
    }
    int64_t pts = d.frame->best_effort_timestamp;
    seconds = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * d.timeBase;
    Video()->av_frame_unref(d.frame);
    rgba.resize(d.rows.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(h - 1 - y) * row, d.rows.data() + y * row, row);
    return true;
}

bool VideoDecoder::Rewind() {
    if (!impl_) return false;
    Impl& d = *impl_;
    if (Video()->av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
        error_ = "cannot rewind";
        return false;
    }
    Video()->avcodec_flush_buffers(d.codec);
    d.draining = false;
    return true;
}

}  // namespace engine
