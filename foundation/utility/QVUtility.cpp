/*
 * Builds and animates simple scene objects, evaluates Bezier curves, rounds numbers, shapes text
 * and scrambles storage keys. The file-local helpers carry the shared rules: Truncate underlies
 * both float-to-int roundings, IsWhiteSpace decides where WordWrap and BreakLine may break, and
 * IsPrintable with Shift defines the alphabet of both scrambles. URLEscape validates its whole
 * input before it escapes a byte. The one value kept between calls is the screen density, which
 * TouchInputModifier fills on first use and ResetForTests clears.
 */
#include "foundation/utility/QVUtility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "foundation/log/EditorDebug.h"
#include "foundation/scene/BillboardPlane.h"
#include "foundation/utility/Culture.h"
#include "foundation/utility/DeviceProfiles.h"

using engine::Quaternion;
using engine::Vector3;

// glm's quaternion constructor takes w first.
const Quaternion QVUtility::Quaternion90DegreesY(0.7f, 0.0f, 0.7f, 0.0f);
const Quaternion QVUtility::Quaternion180DegreesY(0.0f, 0.0f, 1.0f, 0.0f);
// Half of 270 degrees is 135, whose cosine is negative, hence the negative w.
const Quaternion QVUtility::Quaternion270DegreesY(-0.7f, 0.0f, 0.7f, 0.0f);

namespace {

// An empty optional means the density has not been read yet, which keeps a density of 0 distinct
// from no reading.
std::optional<float>& CurrentDPI() {
    static std::optional<float> dpi;
    return dpi;
}

// Truncation toward zero that stays inside the int range (NaN gives 0).
int Truncate(float val) {
    return engine::math::ClampToInt(std::trunc(static_cast<double>(val)));
}

// Compares with fixed ASCII characters, so the result does not depend on the locale and bytes of
// multi-byte UTF-8 characters never match.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The lead byte gives the number of continuation bytes and the top bits of the code point; each
// continuation byte then adds six bits. For C3 A9, cp starts at 3 and becomes (3 << 6) | 0x29 =
// 0xE9. Empty text is valid.
bool IsValidUtf8(std::string_view s) {
    static constexpr unsigned minimum[] = {0, 0x80, 0x800, 0x10000};  // overlong forms are invalid
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            // A continuation byte without a lead byte, or a byte of F8 and above, cannot start a
            // sequence.
            return false;
        }
        // The index i + extra is the last byte of the sequence, so this rejects text that ends in
        // the middle of one and keeps the loop below in bounds.
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Also rejects values above the Unicode range and the UTF-16 surrogates. C0 AF, for
        // instance, decodes to 0x2F, below the two-byte minimum of 0x80.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// The percent sign is not kept, so text that is already escaped gets escaped again: %20 becomes
// %2520.
bool StaysInUri(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    static constexpr std::string_view kept = "-_.~;/?:@&=+$,#[]!*'()";
    return kept.find(static_cast<char>(c)) != std::string_view::npos;
}

// Printable ASCII, the alphabet both scrambles work in.
constexpr int kFirstPrintable = 0x20;
constexpr int kPrintableCount = 95;
bool IsPrintable(char c) {
    return c >= 0x20 && c <= 0x7E;
}
// Expects a printable c and a step that is not negative. The sum wraps within the 95 characters:
// 'A' with step 47 is 33 + 47 = 80, giving 'p', while '~' is 94 + 47 = 141, which wraps to 46 and
// gives 'N'.
char Shift(char c, int step) {
    return static_cast<char>(kFirstPrintable + (c - kFirstPrintable + step) % kPrintableCount);
}

}  // namespace

void QVUtility::TweenPositionEaseInOut(engine::SceneObject* obj, float duration, const Vector3& position) {
    if (!obj) return;
    engine::TweenPosition::Begin(obj, duration, position)->ease = engine::TweenEase::EaseInOut;
}

// The position parameter holds the target scale here.
void QVUtility::TweenScaleEaseInOut(engine::SceneObject* obj, float duration, const Vector3& position) {
    if (!obj) return;
    engine::TweenScale::Begin(obj, duration, position)->ease = engine::TweenEase::EaseInOut;
}

Vector3 QVUtility::Bezier(std::span<const Vector3> curvePoints, float t) {
    if (curvePoints.empty()) return Vector3(0.0f);
    // de Casteljau, one level at a time in place; the usual few points need no heap.
    std::array<Vector3, 8> small;
    std::vector<Vector3> large;
    // Points to whichever buffer holds the working copy, so the caller's points are never
    // modified. Each pass leaves one point fewer, and level[j] can be overwritten because later
    // steps of the pass read only from j + 1 on. The values 0, 1, 3 at t = 0.5 become 0.5, 2 and
    // then 1.25.
    Vector3* level = small.data();
    if (curvePoints.size() <= small.size()) {
        std::copy(curvePoints.begin(), curvePoints.end(), small.begin());
    } else {
        large.assign(curvePoints.begin(), curvePoints.end());
        level = large.data();
    }
    for (size_t n = curvePoints.size(); n > 1; --n)
        for (size_t j = 0; j + 1 < n; ++j) level[j] = engine::math::Lerp(level[j], level[j + 1], t);
    return level[0];
}

