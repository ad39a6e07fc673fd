#include "engine/render/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace engine {

namespace {
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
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
    double timeBase = 0.0;
    bool draining = false;
    std::vector<uint8_t> rows;  // top row first, as swscale writes it

    ~Impl() {
        if (scale) sws_freeContext(scale);
        if (frame) av_frame_free(&frame);
        if (packet) av_packet_free(&packet);
        if (codec) avcodec_free_context(&codec);
        if (format) avformat_close_input(&format);
    }

    // One decoded frame into `frame`; false at the end or on an error.
    bool Receive(std::string& error) {
        for (;;) {
            int got = avcodec_receive_frame(codec, frame);
            if (got == 0) return true;
            if (got == AVERROR_EOF) return false;
            if (got != AVERROR(EAGAIN)) {
                error = "decode: " + AvError(got);
                return false;
            }
            if (draining) return false;
            int read = av_read_frame(format, packet);
            if (read < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isOpen() const {
    return impl_ != nullptr;
}
int VideoDecoder::width() const {
    return impl_ ? impl_->codec->width : 0;
}
int VideoDecoder::height() const {
    return impl_ ? impl_->codec->height : 0;
}

bool VideoDecoder::Open(const std::string& path) {
    av_log_set_level(AV_LOG_QUIET);  // faults reach the engine log through error()
    impl_.reset();
    error_.clear();
    auto impl = std::make_unique<Impl>();
    int rc = avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        impl->format = nullptr;
        error_ = AvError(rc);
        return false;
    }
    if ((rc = avformat_find_stream_info(impl->format, nullptr)) < 0) {
        error_ = AvError(rc);
        return false;
    }
    const AVCodec* decoder = nullptr;
    impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (impl->stream < 0 || !decoder) {
        error_ = "no video stream";
        return false;
    }
    AVStream* s = impl->format->streams[impl->stream];
    impl->codec = avcodec_alloc_context3(decoder);
    if (!impl->codec || avcodec_parameters_to_context(impl->codec, s->codecpar) < 0) {
        error_ = "cannot set up the decoder";
        return false;
    }
    impl->codec->thread_count = 1;  // the engine runs on one thread
    if ((rc = avcodec_open2(impl->codec, decoder, nullptr)) < 0) {
        error_ = AvError(rc);
        return false;
    }
    int w = impl->codec->width, h = impl->codec->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error_ = "frame size " + std::to_string(w) + " x " + std::to_string(h) + " refused";
        return false;
    }
    impl->scale = sws_getContext(w, h, impl->codec->pix_fmt, w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                 nullptr, nullptr);
    impl->frame = av_frame_alloc();
    impl->packet = av_packet_alloc();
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
    int w = d.codec->width, h = d.codec->height;
    if (d.frame->width != w || d.frame->height != h) {
        error_ = "the frame size changed inside the stream";
        av_frame_unref(d.frame);
        return false;
    }
    uint8_t* dst[4] = {d.rows.data(), nullptr, nullptr, nullptr};
    int stride[4] = {w * 4, 0, 0, 0};
    sws_scale(d.scale, d.frame->data, d.frame->linesize, 0, h, dst, stride);
    int64_t pts = d.frame->best_effort_timestamp;
    seconds = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * d.timeBase;
    av_frame_unref(d.frame);
    rgba.resize(d.rows.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(h - 1 - y) * row, d.rows.data() + y * row, row);
    return true;
}

bool VideoDecoder::Rewind() {
    if (!impl_) return false;
    Impl& d = *impl_;
    if (av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
        error_ = "cannot rewind";
        return false;
    }
    avcodec_flush_buffers(d.codec);
    d.draining = false;
    return true;
}

}  // namespace engine
