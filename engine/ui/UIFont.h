#pragma once
// TrueType fonts baked into a coverage atlas, with text measurement and line
// breaking that drawing and layout share, so measured sizes match what is drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"
#include "engine/ui/UITexture.h"

namespace engine {

class UIFont {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Loads and bakes a font file; none (with a log line) when the file is missing or not a font.
    static std::shared_ptr<UIFont> Load(const std::string& ttfPath);
    // DejaVu Sans, loaded once.
    static std::shared_ptr<UIFont> Default();

    struct Glyph {
        Rect uv;         // atlas texels, origin top-left
        Vector2 offset;  // from the pen position on the baseline to the glyph's top-left, y down, at size 1
        Vector2 size;    // at size 1
        float advance;   // at size 1
    };

    // Metrics at size 1 (a font size of s scales them by s).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineHeight() const { return lineHeight_; }

    const Glyph& GetGlyph(char32_t codepoint) const;
    float Kerning(char32_t a, char32_t b) const;
    const std::shared_ptr<UITexture>& atlas() const { return atlas_; }

    // Width of one line of text at a size.
    float MeasureLine(const std::u32string& line, float size) const;
    // Splits text into lines at line breaks, and wraps words at maxWidth when it is above 0.
    std::vector<std::u32string> BreakLines(const std::string& utf8, float size, float maxWidth) const;

    static std::u32string DecodeUtf8(const std::string& text);

    ~UIFont();

private:
    UIFont() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<UITexture> atlas_;
    std::vector<Glyph> glyphs_;   // first kFirstChar .. kLastChar
    std::vector<float> kerning_;  // every pair of those, looked up once at load (the font's tables are slow)
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};

}  // namespace engine
