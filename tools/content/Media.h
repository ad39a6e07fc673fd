#pragma once
// Placeholder pictures and sounds: letter textures drawn with a built-in
// stroke font, and synthesised tones. Same bytes on every run.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

// A size x size RGBA PNG: a gold disc with the letter in the middle.
std::vector<uint8_t> LetterPng(char letter, int size = 64);
// A size x size RGBA PNG of one colour (r, g, b, a in 0..255).
std::vector<uint8_t> SolidPng(int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// size x size particle shapes, white with the shape in the alpha: a glint (a bright core and a
// cross of rays) and a soft round puff. Both clear at the edges, so no square shows.
std::vector<uint8_t> SparklePng(int size);
std::vector<uint8_t> PuffPng(int size);
// A size x size opaque PNG of horizontal bands in two colours, so a texture scrolling along v shows.
std::vector<uint8_t> StripesPng(int size, int bands, const uint8_t (&a)[3], const uint8_t (&b)[3]);

struct Tone {
    double seconds = 0.2;
    double startHz = 660;
    double endHz = 660;     // linear sweep
    double noise = 0;       // 0 = pure tone, 1 = pure noise
    double attack = 0.005;  // seconds
    bool sustain = false;   // loops keep full level instead of fading out
    double volume = 0.5;
    double tremoloHz = 0;  // amplitude wobble, for alarms and engines
};

// 16-bit mono PCM WAV at 22050 Hz.
std::vector<uint8_t> ToneWav(const Tone& tone, uint32_t seed = 1);
// A short looping tune of square-ish notes (MIDI note numbers; 0 = rest).
std::vector<uint8_t> TuneWav(const std::vector<int>& notes, double noteSeconds, double volume);

}  // namespace content
