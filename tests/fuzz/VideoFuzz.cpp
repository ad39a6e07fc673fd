// Fuzz target for the video decoder, as the video player drives it: open a local file, decode
// frames, rewind for the loop and decode again. Any file may be refused or end early; every
// frame given must have the size fixed at Open.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/VideoDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
std::string TempFile() {
    std::error_code ec;
    std::string dir = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    return dir + "/video_fuzz_" + std::to_string(::getpid()) + ".mp4";
}

void Frames(engine::VideoDecoder& d, int most) {
    std::vector<uint8_t> rgba;
    double seconds = 0.0;
    for (int i = 0; i < most && d.NextFrame(rgba, seconds); ++i)
        if (rgba.size() != static_cast<size_t>(d.width()) * static_cast<size_t>(d.height()) * 4) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = TempFile();
    static const bool removedAtExit = [] {
        std::atexit([] { std::remove(path.c_str()); });
        return true;
    }();
    (void)removedAtExit;
    fuzz::QuietLog();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    engine::VideoDecoder decoder;
    if (decoder.Open(path)) {
        if (decoder.width() < 1 || decoder.height() < 1 || decoder.width() > engine::VideoDecoder::kMaxSide ||
            decoder.height() > engine::VideoDecoder::kMaxSide)
            std::abort();
        Frames(decoder, 64);
        if (decoder.error().empty() && decoder.Rewind()) Frames(decoder, 8);
    } else if (decoder.error().empty()) {
        std::abort();  // a refusal says why
    }
    return 0;
}
