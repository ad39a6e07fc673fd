/*
 * Draws small pictures and synthesises short sounds in memory, returning each as the bytes of a
 * PNG or WAV file. The picture functions fill an RGBA buffer from the top row down and end in
 * EncodePng; the particle shapes share ShapePng, which turns a formula into alpha. The sound
 * functions compute one double per sample, pass it through ToSample and hand the list to
 * WavFromSamples. Noise depends only on the seed argument, so the same arguments give the same
 * samples.
 */
#include "tools/content/Media.h"

#include <stb_easy_font.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "tools/content/Gltf.h"

namespace content {

namespace {
constexpr int kRate = 22050;

// The context pointer is the output vector handed to stbi_write_png_to_func. Appending keeps the
// result right however many pieces the encoder delivers.
void ToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* p = static_cast<uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(ToVector, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// Mirrors the 16-byte vertex that stb_easy_font_print writes into a raw buffer: three floats, then
// four colour bytes. A different order or size here would misread the glyphs.
struct EasyVertex {
    float x, y, z;
    unsigned char color[4];
};

// Shifting puts the low byte first whatever the host's byte order, as WAV requires: 22050 (0x5622)
// becomes 22 56 00 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> WavFromSamples(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> b;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 bytes of the 44-byte header. One second of sound has
    // 44100 data bytes, so 44136 is written.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, kRate);
    Put32(b, kRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
    return b;
}

// Clamping first keeps loud mixes from overflowing 16 bits; the result stays within -32767..32767.
int16_t ToSample(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<int16_t>(std::lround(v * 32767.0));
}
}  // namespace

std::vector<uint8_t> LetterPng(char letter, int size) {
    std::vector<uint8_t> img(static_cast<size_t>(size * size * 4), 0);
    auto px = [&](int x, int y) { return img.data() + (static_cast<size_t>(y) * size + x) * 4; };
    // Gold disc with a darker rim.
    double c = (size - 1) / 2.0, r = size / 2.0 - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double d2 = (x - c) * (x - c) + (y - c) * (y - c);
            if (d2 > r * r) continue;
            // At size 64 the centre is 31.5 and the radius 31, so pixels more than 28 from the
            // centre form the rim.
            bool rim = d2 > (r - 3) * (r - 3);
            uint8_t* p = px(x, y);
            p[0] = rim ? 200 : 255;
            p[1] = rim ? 140 : 206;
            p[2] = rim ? 20 : 48;
            p[3] = 255;
        }
    // The glyph's quads from the stroke font, scaled by a whole factor so edges stay crisp.
    char text[2] = {letter, 0};
    std::vector<EasyVertex> verts(256);
    int quads = stb_easy_font_print(0, 0, text, nullptr, verts.data(),
                                    static_cast<int>(verts.size() * sizeof(EasyVertex)));
    // A character without strokes, such as a space, yields the bare disc; the bounds below need at
    // least one quad.
    if (quads <= 0) return EncodePng(img, size, size);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int i = 0; i < quads * 4; ++i) {
        minX = std::min(minX, verts[static_cast<size_t>(i)].x);
        maxX = std::max(maxX, verts[static_cast<size_t>(i)].x);
        minY = std::min(minY, verts[static_cast<size_t>(i)].y);
        maxY = std::max(maxY, verts[static_cast<size_t>(i)].y);
    }
    // The glyph may fill 60% of the picture in its tighter direction. At size 64 a glyph 5 wide
    // and 7 high allows 7.68 and 5.48, so the scale is 5.
    int scale =
        std::max(1, static_cast<int>(std::min((size * 0.6) / (maxX - minX), (size * 0.6) / (maxY - minY))));
    // Subtracting the scaled minimum cancels the glyph's own offset, so its bounding box is
    // centred rather than its origin.
    int offX = static_cast<int>((size - (maxX - minX) * scale) / 2 - minX * scale);
    int offY = static_cast<int>((size - (maxY - minY) * scale) / 2 - minY * scale);
    for (int q = 0; q < quads; ++q) {
        const EasyVertex* v = &verts[static_cast<size_t>(q) * 4];
        float x0 = std::min({v[0].x, v[1].x, v[2].x, v[3].x}),
              x1 = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
        float y0 = std::min({v[0].y, v[1].y, v[2].y, v[3].y}),
              y1 = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
        for (int y = static_cast<int>(y0 * scale) + offY; y < static_cast<int>(y1 * scale) + offY; ++y)
            for (int x = static_cast<int>(x0 * scale) + offX; x < static_cast<int>(x1 * scale) + offX; ++x) {
                if (x < 0 || y < 0 || x >= size || y >= size) continue;
                uint8_t* p = px(x, y);
                p[0] = 60;
                p[1] = 30;
                p[2] = 90;
                p[3] = 255;
            }
    }
    return EncodePng(img, size, size);
}

std::vector<uint8_t> SolidPng(int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> img;
    for (int i = 0; i < size * size; ++i) img.insert(img.end(), {r, g, b, a});
    return EncodePng(img, size, size);
}

