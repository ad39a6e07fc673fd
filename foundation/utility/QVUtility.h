#pragma once
#include <memory>
// Static helpers shared by the menus, the run and the saved values: Bezier
// points, roundings, number and name texts, word wrap, URL escaping, the
// touch scale by screen density and the key scrambles of the saved values.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/maths/Maths.h"

namespace engine {
class Material;
}

class QVUtility {
public:
    // Rotations about y kept exactly as the library has always had them:
    // components of 0.7, so they are not of unit length.
    static const engine::Quaternion Quaternion90DegreesY;
    static const engine::Quaternion Quaternion180DegreesY;
    static const engine::Quaternion Quaternion270DegreesY;
    static constexpr float TARGET_DPI = 300.0f;

    // Menu slides: the toolkit's position (local) or scale tween of the object
    // towards the target over duration seconds, eased in and out. A new tween
    // on the object replaces the running one.
    static void TweenPositionEaseInOut(engine::SceneObject* obj, float duration,
                                       const engine::Vector3& position);
    static void TweenScaleEaseInOut(engine::SceneObject* obj, float duration,
                                    const engine::Vector3& position);

    // The point at t (clamped to [0, 1]) on the Bezier curve of the control
    // points in order; no points give the zero vector.
    static engine::Vector3 Bezier(std::span<const engine::Vector3> curvePoints, float t);

    static engine::Ref<engine::SceneObject> Instantiate(engine::SceneObject* original);
    // A square "New_Plane_Fom_Script" of half-side size in the plane z = 0.01,
    // with its own mesh "Scripted_Plane_New_Mesh" and a renderer.
    static engine::SceneObject* CreatePlane(float size);
    // An engine plane whose material shows the texture at that resource path
    // (none when missing); none, with an error line, when anything fails.
    static engine::SceneObject* CreatePlaneWithTexture(const std::string& textureName);
    // CreatePlane(size) that always faces the main camera (a BillboardPlane, not rotated) and
    // draws with mat.
    static engine::SceneObject* CreateBillboardWithMaterial(std::shared_ptr<engine::Material> mat,
                                                            float size);

    // Truncates toward zero, then adds 1 when the dropped part is above 0.5
    // (2.5 gives 2, 2.51 gives 3); negative values are only truncated.
    static int RoundFloatToInt(float val);
    // Truncates toward zero, then adds 1 when anything was dropped above zero.
    static int RoundUp(float val);
    // Halves to even; digits outside [-15, 15] throw std::out_of_range.
    // Negative digits round to tens, hundreds...: Round(1250, -2) is 1200.
    static double Round(double value, int digits);
    // The largest multiple of target not above val; 0 below target.
    static int RoundToNumber(int val, int target);
    // Digit groups in the fixed culture: 1234567 gives "1,234,567".
    static std::string NumberWithCommas(int val);

    // "Mary Ann Smith" to at most length characters: "Mary A.", or the first
    // length characters when even that is too long or there is no second word.
    static std::string ShortenName(std::string_view name, int length);
    // Breaks lines at whitespace within width characters (longer words are
    // cut); every output line ends in "\n". A width of 0 or less changes nothing.
    static std::string WordWrap(std::string_view text, int width);

    // Escapes the text as one whole URI: letters, digits and the URI syntax
    // characters stay, everything else is percent-encoded as UTF-8. Text that
    // is not valid UTF-8 is logged and returned unchanged.
    static std::string URLEscape(std::string_view url);

    // 300 over the device's screen density (read once), or 1 when it is 0.
    static float TouchInputModifier();
    static bool IsIOSDeviceGash() { return false; }
    static bool IsIOSDeviceRetina5Inch() { return false; }
    static bool IsIOSDeviceIPad() { return false; }

    // The storage-key transform of the guarded saved values. It must never
    // change: stored data is found through it. Keeps the length, moves every
    // printable ASCII character (reversed order, shifted by a position-dependent
    // step) and leaves other bytes in place; no text with a printable
    // character maps onto itself.
    static std::string ScrambleStringFlip(std::string_view src);
    // The simpler character-by-character form of the same kind.
    static std::string ScrambleString(std::string_view src);

    // Forgets the density read for TouchInputModifier (tests).
    static void ResetForTests();

private:
    static int BreakLine(std::string_view text, int pos, int max);
};
