#pragma once
// The immediate-mode GUI for tools (the track editor), over Dear ImGui.
// Coordinates are window pixels with the origin at the top-left, as GUI code
// writes them; inside a window or an area they are relative to it. Controls are
// called from OnGUI: the GUI frame begins, World::SendGUI runs every OnGUI,
// and the frame's draw data is rendered (by GL when a window exists; headless
// runs build the same frame and draw nothing).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/maths/Maths.h"

struct ImDrawData;
struct ImGuiListClipper;

namespace engine {

class Texture2D;

struct GUIStyle {
    bool hasTextColor = false;
    Color textColor = Color::White();
    bool bold = false;
    bool box = false;    // a framed background (areas, groups, scroll views)
    bool small = false;  // the smaller font, for narrow panels
    // An area's margin around its controls, in pixels; negative: the default.
    float padding = -1.0f;
    // A button's face; hovering and pressing lighten it.
    bool hasBackground = false;
    Color background = Color::Black();

    static GUIStyle Colored(Color c) {
        GUIStyle s;
        s.hasTextColor = true;
        s.textColor = c;
        return s;
    }
    static GUIStyle Bold() {
        GUIStyle s;
        s.bold = true;
        return s;
    }
    static GUIStyle Box() {
        GUIStyle s;
        s.box = true;
        return s;
    }
    static GUIStyle Small() {
        GUIStyle s;
        s.small = true;
        return s;
    }
};

// Layout options of one control.
struct GUIOption {
    enum class Kind { Width, Height, ExpandWidth };
    Kind kind;
    float value;
    static GUIOption Width(float w) { return {Kind::Width, w}; }
    static GUIOption Height(float h) { return {Kind::Height, h}; }
    static GUIOption ExpandWidth() { return {Kind::ExpandWidth, 1.0f}; }
};
using GUIOptions = std::vector<GUIOption>;

enum class GUIEventType { Repaint, MouseDown, MouseUp, MouseDrag, ScrollWheel, KeyDown, KeyUp };

// What happened this GUI frame, for code written against per-event GUI passes.
struct GUIEvent {
    GUIEventType type = GUIEventType::Repaint;
    KeyCode keyCode = KeyCode::None;  // the key pressed (or released) this frame
    int button = 0;                   // the mouse button of a mouse event
    Vector2 mousePosition{0.0f};      // relative to the current window or area
};

// One control drawn in a GUI frame, in screen pixels (origin top-left), for scripts and tests.
struct GUIControl {
    enum class Kind { Label, Button, Toggle, TextField, TextArea, SelectionItem, Scrollbar };
    Kind kind;
    std::string text;
    Rect rect;
    // A button whose text is wider than the room inside it: the text is cut.
    bool clipped = false;
};

class GUI {
public:
    // --- frame driving
    // Creates the context and bakes the fonts; safe to call again.
    static void Init();
    static void Shutdown();
    // Begins a frame with this frame's engine input, runs every OnGUI and ends it.
    static void RunFrame();
    // RunFrame unless this engine frame already ran one.
    static void RunFrameOnce();
    static void BeginFrame();
    static void EndFrame();
    // Adds a Render-phase world hook that runs the GUI frame every frame (again after a world reset).
    static void InstallHook();
    // Stops running GUI frames (a scene without tool GUI).
    static void RemoveHook();
    // The windowed driver turns this on once a GL context exists: the frame's draw data is then
    // drawn by a renderer overlay pass, over the scene and the 2D UI. Turning it off frees the GL
    // objects (the context must still be current).
    static void SetGLEnabled(bool enabled);
    static ImDrawData* drawData();

    // --- windows and areas
    // A window with an id, placed at rect; returns its rectangle after this frame (dragged, laid out).
    // Windows are opaque and stand over every area; the one opened or clicked last is in front.
    static Rect Window(int id, const Rect& rect, const std::function<void(int)>& content,
                       const std::string& title);
    // Inside a window: dragging in this strip (window coordinates) moves the window.
    static void DragWindow(const Rect& strip);
    // A fixed screen area holding laid-out controls; areas stay behind the windows, clicked or not.
    static void BeginArea(const Rect& rect, const GUIStyle* style = nullptr);
    static void EndArea();

