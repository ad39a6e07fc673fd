/*
 * Bakes printable Latin-1 glyphs of a TrueType font into one atlas and answers measuring and
 * line-breaking queries from tables filled at load time. Load does the font parsing, storing
 * metrics, glyph boxes, advances and kerning at size 1, so queries only look up and multiply by
 * the requested size. GetGlyph and Kerning share one slot numbering and one fallback character.
 * MeasureLine sums both, and BreakLines decodes UTF-8 and wraps by calling MeasureLine on
 * candidate lines.
 */
#include "engine/ui/UIFont.h"

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

namespace {
constexpr int kFirstChar = 32;
constexpr int kLastChar = 255;  // Latin-1 covers every text the game shows
constexpr float kBakePixels = 48.0f;
constexpr int kAtlasSize = 1024;
}  // namespace

struct UIFont::Impl {
    // stbtt_fontinfo keeps a raw pointer into these bytes, so the buffer must stay alive and
    // unmoved for as long as info is used.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 1.0f;  // font units to size 1
};

// Defined here because unique_ptr needs the complete Impl type to delete it.
UIFont::~UIFont() = default;

std::shared_ptr<UIFont> UIFont::Load(const std::string& ttfPath) {
    std::optional<std::string> bytes = ReadFile(ttfPath);
    if (!bytes) {
        Log::Error("UIFont: cannot read font file " + ttfPath);
        return nullptr;
    }
    // The constructor is private, so make_shared cannot be used.
    std::shared_ptr<UIFont> font(new UIFont());
    font->impl_ = std::make_unique<Impl>();
    auto& im = *font->impl_;
    im.file.assign(bytes->begin(), bytes->end());
    // An empty file has no header to read, so it takes the same error path as an unrecognised one.
    int offset = im.file.empty() ? -1 : stbtt_GetFontOffsetForIndex(im.file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&im.info, im.file.data(), offset)) {
        Log::Error("UIFont: not a TrueType font: " + ttfPath);
        return nullptr;
    }
    // Size 1 = one unit from the highest ascender to the lowest descender.
    im.scale = stbtt_ScaleForPixelHeight(&im.info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&im.info, &asc, &desc, &gap);
    font->ascent_ = static_cast<float>(asc) * im.scale;
    font->descent_ = static_cast<float>(desc) * im.scale;
    // Descent is negative, so subtracting it adds its depth. With ascent 1500, descent -500 and
    // gap 100 the scale is 1/2000 and the line height 1.05.
    font->lineHeight_ = static_cast<float>(asc - desc + gap) * im.scale;

    std::vector<uint8_t> pixels(static_cast<size_t>(kAtlasSize * kAtlasSize), 0);
    // Entry i belongs to code point kFirstChar + i, 224 entries in all; glyphs_ and kerning_ use
    // the same numbering.
    std::vector<stbtt_packedchar> packed(kLastChar - kFirstChar + 1);
    stbtt_pack_context pc{};
    // The one-texel padding keeps filtered sampling of one glyph from picking up its neighbour.
    stbtt_PackBegin(&pc, pixels.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr);
    stbtt_PackSetOversampling(&pc, 1, 1);
    stbtt_PackFontRange(&pc, im.file.data(), offset, kBakePixels, kFirstChar, static_cast<int>(packed.size()),
                        packed.data());
    stbtt_PackEnd(&pc);

    font->glyphs_.resize(packed.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        const auto& p = packed[i];
        Glyph& g = font->glyphs_[i];
        g.uv = Rect(p.x0, p.y0, static_cast<float>(p.x1 - p.x0), static_cast<float>(p.y1 - p.y0));
        // Packed offsets are in pixels at the bake height, so dividing by it gives size 1: a glyph
        // 24 pixels wide becomes 0.5.
        g.offset = Vector2(p.xoff, p.yoff) / kBakePixels;
        g.size = Vector2(p.xoff2 - p.xoff, p.yoff2 - p.yoff) / kBakePixels;
        // Advance from the font's own metrics so measurement does not depend on the bake size.
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&im.info, kFirstChar + static_cast<int>(i), &adv, &lsb);
        g.advance = static_cast<float>(adv) * im.scale;
    }
    font->atlas_ = std::make_shared<UITexture>(kAtlasSize, kAtlasSize, 1, std::move(pixels));
    const int n = kLastChar - kFirstChar + 1;
    // Glyph indices are looked up once per character, so the pair loop below need not search the
    // character map for each of its 50176 pairs.
    std::vector<int> index(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        index[static_cast<size_t>(i)] = stbtt_FindGlyphIndex(&im.info, kFirstChar + i);
    font->kerning_.assign(static_cast<size_t>(n * n), 0.0f);
    // A font with neither table keeps the zeros assigned above.
    if (im.info.kern || im.info.gpos)
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b)
                font->kerning_[static_cast<size_t>(a * n + b)] =
                    static_cast<float>(stbtt_GetGlyphKernAdvance(&im.info, index[static_cast<size_t>(a)],
                                                                 index[static_cast<size_t>(b)])) *
                    im.scale;
    return font;
}

