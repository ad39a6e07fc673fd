// The placeholder video of the house adverts and the advert host's sample folder: a short
// MPEG-4 clip in an MP4 file, encoded bit-exactly so every run writes the same bytes.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "engine/core/Text.h"
#include "tools/content/Content.h"
#include "tools/content/Media.h"

namespace content {

namespace {

// Fifty frames at 25 a second make the two seconds named in the content list. Width and height are
// even, which the halved colour planes rely on.
constexpr int kWidth = 160, kHeight = 96, kFps = 25, kFrames = 50;

// Colour bars that slide one step a frame, with a white block marking the frame number.
void Paint(AVFrame* f, int n) {
    static const uint8_t bars[6][3] = {{235, 128, 128}, {210, 16, 146},  {170, 166, 16},
                                       {145, 54, 34},   {106, 202, 222}, {81, 90, 240}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Bars are 160 / 6 = 26 pixels wide and move left by 4 pixels a frame. The modulo
            // wraps them: in frame 0, columns 156 to 159 divide to 6 and show bar 0 again.
            int bar = ((x + n * 4) / (kWidth / 6)) % 6;
            // Only the last digit of the frame number shows: frame 13 puts the block at columns 52
            // to 61. Digit 9 ends at column 145, still inside the picture.
            bool block = y >= 70 && y < 90 && x >= 10 + (n % 10) * 14 && x < 20 + (n % 10) * 14;
            // Rows are addressed through linesize because a row in memory may be padded beyond the
            // picture's width.
            f->data[0][y * f->linesize[0] + x] = block ? 235 : bars[bar][0];
            // Chroma has half the resolution both ways, so the top left pixel of each two by two
            // group supplies the sample. 128 in both planes means no colour, which keeps the block
            // white.
            if (y % 2 == 0 && x % 2 == 0) {
                f->data[1][(y / 2) * f->linesize[1] + x / 2] = block ? 128 : bars[bar][1];
                f->data[2][(y / 2) * f->linesize[2] + x / 2] = block ? 128 : bars[bar][2];
            }
        }
}

// Hands one frame to the encoder and moves the packets it has ready into the file. A null frame
// starts the final flush, so no picture may follow it.
bool Encode(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVFrame* frame,
            AVPacket* packet) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    for (;;) {
        int rc = avcodec_receive_packet(codec, packet);
        // A frame may yield no packet or several. EAGAIN asks for more input and EOF ends a flush;
        // both are success.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return false;
        // The encoder counts in 1/25 s, but writing the header may have given the stream another
        // unit, so times are converted here.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
}

// Each step runs only while ok holds, and a failure after allocation still reaches the cleanup at
// the end. A failed run can leave a partial file, which PlaceholderMp4 removes.
bool WriteMp4(const std::string& path) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVFormatContext* format = nullptr;
    if (!encoder || avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0) return false;
    format->flags |= AVFMT_FLAG_BITEXACT;
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = stream && codec && frame && packet;
    if (ok) {
        codec->width = kWidth;
        codec->height = kHeight;
        codec->time_base = {1, kFps};
        codec->framerate = {kFps, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->gop_size = 10;
        codec->bit_rate = 200000;
        // One thread keeps the output independent of the machine's core count.
        codec->thread_count = 1;
        codec->flags |= AV_CODEC_FLAG_BITEXACT;
        // MP4 keeps the codec setup in the file's header, not in the packets. The flag must be set
        // before the codec is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(codec, encoder, nullptr) >= 0 &&
             avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
        stream->time_base = codec->time_base;
    }
    if (ok) {
        frame->format = codec->pix_fmt;
        frame->width = kWidth;
        frame->height = kHeight;
        ok = av_frame_get_buffer(frame, 0) >= 0 && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    }
    if (ok) ok = avformat_write_header(format, nullptr) >= 0;
    for (int n = 0; ok && n < kFrames; ++n) {
        // The encoder may still hold a reference to the last picture; this gives the frame its own
        // buffer before it is painted over.
        ok = av_frame_make_writable(frame) >= 0;
        Paint(frame, n);
        frame->pts = n;
        ok = ok && Encode(codec, format, stream, frame, packet);
    }
    // The flush must come before the trailer, which writes the index of all packets.
    if (ok) ok = Encode(codec, format, stream, nullptr, packet) && av_write_trailer(format) >= 0;
    // Freeing the format context does not close the file, so it is closed first, which also
    // flushes it before PlaceholderMp4 reads it.
    if (format && format->pb) avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    return ok;
}

}  // namespace

// Goes through a temporary file named after the process, so that parallel runs do not share one.
// Returns an empty vector on failure.
std::vector<uint8_t> PlaceholderMp4() {
    std::filesystem::path tmp =
        std::filesystem::temp_directory_path() / ("content_gen_video_" + std::to_string(::getpid()) + ".mp4");
    std::vector<uint8_t> bytes;
    if (WriteMp4(tmp.string())) {
        if (auto read = engine::ReadFile(tmp)) bytes.assign(read->begin(), read->end());
    }
    std::error_code ec;
    // The error code overload keeps a missing file from throwing when the encode failed early.
    std::filesystem::remove(tmp, ec);
    if (bytes.empty()) std::fprintf(stderr, "content_gen: cannot encode the placeholder video\n");
    return bytes;
}

// The advert host's sample folder (tools/adhost serves it): a house-advert list, a
// more-games list, their pictures and a video. "{{HOST}}" becomes the host's own address.
void WriteAdvertSample(Output& out) {
    const std::string dir = "AdvertSample/";
    out.Write(dir + "adverts.xml",
              "<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n<ads>\n"
              "  <ad slotid=\"ENDOFLEVEL\" updatetime=\"1\" adurl=\"com.example.puzzle\" "
              "imgurl=\"{{HOST}}/media/small1.png\" hd=\"false\" x=\"0\" y=\"0\" active=\"1\"/>\n"
              "  <ad slotid=\"VIDEOHOUSEAD\" updatetime=\"1\" adurl=\"com.example.racer\" "
              "imgurl=\"{{HOST}}/media/promo.mp4\" hd=\"false\" x=\"0\" y=\"0\" active=\"1\"/>\n"
              "  <ad slotid=\"INTERSTITIAL\" updatetime=\"1\" adurl=\"com.example.farm\" "
              "imgurl=\"{{HOST}}/media/small2.png\" hd=\"false\" x=\"0\" y=\"0\" active=\"1\"/>\n"
              "</ads>\n",
              "advert host sample: the house-advert list");
    // Slots game1 to game4 name pictures that the loop further down writes under the same numbers;
    // change both together.
    std::string games = "{\"slots\":[";
    for (int i = 1; i <= 4; ++i) {
        if (i > 1) games += ",";
        games +=
            "{\"hd\":false,\"active\":true,\"defaultad\":false,\"updatetime\":1,\"x\":0,\"y\":0,"
            "\"slotid\":\"game" +
            std::to_string(i) + "\",\"adurl\":\"com.example.game" + std::to_string(i) +
            "\",\"imgurl\":\"{{HOST}}/media/game" + std::to_string(i) + ".png\"}";
    }
    games += "]}\n";
    out.Write(dir + "moreGames.json", games, "advert host sample: the more-games list");
    out.Write(dir + "media/small1.png", SolidPng(128, 230, 120, 40, 255),
              "advert host sample: a small advert picture");
    out.Write(dir + "media/small2.png", SolidPng(128, 60, 160, 220, 255),
              "advert host sample: a small advert picture");
    static const uint8_t tints[4][3] = {{200, 60, 60}, {60, 180, 90}, {70, 90, 210}, {210, 190, 60}};
    for (int i = 0; i < 4; ++i)
        out.Write(dir + "media/game" + std::to_string(i + 1) + ".png",
                  SolidPng(128, tints[i][0], tints[i][1], tints[i][2], 255),
                  "advert host sample: a more-games picture");
    out.Write(dir + "media/promo.mp4", PlaceholderMp4(),
              "advert host sample: the house-advert video (2 s, 160 x 96)");
    out.Write("Video/HouseAdPlaceholder.mp4", PlaceholderMp4(),
              "a house-advert video for the player's tests (2 s, 160 x 96)");
}

}  // namespace content