    // --- layout groups
    static void BeginHorizontal(const GUIStyle* style = nullptr);
    static void EndHorizontal();
    static void BeginVertical(const GUIStyle* style = nullptr);
    static void EndVertical();
    // A scrolled region; returns the scroll position (set it to scroll from code).
    static Vector2 BeginScrollView(Vector2 scroll, const GUIOptions& options = {},
                                   const GUIStyle* style = nullptr);
    static void EndScrollView();
    static void Space(float pixels);
    // Takes a place in the layout the size of the text drawn plainly and returns it (window
    // coordinates), for code that draws the text itself there.
    static Rect LayoutRect(const std::string& text, const GUIStyle* style = nullptr);

    // --- laid-out controls
    static void Label(const std::string& text, const GUIStyle* style = nullptr,
                      const GUIOptions& options = {});
    static bool Button(const std::string& text, const GUIStyle* style = nullptr,
                       const GUIOptions& options = {});
    static bool Toggle(bool value, const std::string& text, const GUIOptions& options = {});
    // Single line; Return ends the edit and drops the focus. Returns the text as typed.
    static std::string TextField(const std::string& text, const GUIOptions& options = {});
    // Several lines; Return adds a line break.
    static std::string TextArea(const std::string& text, const GUIOptions& options = {});
    // Items in rows of xCount; returns the selected index (a click picks another).
    static int SelectionGrid(int selected, const std::vector<std::string>& items, int xCount,
                             const GUIStyle* style = nullptr, const GUIOptions& options = {});

    // --- controls at a rectangle
    static void Label(const Rect& rect, const std::string& text, const GUIStyle* style = nullptr);
    static bool Button(const Rect& rect, const std::string& text, const GUIStyle* style = nullptr);
    // A horizontal bar whose thumb of `size` runs from left to right - size; returns the new value.
    static float HorizontalScrollbar(const Rect& rect, float value, float size, float left, float right);

    // --- focus, names, events
    static void SetNextControlName(const std::string& name);
    // Name of the control holding keyboard focus (a text being edited), or empty.
    static std::string GetNameOfFocusedControl();
    static void DropKeyboardFocus();
    // True when the last text field's edit ended this frame (Return or focus lost).
    static bool lastFieldCommitted();
    static const GUIEvent& currentEvent();
    // The rectangle of the last control, in the coordinates of its window or area.
    static Rect GetLastRect();
    // Set when a control changed a value during this frame; code may clear it.
    static bool changed();
    static void setChanged(bool c);
    // Tint for the text of the controls that follow.
    static Color color();
    static void setColor(Color c);
    // The pointer is over a window or area; a text field is being edited.
    static bool pointerOverGUI();
    static bool textInputActive();

    // The controls of the last finished GUI frame, in drawing order.
    static const std::vector<GUIControl>& controls();
    // The centre (screen pixels, origin top-left) of the last frame's control with this text:
    // a clickable one first, exact text before a text that starts with it. False when none.
    static bool FindControl(const std::string& text, Vector2& centre);

    // True when a GUI frame ran during this engine frame (its hover state is this frame's).
    static bool ranThisFrame();
    // The mouse buttons (0, 1, 2, in that order) that went down this frame while the pointer lay
    // inside the last control's rectangle.
    static std::vector<int> MouseButtonsDownOverLastRect();
    // A texture stretched over a rectangle (coordinates of the current window or area); a texture
    // without pixels, or a headless frame, takes the place and draws nothing.
    static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture2D>& texture);

    static void Reset();
};

// Draws only the visible rows of a long list of equal-height rows inside a scroll view:
//   GUIListClipper clip(count);
//   while (clip.Step()) for (int i = clip.DisplayStart; i < clip.DisplayEnd; ++i) draw row i;
class GUIListClipper {
public:
    explicit GUIListClipper(int count);
    ~GUIListClipper();
    GUIListClipper(const GUIListClipper&) = delete;
    GUIListClipper& operator=(const GUIListClipper&) = delete;
    bool Step();
    int DisplayStart = 0;
    int DisplayEnd = 0;

private:
    ImGuiListClipper* clipper_;
};

}  // namespace engine
