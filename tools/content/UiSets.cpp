// The menus' sprite sets: "UI/<set>.png" atlases with "UI/<set>.json" descriptions (pixels per
// unit, then every sprite in id order with its texel rectangle and, for panels, nine-slice
// borders). Placeholder art drawn in code: flat shapes with a dark outline and a stroke-font
// caption, so buttons, icons and digits can be told apart on screen.
#include <stb_easy_font.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/content/CatLooks.h"
#include "tools/content/Content.h"

namespace content {
namespace {

// Alpha defaults to opaque, so a colour written with three numbers needs no fourth.
struct Rgba {
    uint8_t r, g, b, a = 255;
};

const Rgba kOutline{40, 30, 50};
const Rgba kWhite{255, 255, 255};
const Rgba kOrange{245, 140, 30};
const Rgba kGreen{70, 190, 80};
const Rgba kBlue{60, 130, 230};
const Rgba kRed{220, 60, 60};
const Rgba kGold{250, 200, 50};
const Rgba kPurple{150, 80, 200};
const Rgba kGrey{150, 150, 160};

// Truncates each channel and leaves alpha alone, so a translucent colour stays as translucent. The
// factor has to lie between 0 and 1 to keep the results within a byte.
Rgba Darker(Rgba c, double f = 0.7) {
    return {static_cast<uint8_t>(c.r * f), static_cast<uint8_t>(c.g * f), static_cast<uint8_t>(c.b * f), c.a};
}

// A sprite's own canvas, origin top-left.
class Canvas {
public:
    // Zeroed pixels are fully transparent, so whatever a sprite does not draw stays see-through in
    // the atlas.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h * 4), 0) {}
    int w() const { return w_; }
    int h() const { return h_; }
    const std::vector<uint8_t>& pixels() const { return px_; }

