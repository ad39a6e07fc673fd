#pragma once
// Decodes the video stream of a local MP4 file into RGBA frames, one after another, rewinding on
// request. Only the MP4 demuxer, the codecs adverts are made with and plain file access are let
// in; a stream wider or taller than 2048 pixels, or in a pixel format the scaler cannot take, is
// refused at Open. Size and pixel format stay what Open found: a frame that differs ends the
// clip with an error, so a hostile file cannot make the copy run past its buffer. The decoding libraries are
// loaded by the first Open of the process; when they cannot be, every Open fails (logged once).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class VideoDecoder {
public:
    static constexpr int kMaxSide = 2048;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False with error() set when the file cannot be opened or has no decodable video.
    bool Open(const std::string& path);
    bool isOpen() const;
    const std::string& error() const { return error_; }
    // The frame size fixed at Open.
    int width() const;
    int height() const;

    // Decodes the next frame into rgba (bottom row first, as textures hold them) and its
    // presentation time in seconds from the start. False at the end of the stream or on a fault.
    bool NextFrame(std::vector<uint8_t>& rgba, double& seconds);
    // Back to the first frame (for looping).
    bool Rewind();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace engine
