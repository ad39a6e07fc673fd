#pragma once
// Checks on what a frame drew: rectangles of the 640 x 960 logical screen, and the pixels of a
// picture read back from the window (origin bottom-left, as the draw list gives rectangles).
#include <functional>

#include "engine/maths/Maths.h"
#include "engine/render/Texture2D.h"

namespace test {

// Inside the screen and more than minSide pixels each way (a collapsed widget draws nothing).
inline bool OnScreen(const engine::Rect& r, float minSide = 1.0f) {
    return r.width > minSide && r.height > minSide && r.x >= 0.0f && r.y >= 0.0f && r.xMax() <= 640.0f &&
           r.yMax() <= 960.0f;
}

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Pixels of a picture inside a rectangle that match, its edge (inset pixels each side) left out:
// a widget's box is blended into what lies around it there.
inline int CountPixels(const engine::Texture2D& shot, const engine::Rect& r,
                       const std::function<bool(engine::Color)>& pred, int inset = 2) {
    int n = 0;
    for (int y = static_cast<int>(r.y) + inset; y < static_cast<int>(r.yMax()) - inset; ++y)
        for (int x = static_cast<int>(r.x) + inset; x < static_cast<int>(r.xMax()) - inset; ++x)
            n += pred(shot.GetPixel(x, y));
    return n;
}
inline bool DarkPixel(engine::Color c) {
    return c.r < 0.4f && c.g < 0.4f && c.b < 0.45f;
}
inline bool LightPixel(engine::Color c) {
    return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

}  // namespace test