    // Pixels outside the canvas are dropped, which lets shapes and text shadows run over the edge.
    // A write replaces the pixel, alpha included, and never blends: a translucent body over an
    // opaque outline leaves a translucent pixel with nothing of the outline in it.
    void Set(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    // Tests each pixel at its centre, hence the added 0.5, and paints it fully or not at all, so
    // edges have no smoothing. The predicate runs only during this call, so it may refer to the
    // caller's locals.
    void Fill(const std::function<bool(double, double)>& inside, Rgba c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (inside(x + 0.5, y + 0.5)) Set(x, y, c);
    }
    void RoundRect(double x0, double y0, double x1, double y1, double r, Rgba c) {
        Fill(
            [=](double x, double y) {
                if (x < x0 || x > x1 || y < y0 || y > y1) return false;
                // Finds the nearest point of the rectangle shrunk by r. Away from the corners the
                // distance is at most r, so the pixel passes; in the corners this cuts a quarter
                // circle. In a 96 by 96 panel with r = 24, the pixel at (0.5, 0.5) maps to (24,
                // 24), a squared distance of 1104.5 against 576, and stays empty.
                double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
                return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
            },
            c);
    }
    // A filled shape with a dark rim: the outline first, then the body inset by t.
    void Button(Rgba body, double r, double t = 4) {
        RoundRect(0, 0, w_, h_, r, kOutline);
        RoundRect(t, t, w_ - t, h_ - t, std::max(1.0, r - t), body);
        // The sums are made in int and capped before the cast, because a byte would wrap: the red
        // of kOrange becomes 245 + 35 = 280, stored as 255.
        RoundRect(t + 3, t + 3, w_ - t - 3, h_ * 0.45, std::max(1.0, r - t - 3),
                  {static_cast<uint8_t>(std::min(255, body.r + 35)),
                   static_cast<uint8_t>(std::min(255, body.g + 35)),
                   static_cast<uint8_t>(std::min(255, body.b + 35)), body.a});
    }
    void Disc(double cx, double cy, double r, Rgba c) {
        Fill([=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
    }
    // Compares squared distances, so no root is needed, and both radii count as part of the ring.
    // The hole is left as it was and not cleared.
    void Ring(double cx, double cy, double r0, double r1, Rgba c) {
        Fill(
            [=](double x, double y) {
                double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                return d <= r1 * r1 && d >= r0 * r0;
            },
            c);
    }
    void Polygon(const std::vector<std::pair<double, double>>& pts, Rgba c) {
        Fill(
            [&](double x, double y) {
                bool in = false;
                // Even-odd test: each edge crossed to the right of the pixel flips the result. j
                // trails i and starts at the last point, so the closing edge is included and
                // callers need not repeat the first point.
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    auto [xi, yi] = pts[i];
                    auto [xj, yj] = pts[j];
                    // The first condition holds only when the edge's ends lie on different sides
                    // of y, so yj - yi cannot be zero in the division. It also counts a vertex
                    // shared by two edges once, and skips horizontal edges.
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
                }
                return in;
            },
            c);
    }
    void Line(double x0, double y0, double x1, double y1, double width, Rgba c) {
        Fill(
            [=](double x, double y) {
                double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
                // t is the position of the nearest point along the segment. Clamping it to 0 to 1
                // gives round ends, and a segment of zero length becomes a dot of the same width.
                double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
                double px = x0 + t * dx - x, py = y0 + t * dy - y;
                return px * px + py * py <= width * width / 4;
            },
            c);
    }
    // Text in the stroke font, scaled by a whole factor to fit maxFraction of the canvas, centred
    // on (cx, cy); a dark shadow keeps light text readable on any body.
    void Text(const std::string& text, double cx, double cy, double maxFraction, Rgba c, bool shadow = true) {
        // The font function takes a writable, zero-terminated char pointer, so the text is copied
        // first.
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back(0);
        // A quad takes four 16-byte vertices, so this buffer has room for 1024 quads, far more
        // than a caption needs.
        std::vector<unsigned char> verts(64 * 1024);
        int quads =
            stb_easy_font_print(0, 0, buf.data(), nullptr, verts.data(), static_cast<int>(verts.size()));
        // Captionless buttons rely on this return. With no quads the bounds below would keep their
        // starting values and the scale would be meaningless.
        if (quads <= 0) return;
        // Mirrors the vertex layout the font library writes: three floats and four colour bytes,
        // 16 bytes in all. A changed field would shift every vertex read after the first.
        struct V {
            float x, y, z;
            unsigned char col[4];
        };
        const V* v = reinterpret_cast<const V*>(verts.data());
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (int i = 0; i < quads * 4; ++i) {
            minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
            minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
        }
        // The tighter of the two directions decides, rounded down. A caption measuring 20 by 7 on
        // a 256 by 96 canvas at 0.55 allows 7.04 and 7.54, so the scale is 7. The minimum is 1, so
        // text too long even at that size exceeds the fraction and is clipped by Set.
        int scale = std::max(1, static_cast<int>(std::min(w_ * maxFraction / (maxX - minX),
                                                          h_ * maxFraction / (maxY - minY))));
        // Taking off minX * scale removes the font's own margin, so the visible strokes are
        // centred and not the text's origin.
        int offX = static_cast<int>(std::lround(cx - (maxX - minX) * scale / 2 - minX * scale));
        int offY = static_cast<int>(std::lround(cy - (maxY - minY) * scale / 2 - minY * scale));
        // The shadow of the whole text is drawn before any letter. In one pass, the shadow of a
        // later stroke could overwrite an earlier one. The shift is half the scale, but at least
        // one pixel.
        for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
            int d = pass == 0 ? std::max(1, scale / 2) : 0;
            for (int q = 0; q < quads; ++q) {
                const V* k = &v[q * 4];
                // The font is made of upright rectangles, so the smallest and largest corners
                // describe a quad fully, whatever the order of its vertices.
                float x0 = std::min({k[0].x, k[1].x, k[2].x, k[3].x}),
                      x1 = std::max({k[0].x, k[1].x, k[2].x, k[3].x});
                float y0 = std::min({k[0].y, k[1].y, k[2].y, k[3].y}),
                      y1 = std::max({k[0].y, k[1].y, k[2].y, k[3].y});
                for (int y = static_cast<int>(y0 * scale) + offY; y < static_cast<int>(y1 * scale) + offY;
                     ++y)
                    for (int x = static_cast<int>(x0 * scale) + offX; x < static_cast<int>(x1 * scale) + offX;
                         ++x)
                        Set(x + d, y + d, pass == 0 ? kOutline : c);
            }
        }
    }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

// A recipe and not an image: draw runs later, inside WriteSet, on a fresh canvas of w by h.
// Anything the function captures therefore has to be held by value or outlive the list.
struct Sprite {
    std::string name;
    int w, h;
    std::function<void(Canvas&)> draw;
    int border = 0;  // nine-slice border on every side, in texels
    // Position in the atlas, filled in by the packing loop of WriteSet; makers of sprites leave it
    // alone.
    int x = 0, y = 0;
};

// Callback for the PNG writer, which passes ctx through untouched. It appends, so the result is
// right however many pieces the data arrives in.
void ToBytes(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// Packs the sprites on shelves (in id order), draws them into one atlas and writes both files.
void WriteSet(Output& out, const std::string& name, std::vector<Sprite> sprites, const std::string& what) {
    // The list is taken by value because the packing loop writes positions into it. The gap of two
    // transparent texels keeps filtered sampling from picking up a neighbour's edge.
    const int kWidth = 1024, kGap = 2;
    int x = kGap, y = kGap, shelf = 0;
    for (Sprite& s : sprites) {
        // A sprite that would pass the right edge starts a new shelf below the tallest sprite of
        // the current one. Portraits are 128 wide and step by 130, so seven fit: the eighth would
        // need 912 + 128 + 2 = 1042. A sprite may be at most 1020 wide, or it would overrun even
        // an empty shelf.
        if (x + s.w + kGap > kWidth) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        s.x = x, s.y = y;
        x += s.w + kGap;
        shelf = std::max(shelf, s.h);
    }
    int height = y + shelf + kGap;
    // Rounds up to a multiple of four, not to a power of two. The twelve portraits fill two
    // shelves, 262 high, which becomes 264.
    int pow2 = (height + 3) / 4 * 4;
    std::vector<uint8_t> atlas(static_cast<size_t>(kWidth * pow2 * 4), 0);
    nlohmann::ordered_json doc;
    doc["pixelsPerUnit"] = 100;
    doc["sprites"] = nlohmann::ordered_json::array();
    // The id is the position in the list, which the packing kept. Sorting the sprites for a
    // tighter fit would renumber them.
    for (size_t id = 0; id < sprites.size(); ++id) {
        const Sprite& s = sprites[id];
        // Each sprite is drawn on its own canvas and then copied row by row, so a shape that runs
        // over its edge cannot reach a neighbour in the atlas.
        Canvas c(s.w, s.h);
        s.draw(c);
        for (int row = 0; row < s.h; ++row)
            std::copy_n(c.pixels().begin() + static_cast<std::ptrdiff_t>(row * s.w * 4), s.w * 4,
                        atlas.begin() + static_cast<std::ptrdiff_t>(((s.y + row) * kWidth + s.x) * 4));
        // The ordered type keeps keys as inserted, so each line reads id, name, rect and then
        // border, and the output does not reshuffle between runs.
        nlohmann::ordered_json e;
        e["id"] = id;
        e["name"] = s.name;
        e["rect"] = {s.x, s.y, s.w, s.h};
        // Only nine-slice sprites get this key. All four sides are equal, so the order of the
        // sides does not matter.
        if (s.border > 0) e["border"] = {s.border, s.border, s.border, s.border};
        doc["sprites"].push_back(e);
    }
    std::vector<uint8_t> png;
    stbi_write_png_to_func(ToBytes, &png, kWidth, pow2, 4, atlas.data(), kWidth * 4);
    out.Write("UI/" + name + ".png", png, what + " (atlas)");
    // One sprite a line, so a change to the art reads well in a diff.
    std::string json = "{\n  \"pixelsPerUnit\": 100,\n  \"sprites\": [\n";
    // Without an indent argument dump returns a single line. The last entry gets no comma, as JSON
    // does not allow a trailing one.
    for (size_t i = 0; i < doc["sprites"].size(); ++i)
        json += "    " + doc["sprites"][i].dump() + (i + 1 < doc["sprites"].size() ? ",\n" : "\n");
    json += "  ]\n}\n";
    out.Write("UI/" + name + ".json", json, what + " (sprite names, ids and rectangles)");
}

// A button in a body colour with a caption; its pressed twin is darker and sits lower.
void AddButton(std::vector<Sprite>& v, const std::string& name, const std::string& pressedName, Rgba body,
               const std::string& caption, int w, int h) {
    // The captures are copies because the parameters are gone by the time WriteSet draws. The
    // pressed sprite is pushed straight after this one, so its id is always the normal id plus
    // one.
    v.push_back({name, w, h, [=](Canvas& c) {
                     c.Button(body, h * 0.3);
                     c.Text(caption, w / 2.0, h / 2.0, 0.55, kWhite);
                 }});
    // Same size as its twin, so swapping them does not disturb the layout; only the caption moves
    // down, by 3 texels.
    v.push_back({pressedName, w, h, [=](Canvas& c) {
                     c.Button(Darker(body), h * 0.3);
                     c.Text(caption, w / 2.0, h / 2.0 + 3, 0.55, {220, 220, 220});
                 }});
}

// A round icon: a coloured disc with a glyph or short caption.
Sprite Icon(const std::string& name, Rgba body, const std::string& caption, int size = 80) {
    // The radii differ by four, which leaves a dark rim of that width: 39 and 35 for the usual
    // size of 80.
    return {name, size, size, [=](Canvas& c) {
                c.Disc(size / 2.0, size / 2.0, size / 2.0 - 1, kOutline);
                c.Disc(size / 2.0, size / 2.0, size / 2.0 - 5, body);
                c.Text(caption, size / 2.0, size / 2.0, 0.55, kWhite);
            }};
}

// Ten points at 36-degree steps alternate between the outer radius r1 and the inner radius r0.
// Starting at minus a quarter turn puts the first tip at the top, because y grows downwards.
std::vector<std::pair<double, double>> StarPoints(double cx, double cy, double r0, double r1) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < 10; ++i) {
        double a = -3.14159265358979 / 2 + i * 3.14159265358979 / 5;
        double r = i % 2 ? r0 : r1;
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return p;
}

// The order of the pushes fixes the ids, so inserting a sprite moves every later one. Nine shapes
// come first, which gives the digit d the id 9 + d; new sprites are least disruptive at the end.
std::vector<Sprite> MenuSprites() {
    std::vector<Sprite> v;
    // Plain shapes first: backdrops, panels and bars (nine-sliced), rings.
    v.push_back({"white", 16, 16, [](Canvas& c) { c.Fill([](double, double) { return true; }, kWhite); }});
    // The 32-texel border is wider than the 24-texel corner radius, so the curves stay in the
    // unstretched corners and only the plain 32-texel middle is stretched.
    v.push_back({"panel", 96, 96,
                 [](Canvas& c) {
                     c.RoundRect(0, 0, 96, 96, 24, kOutline);
                     c.RoundRect(5, 5, 91, 91, 20, {250, 244, 230});
                 },
                 32});
    v.push_back({"panel_dark", 96, 96,
                 [](Canvas& c) {
                     c.RoundRect(0, 0, 96, 96, 24, kOutline);
                     c.RoundRect(5, 5, 91, 91, 20, {60, 70, 110, 230});
                 },
                 32});
    v.push_back({"panel_light", 96, 96,
                 [](Canvas& c) {
                     c.RoundRect(0, 0, 96, 96, 24, {200, 190, 170});
                     c.RoundRect(4, 4, 92, 92, 20, {255, 255, 255, 235});
                 },
                 32});
    // A radius of 14 fits inside the border of 15, which leaves only a 2-texel band to stretch
    // vertically.
    v.push_back({"bar_back", 64, 32,
                 [](Canvas& c) {
                     c.RoundRect(0, 0, 64, 32, 14, kOutline);
                     c.RoundRect(4, 4, 60, 28, 10, {90, 90, 100});
                 },
                 15});
    v.push_back({"bar_fill", 64, 32,
                 [](Canvas& c) {
                     c.RoundRect(0, 0, 64, 32, 14, Darker(kGold));
                     c.RoundRect(3, 3, 61, 29, 11, kGold);
                 },
                 15});
    v.push_back({"ring", 128, 128, [](Canvas& c) { c.Ring(64, 64, 44, 62, kGreen); }});
    v.push_back({"hand", 16, 64, [](Canvas& c) { c.RoundRect(2, 0, 14, 64, 6, kRed); }});
    v.push_back({"particle", 32, 32, [](Canvas& c) { c.Polygon(StarPoints(16, 16, 6, 15), kWhite); }});

    // Digits, countdown numbers among them ("3", "2", "1").
    for (char d = '0'; d <= '9'; ++d)
        v.push_back(
            {std::string(1, d), 96, 128, [d](Canvas& c) { c.Text(std::string(1, d), 48, 64, 0.85, kGold); }});
    // Super-boost levels.
    for (int l = 1; l <= 3; ++l)
        v.push_back({"boost" + std::to_string(l), 256, 48, [l](Canvas& c) {
                         c.RoundRect(0, 0, 256, 48, 20, kOutline);
                         // Three segments of 76 texels start 82 apart, at x = 8, 90 and 172. The
                         // first l are orange and the rest grey, so level 2 shows two lit and one
                         // unlit.
                         for (int s = 0; s < 3; ++s)
                             c.RoundRect(8 + s * 82, 8, 84 + s * 82, 40, 10, s < l ? kOrange : kGrey);
                         c.Text("BOOST " + std::to_string(l), 128, 24, 0.6, kWhite);
                     }});

    // Currency and tokens.
    v.push_back({"fennic_coin", 80, 80, [](Canvas& c) {
                     c.Disc(40, 40, 39, Darker(kGold));
                     c.Disc(40, 40, 32, kGold);
                     c.Text("C", 40, 40, 0.5, kWhite);
                 }});
    v.push_back({"fennic_gem", 80, 80, [](Canvas& c) {
                     c.Polygon({{40, 2}, {78, 30}, {40, 78}, {2, 30}}, Darker(kPurple));
                     c.Polygon({{40, 10}, {68, 31}, {40, 66}, {12, 31}}, kPurple);
                     c.Text("G", 40, 36, 0.35, kWhite);
                 }});
    v.push_back(Icon("token_one", {230, 120, 60}, "1"));
    v.push_back(Icon("token_two", {70, 160, 220}, "2"));
    v.push_back(Icon("token_three", {200, 70, 160}, "3"));

    // Power-ups and shop items.
    v.push_back(Icon("shield", {120, 200, 240}, "S"));
    v.push_back(Icon("store_boosterArrow", kOrange, ">>"));
    v.push_back(Icon("store_powerCoinMult", kGold, "C+"));
    v.push_back(Icon("store_powerMagnet", kRed, "M"));
    v.push_back(Icon("spring", kGreen, "JJ"));
    v.push_back(Icon("x2", kBlue, "x2"));

    // Buttons with their pressed looks (each button's pressed sprite follows it).
    AddButton(v, "small_orange_btn", "small_orange_btn_pressed", kOrange, "", 160, 64);
    // An empty caption leaves the body bare, since Text returns at once; the size then only has to
    // suit whatever is laid on top.
    AddButton(v, "btn_green", "btn_green_pressed", kGreen, "", 256, 96);
    AddButton(v, "btn_blue", "btn_blue_pressed", kBlue, "", 256, 96);
    AddButton(v, "btn_red", "btn_red_pressed", kRed, "", 256, 96);
    AddButton(v, "btn_pause", "btn_pause_pressed", kBlue, "II", 96, 96);
    AddButton(v, "btn_plus", "btn_plus_pressed", kGreen, "+", 56, 56);
    AddButton(v, "btn_play", "btn_play_pressed", kGreen, "PLAY", 256, 96);
    AddButton(v, "btn_resume", "btn_resume_pressed", kGreen, ">", 128, 128);
    AddButton(v, "btn_home", "btn_home_pressed", kOrange, "HOME", 128, 128);
    AddButton(v, "btn_settings", "btn_settings_pressed", kGrey, "SET", 128, 128);
    AddButton(v, "btn_close", "btn_close_pressed", kRed, "X", 80, 80);
    AddButton(v, "btn_back", "btn_back_pressed", kOrange, "<", 96, 96);
    AddButton(v, "btn_video", "btn_video_pressed", kPurple, "VIDEO", 224, 96);
    AddButton(v, "btn_purple", "btn_purple_pressed", kPurple, "", 224,
              96);  // a video offer with its own caption
    AddButton(v, "btn_gem", "btn_gem_pressed", kBlue, "", 224, 96);
    AddButton(v, "btn_continue", "btn_continue_pressed", kGreen, "CONTINUE", 288, 96);
    AddButton(v, "btn_rocket", "btn_rocket_pressed", kRed, "ROCKET", 160, 80);

    // Ticks, stars and stamps, each with its empty twin.
    v.push_back({"tick", 64, 64, [](Canvas& c) {
                     c.Disc(32, 32, 31, kOutline);
                     c.Disc(32, 32, 27, kGreen);
                     // The two strokes share the point (28, 46), and their round ends close the
                     // joint.
                     c.Line(16, 34, 28, 46, 8, kWhite);
                     c.Line(28, 46, 48, 20, 8, kWhite);
                 }});
    v.push_back({"tick_empty", 64, 64, [](Canvas& c) {
                     c.Disc(32, 32, 31, kOutline);
                     c.Disc(32, 32, 27, {200, 200, 200});
                 }});
    v.push_back({"star", 64, 64, [](Canvas& c) {
                     // The centre is at y = 34 because a star reaches further up than down: with
                     // radius 31 it runs from y = 3 to about 59, roughly centred in the 64-texel
                     // canvas.
                     c.Polygon(StarPoints(32, 34, 14, 31), kOutline);
                     c.Polygon(StarPoints(32, 34, 10, 25), kGold);
                 }});
    v.push_back({"star_empty", 64, 64, [](Canvas& c) {
                     c.Polygon(StarPoints(32, 34, 14, 31), kOutline);
                     c.Polygon(StarPoints(32, 34, 10, 25), kGrey);
                 }});
    v.push_back({"stamp", 96, 96, [](Canvas& c) {
                     // The ring starts at 38 and the disc ends at 36, leaving a transparent gap of
                     // two texels between them.
                     c.Ring(48, 48, 38, 46, kRed);
                     c.Disc(48, 48, 36, {255, 220, 220});
                     c.Text("OK", 48, 48, 0.45, kRed, false);
                 }});
    v.push_back({"stamp_empty", 96, 96, [](Canvas& c) { c.Ring(48, 48, 38, 46, kGrey); }});

    // The HUD's bits: power-bar segment, arrow, tap hint, gift boxes.
    v.push_back({"bar_segment", 24, 40, [](Canvas& c) {
                     c.RoundRect(0, 0, 24, 40, 6, kOutline);
                     c.RoundRect(3, 3, 21, 37, 4, kGreen);
                 }});
    v.push_back(
        {"arrow", 64, 96, [](Canvas& c) {
             // The same seven-point outline drawn twice, the second inset to leave a dark rim. The
             // tip has the smallest y, so the arrow points up.
             c.Polygon({{32, 0}, {64, 40}, {44, 40}, {44, 96}, {20, 96}, {20, 40}, {0, 40}}, kOutline);
             c.Polygon({{32, 8}, {56, 36}, {40, 36}, {40, 90}, {24, 90}, {24, 36}, {8, 36}}, kGold);
         }});
    v.push_back(Icon("tap_hint", {255, 255, 255, 200}, "TAP", 96));
    v.push_back({"giftbox", 160, 160, [](Canvas& c) {
                     // Later shapes overwrite earlier ones, so the order is box, lid, ribbon,
                     // caption. A ribbon drawn before the lid would be cut off at the top.
                     c.RoundRect(10, 50, 150, 155, 10, kOutline);
                     c.RoundRect(16, 56, 144, 149, 8, kRed);
                     c.RoundRect(0, 30, 160, 70, 10, Darker(kRed));
                     c.RoundRect(68, 30, 92, 155, 4, kGold);
                     c.Text("GIFT", 80, 110, 0.4, kWhite);
                 }});
    v.push_back({"megabox", 160, 160, [](Canvas& c) {
                     c.RoundRect(10, 50, 150, 155, 10, kOutline);
                     c.RoundRect(16, 56, 144, 149, 8, kPurple);
                     c.RoundRect(0, 30, 160, 70, 10, Darker(kPurple));
                     c.RoundRect(68, 30, 92, 155, 4, kGold);
                     c.Text("MEGA", 80, 110, 0.4, kWhite);
                 }});
    return v;
}

// Cat portraits by id, in the cat table's order, in the fur of their models.
std::vector<Sprite> PortraitSprites() {
    std::vector<Sprite> v;
    // The bound assumes at least twelve entries in kCatLooks. Sprite ids follow the table's order,
    // so reordering the table reorders the portraits.
    for (int i = 0; i < 12; ++i) {
        const CatLook& look = kCatLooks[i];
        const Rgba fur{look.r, look.g, look.b};
        std::string name = look.name;
        // Copies the colour and index, since both are locals of this pass of the loop and the
        // drawing happens after the function has returned.
        v.push_back({name, 128, 128, [fur, i](Canvas& c) {
                         c.RoundRect(0, 0, 128, 128, 20, kOutline);
                         c.RoundRect(4, 4, 124, 124, 16, {180, 220, 250});
                         // Ears, head, eyes: a cat at a glance.
                         c.Polygon({{24, 58}, {34, 14}, {58, 40}}, fur);
                         // Mirrors the other ear about x = 64: 24 becomes 104, 34 becomes 94 and
                         // 58 becomes 70.
                         c.Polygon({{104, 58}, {94, 14}, {70, 40}}, fur);
                         // The head is drawn over the ears to hide their bases, then the whites
                         // and the pupils on top; another order would cover the eyes.
                         c.Disc(64, 70, 40, fur);
                         c.Disc(48, 62, 7, kWhite);
                         c.Disc(80, 62, 7, kWhite);
                         c.Disc(48, 62, 3, kOutline);
                         c.Disc(80, 62, 3, kOutline);
                         // The number shown counts from 1 while the ids count from 0, so the
                         // portrait with id 0 reads "1".
                         c.Text(std::to_string(i + 1), 64, 96, 0.2, kWhite);
                     }});
    }
    return v;
}

}  // namespace

// The sets are packed separately, each with its own atlas and with ids starting again at 0, so a
// sprite is identified by its set and id together.
void WriteUiSets(Output& out) {
    WriteSet(out, "Menu", MenuSprites(),
             "menu sprite set: panels, bars, digits, boost levels, currency, tokens, power-ups, buttons with "
             "pressed looks, ticks, stars, stamps, gift boxes");
    WriteSet(out, "Portraits", PortraitSprites(), "cat portraits, sprite id = cat index 0-11");
}

}  // namespace content