namespace {
// White texels whose alpha is the shape; the particle's own colour tints them. Square roots and
// products only, so the bytes do not depend on the maths library.
std::vector<uint8_t> ShapePng(int size, double (*alpha)(double u, double v)) {
    std::vector<uint8_t> img;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at texel centres, so the shape is symmetric: at size 4, u takes -0.75,
            // -0.25, 0.25 and 0.75.
            double u = (x + 0.5) / size * 2 - 1, v = (y + 0.5) / size * 2 - 1;
            double a = std::clamp(alpha(u, v), 0.0, 1.0);
            img.insert(img.end(), {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
        }
    return EncodePng(img, size, size);
}
}  // namespace

std::vector<uint8_t> SparklePng(int size) {
    return ShapePng(size, [](double u, double v) {
        double r = std::sqrt(u * u + v * v);
        // The core is fully opaque out to a third of its 0.5 radius, because the factor 1.5 is
        // clamped in ShapePng, then falls to zero.
        double core = 1.5 * (1 - r / 0.5);
        // Two thin rays across the centre, fading towards the edge.
        double rayH = (1 - std::abs(v) / 0.12) * (1 - std::abs(u));
        double rayV = (1 - std::abs(u) / 0.12) * (1 - std::abs(v));
        return std::max({core, rayH, rayV, 0.0});
    });
}

std::vector<uint8_t> PuffPng(int size) {
    return ShapePng(size, [](double u, double v) {
        double fade = 1 - std::sqrt(u * u + v * v);
        // With r the distance from the centre, this equals 1 - r * r: at r = 0.5, 0.5 * 1.5 =
        // 0.75.
        return fade <= 0 ? 0.0 : fade * (2 - fade);
    });
}

std::vector<uint8_t> StripesPng(int size, int bands, const uint8_t (&a)[3], const uint8_t (&b)[3]) {
    std::vector<uint8_t> img;
    for (int y = 0; y < size; ++y) {
        const uint8_t* c = (y * bands / size) % 2 ? b : a;
        for (int x = 0; x < size; ++x) img.insert(img.end(), {c[0], c[1], c[2], uint8_t{255}});
    }
    return EncodePng(img, size, size);
}

std::vector<uint8_t> ToneWav(const Tone& t, uint32_t seed) {
    int n = static_cast<int>(t.seconds * kRate);
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(n));
    double phase = 0;
    uint32_t rng = seed * 2654435761u + 1;
    for (int i = 0; i < n; ++i) {
        double u = static_cast<double>(i) / n;
        double hz = t.startHz + (t.endHz - t.startHz) * u;
        // Adding up the phase keeps the wave continuous while the pitch sweeps.
        phase += 2 * kPi * hz / kRate;
        if (phase > 2 * kPi) phase -= 2 * kPi;
        rng = rng * 1664525u + 1013904223u;
        // The upper 24 bits of the generator map to -1 up to just below 1.
        double noise = static_cast<double>(rng >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        double v = (1 - t.noise) * Sin(phase) + t.noise * noise;
        double time = static_cast<double>(i) / kRate;
        double env = t.sustain ? 1.0 : (1 - u) * (1 - u);
        if (time < t.attack) env *= time / t.attack;
        // Mirrors the attack at the end, so a loop meets its own start near silence and does not
        // click.
        if (t.sustain && t.seconds - time < t.attack) env *= (t.seconds - time) / t.attack;
        if (t.tremoloHz > 0) env *= 0.75 + 0.25 * Sin(2 * kPi * t.tremoloHz * time);
        samples.push_back(ToSample(v * env * t.volume));
    }
    return WavFromSamples(samples);
}

std::vector<uint8_t> TuneWav(const std::vector<int>& notes, double noteSeconds, double volume) {
    int per = static_cast<int>(noteSeconds * kRate);
    std::vector<int16_t> samples;
    double phase = 0, bass = 0;
    for (size_t k = 0; k < notes.size(); ++k) {
        int note = notes[k];
        // Equal temperament without pow(): 2^(1/12) applied step by step from A4.
        double hz = 440;
        // Note 60 takes nine divisions from 440, giving about 261.6 Hz.
        for (int s = 69; s < note; ++s) hz *= 1.0594630943592953;
        for (int s = 69; s > note; --s) hz /= 1.0594630943592953;
        for (int i = 0; i < per; ++i) {
            double u = static_cast<double>(i) / per;
            double v = 0;
            if (note > 0) {
                phase += 2 * kPi * hz / kRate;
                if (phase > 2 * kPi) phase -= 2 * kPi;
                double s = Sin(phase);
                v = (s + 0.3 * Sin(3 * phase)) * (1 - u) * 0.7;
            }
            // The 110 Hz bass runs on through rests, and is weaker on every second note to give a
            // beat.
            bass += 2 * kPi * 110.0 / kRate;
            if (bass > 2 * kPi) bass -= 2 * kPi;
            v += 0.25 * Sin(bass) * ((k % 2) ? 0.6 : 1.0);
            samples.push_back(ToSample(v * volume));
        }
    }
    return WavFromSamples(samples);
}

}  // namespace content