engine::Ref<engine::SceneObject> QVUtility::Instantiate(engine::SceneObject* original) {
    return engine::World::Instantiate(original);
}

engine::SceneObject* QVUtility::CreatePlane(float size) {
    engine::SceneObject* obj = engine::SceneObject::Create("New_Plane_Fom_Script");
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Scripted_Plane_New_Mesh";
    mesh->setVertices(
        {{-size, -size, 0.01f}, {size, -size, 0.01f}, {size, size, 0.01f}, {-size, size, 0.01f}});
    // The second coordinate follows x and the first follows y.
    mesh->setUV({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    // Both triangles share the diagonal from corner 0 to corner 2 and run counter-clockwise seen
    // from +z. Keep the same winding in both, or their computed normals would oppose each other.
    mesh->setTriangles({0, 1, 2, 0, 2, 3});
    // Normals derive from the vertices and triangles, so both must be set first.
    mesh->RecalculateNormals();
    obj->AddComponent<engine::MeshFilter>()->setSharedMesh(std::move(mesh));
    obj->AddComponent<engine::MeshRenderer>();
    return obj;
}

engine::SceneObject* QVUtility::CreateBillboardWithMaterial(std::shared_ptr<engine::Material> mat,
                                                            float size) {
    engine::SceneObject* plane = CreatePlane(size);
    plane->AddComponent<BillboardPlane>()->rotated = false;
    // CreatePlane has already added the renderer that is looked up here.
    plane->GetComponent<engine::MeshRenderer>()->setMaterial(std::move(mat));
    return plane;
}

engine::SceneObject* QVUtility::CreatePlaneWithTexture(const std::string& textureName) {
    try {
        engine::SceneObject* plane = engine::CreatePrimitive(engine::PrimitiveType::Plane);
        plane->GetComponent<engine::MeshRenderer>()->material()->setMainTexture(
            engine::Resources::Load<engine::Texture2D>(textureName));
        return plane;
    } catch (const std::exception& e) {
        QVUtils::EditorDebug::LogError("QVUtility: CreatePlaneWithTexture(" + textureName +
                                       ") - * Exception occurred:\n" + e.what() + "*");
        // Callers have to check for null, since a std::exception ends here as a log line and is
        // not passed on.
        return nullptr;
    }
}

int QVUtility::RoundFloatToInt(float val) {
    int whole = Truncate(val);
    // For negative input the difference is zero or below, so -2.7 stays at -2. The limit test
    // keeps the increment from overflowing int.
    if (val - static_cast<float>(whole) > 0.5f && whole < std::numeric_limits<int>::max()) ++whole;
    return whole;
}

// For values within the int range this is the ceiling for both signs: 2.1 gives 3 and -2.7 gives
// -2.
int QVUtility::RoundUp(float val) {
    int whole = Truncate(val);
    if (val - static_cast<float>(whole) > 0.0f && whole < std::numeric_limits<int>::max()) ++whole;
    return whole;
}

double QVUtility::Round(double value, int digits) {
    if (digits < -15 || digits > 15)
        throw std::out_of_range(
            "Rounding digits must be between -15 and 15, inclusive. (Parameter 'digits')");
    // std::nearbyint rounds halves to even in the default rounding mode.
    if (digits >= 0) {
        // Doubles this large are whole numbers already, and returning early also keeps the
        // multiplication below from overflowing to infinity.
        if (std::fabs(value) >= 1e16) return value;  // no fractional digits left to round
        double power = std::pow(10.0, digits);
        return std::nearbyint(value * power) / power;
    }
    // Scales by a whole power of ten, since 0.01 and the like have no exact binary form. For 350
    // and -2, a is 100, 3.5 rounds to 4 and the result is 400.
    double a = std::pow(10.0, -digits);
    return a * std::nearbyint(value / a);
}

int QVUtility::RoundToNumber(int val, int target) {
    if (target <= 0) {
        // A zero or negative step has no multiples to round to (and would divide by zero).
        QVUtils::EditorDebug::LogError("QVUtility: RoundToNumber({0}, {1}) - target must be positive", val,
                                       target);
        return val;
    }
    // This also sends every negative val to 0, so the truncating division below sees only positive
    // numbers: 17 with target 5 gives 3 * 5 = 15.
    if (val < target) return 0;
    return val / target * target;
}

std::string QVUtility::NumberWithCommas(int val) {
    return QVUtils::Culture::Integer(val, true);
}

// The limit counts bytes, and a negative length acts as 0. "Mary Ann Smith" with 7 gives "Mary
// A.", while 6 is too short for that form and gives the plain cut "Mary A".
std::string QVUtility::ShortenName(std::string_view name, int length) {
    if (length < 0) length = 0;
    const size_t limit = static_cast<size_t>(length);
    if (name.size() <= limit) return std::string(name);
    auto truncated = [&] {
        // Here cut indexes the first dropped byte, which exists because the name is longer than
        // the limit. If that byte continues a character, the cut moves back to the character's
        // start.
        size_t cut = limit;
        // Never split a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        return std::string(name.substr(0, cut));
    };
    size_t space = name.find(' ');
    // A space at the end or a double space leaves no initial to take.
    if (space == std::string_view::npos || space + 1 >= name.size() || name[space + 1] == ' ')
        return truncated();
    std::string shortForm = std::string(name.substr(0, space)) + " " + name[space + 1] + ".";
    if (shortForm.size() > limit) return truncated();
    return shortForm;
}

// Returns how many bytes from pos go on the current line. The character at pos + max is read, so
// that index must be valid; WordWrap calls this only when more than width bytes remain. Looking at
// that character lets a word that exactly fills the width stay whole: "hello world" with 5 gives
// 5.
int QVUtility::BreakLine(std::string_view text, int pos, int max) {
    int i = max;
    while (i >= 0 && !IsWhiteSpace(text[static_cast<size_t>(pos + i)])) --i;
    if (i < 0) return max;
    while (i >= 0 && IsWhiteSpace(text[static_cast<size_t>(pos + i)])) --i;
    // Whitespace before the break is dropped as well. The result is 0 when the whitespace run
    // reaches back to pos.
    return i + 1;
}

std::string QVUtility::WordWrap(std::string_view text, int width) {
    if (width <= 0) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / static_cast<size_t>(width) + 1);
    const int length = static_cast<int>(text.size());
    int next = 0;
    for (int pos = 0; pos < length; pos = next) {
        size_t found = text.find('\n', static_cast<size_t>(pos));
        int eol = found == std::string_view::npos ? length : static_cast<int>(found);
        // Continues after the newline, so a newline at the very end of the text adds no extra
        // blank line.
        next = found == std::string_view::npos ? length : eol + 1;
        if (eol == pos) {
            out += '\n';
            continue;
        }
        while (pos < eol) {
            int len = eol - pos;
            if (len > width) len = BreakLine(text, pos, width);
            out.append(text.substr(static_cast<size_t>(pos), static_cast<size_t>(len)));
            out += '\n';
            // A len of 0 means the line starts with whitespace, and the skip that follows still
            // moves pos forward, so the loop cannot stall.
            pos += len;
            while (pos < eol && IsWhiteSpace(text[static_cast<size_t>(pos)])) ++pos;
        }
    }
    return out;
}

std::string QVUtility::URLEscape(std::string_view url) {
    if (!IsValidUtf8(url)) {
        QVUtils::EditorDebug::LogError("QVUtility.URLEscape Exception on URL [" + std::string(url) +
                                       "]: the text is not valid UTF-8");
        return std::string(url);
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (StaysInUri(c)) {
            out += ch;
        } else {
            // Each byte of a multi-byte character gets its own escape: C3 A9 becomes %C3%A9.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

float QVUtility::TouchInputModifier() {
    auto& dpi = CurrentDPI();
    if (!dpi) dpi = DeviceProfiles::GetDeviceDPI();
    // A density of 150 gives 2 and 600 gives 0.5; the zero case avoids a division by zero.
    return *dpi == 0.0f ? 1.0f : TARGET_DPI / *dpi;
}

std::string QVUtility::ScrambleStringFlip(std::string_view src) {
    // Holds the indexes of the printable characters, so the reversal runs among those alone and
    // other bytes keep their places.
    std::vector<size_t> printable;
    printable.reserve(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        if (IsPrintable(src[i])) printable.push_back(i);
    std::string out(src);
    const size_t m = printable.size();
    // A step of 31 + 5k is never a multiple of 5, so no text can map onto
    // itself: that would need 2 * 31 + 5 * (m - 1) to be a multiple of 95.
    for (size_t k = 0; k < m; ++k)
        out[printable[k]] = Shift(src[printable[m - 1 - k]], 31 + 5 * static_cast<int>(k % 19));
    // For "AB", 'B' shifted by 31 gives 'a' and 'A' shifted by 36 gives 'e', so the result is
    // "ae". Taking k modulo 19 only keeps the step small, because 5 * 19 is the full alphabet of
    // 95.
    return out;
}

// Every printable character moves by the same step and keeps its position, so equal characters
// stay equal. Undoing it takes a shift of 48, as 47 + 48 = 95.
std::string QVUtility::ScrambleString(std::string_view src) {
    std::string out(src);
    for (char& c : out)
        if (IsPrintable(c)) c = Shift(c, 47);
    return out;
}

void QVUtility::ResetForTests() {
    // The next TouchInputModifier call then reads the density again.
    CurrentDPI().reset();
}