std::shared_ptr<UIFont> UIFont::Default() {
    // The static runs Load on the first call only, so a failed load is remembered too and later
    // calls return null without retrying.
    static std::shared_ptr<UIFont> font = Load(kDefaultPath);
    return font;
}

const UIFont::Glyph& UIFont::GetGlyph(char32_t c) const {
    if (c < static_cast<char32_t>(kFirstChar) || c > static_cast<char32_t>(kLastChar)) c = U'?';
    return glyphs_[static_cast<size_t>(c) - kFirstChar];
}

float UIFont::Kerning(char32_t a, char32_t b) const {
    // Uses the same replacement as GetGlyph, so a pair is kerned as the characters that stand in
    // for it.
    auto slot = [](char32_t c) {
        if (c < static_cast<char32_t>(kFirstChar) || c > static_cast<char32_t>(kLastChar)) c = U'?';
        return static_cast<size_t>(c) - kFirstChar;
    };
    return kerning_[slot(a) * static_cast<size_t>(kLastChar - kFirstChar + 1) + slot(b)];
}

float UIFont::MeasureLine(const std::u32string& line, float size) const {
    float w = 0.0f;
    for (size_t i = 0; i < line.size(); ++i) {
        w += GetGlyph(line[i]).advance;
        // Kerning applies only between neighbours. Advances 0.6 and 0.5 with kerning -0.05 at size
        // 20 measure 21.
        if (i + 1 < line.size()) w += Kerning(line[i], line[i + 1]);
    }
    return w * size;
}

std::u32string UIFont::DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a continuation byte or an
        // invalid lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(U'?');  // a stray byte shows as a question mark, never reads past the end
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each continuation byte adds six more. C3 A9 gives 3,
        // then 3 * 64 + 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : U'?');
        // After a bad sequence only the lead byte is skipped, so a valid character behind it
        // survives: C3 41 decodes to "?A".
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

std::vector<std::u32string> UIFont::BreakLines(const std::string& utf8, float size, float maxWidth) const {
    std::vector<std::u32string> lines;
    std::u32string text = DecodeUtf8(utf8);
    std::u32string paragraph;
    auto wrap = [&](const std::u32string& para) {
        if (maxWidth <= 0.0f || MeasureLine(para, size) <= maxWidth) {
            lines.push_back(para);
            return;
        }
        std::u32string line;
        size_t i = 0;
        while (i < para.size()) {
            // Next word with its leading spaces.
            size_t j = i;
            while (j < para.size() && para[j] == U' ') ++j;
            while (j < para.size() && para[j] != U' ') ++j;
            std::u32string word = para.substr(i, j - i);
            // The word carries its leading spaces, so the joined text is measured with its gaps
            // and kerning.
            if (MeasureLine(line + word, size) <= maxWidth) {
                line += word;
            } else if (!line.empty()) {
                lines.push_back(line);
                // Spaces at a wrap point are dropped, so the new line starts at its first visible
                // character.
                size_t k = word.find_first_not_of(U' ');
                line = k == std::u32string::npos ? std::u32string() : word.substr(k);
            } else {
                line = word;
            }
            // A word wider than the line is broken between characters.
            while (line.size() > 1 && MeasureLine(line, size) > maxWidth) {
                size_t n = line.size() - 1;
                while (n > 1 && MeasureLine(line.substr(0, n), size) > maxWidth) --n;
                lines.push_back(line.substr(0, n));
                line = line.substr(n);
            }
            i = j;
        }
        lines.push_back(line);
    };
    for (char32_t c : text) {
        // Dropping carriage returns makes CR LF count as one break.
        if (c == U'\r') continue;
        if (c == U'\n') {
            wrap(paragraph);
            paragraph.clear();
        } else {
            paragraph.push_back(c);
        }
    }
    // The last paragraph has no line break to flush it, so even empty text yields one empty line.
    wrap(paragraph);
    return lines;
}

}  // namespace engine
