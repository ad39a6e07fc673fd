#pragma once
// Decodes the video stream of a local file (MP4 and whatever else FFmpeg reads) into RGBA
// frames, one after another, rewinding on request. Frames wider or taller than 2048 pixels
// are refused, so a hostile file cannot ask for a huge texture. The decoding libraries are loaded
// by the first Open of the process; when they cannot be, every Open fails (logged once).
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
