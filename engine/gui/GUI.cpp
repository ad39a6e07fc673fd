/*
 * Runs an immediate-mode GUI on ImGui inside the engine's frame. The world's Render hook, or the
 * overlay pass if it comes first, asks for one GUI frame: engine input is copied into ImGui, a
 * full-screen root window opens, behaviours draw through SendGUI, and the frame closes into draw
 * data. The overlay pass then places that data in the window's letterboxed viewport. All of this
 * shares one State, which also keeps window places, scroll positions, focus names and the control
 * list of the last finished frame, used for scripted clicks.
 */
#include "engine/gui/GUI.h"

#include <GL/glew.h>
#include <imgui/backends/imgui_impl_opengl3.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/GUI_local.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/window/Window.h"

namespace engine {

using namespace gui_local;

namespace {

// Must run before ImGui::NewFrame, which reads what is written to io here. It also picks the
// single GUIEvent that behaviours see during the frame.
void FeedInput() {
    ImGuiIO& io = ImGui::GetIO();
    State& s = S();
    float w = static_cast<float>(std::max(1, Screen::width())),
          h = static_cast<float>(std::max(1, Screen::height()));
    io.DisplaySize = ImVec2(w, h);
    // ImGui needs a time step above zero, which a first or repeated frame may not give.
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);

    // The mouse, or the first finger when no mouse button is in use (phones).
    Vector2 m = Input::mousePosition();
    bool buttons[3] = {Input::GetMouseButton(0), Input::GetMouseButton(1), Input::GetMouseButton(2)};
    // Releases count as mouse use too, so on the frame a button goes up the pointer does not jump
    // to a finger.
    bool anyMouse = buttons[0] || buttons[1] || buttons[2] || Input::GetMouseButtonUp(0) ||
                    Input::GetMouseButtonUp(1) || Input::GetMouseButtonUp(2);
    if (!anyMouse && Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        m = t.position;
        // The finger acts as the left button. On the frame it lifts, the button is already up but
        // the position is still the finger's, so ImGui sees the release over the control.
        buttons[0] = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    }
    // Engine positions count up from the bottom edge and ImGui's count down from the top: at
    // height 720, y 700 becomes 20.
    io.MousePos = ImVec2(m.x, h - m.y);
    for (int i = 0; i < 3; ++i) io.MouseDown[i] = buttons[i];
    // The GUI scrolls by notches; the input bridge reports fine units.
    io.MouseWheel = Input::mouseScrollDelta().y / InputBridge::kWheelUnitsPerNotch;
    io.MouseWheelH = Input::mouseScrollDelta().x / InputBridge::kWheelUnitsPerNotch;

    // Keys by engine key code (the key map points ImGui's named keys at them).
    for (int k = 0; k < Input::kMaxKeys; ++k) io.KeysDown[k] = Input::GetKey(static_cast<KeyCode>(k));
    io.KeyCtrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    io.KeyShift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    io.KeyAlt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    if (!Input::inputString().empty()) io.AddInputCharactersUTF8(Input::inputString().c_str());

    // The frame's event, most specific first.
    GUIEvent e;
    e.mousePosition = Vector2(m.x, h - m.y);
    // The scan stops at the first key found, so of several keys pressed in one frame the lowest
    // code is reported. Each later step runs only while the type is still Repaint, so a key press
    // hides a mouse press of the same frame.
    for (int k = 1; k < Input::kMaxKeys && e.keyCode == KeyCode::None; ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(k))) {
            e.type = GUIEventType::KeyDown;
            e.keyCode = static_cast<KeyCode>(k);
        }
    if (e.type == GUIEventType::Repaint) {
        for (int b = 0; b < 3; ++b) {
            if (Input::GetMouseButtonDown(b)) {
                e.type = GUIEventType::MouseDown;
                e.button = b;
                break;
            }
            if (Input::GetMouseButtonUp(b)) {
                e.type = GUIEventType::MouseUp;
                e.button = b;
                break;
            }
        }
    }
    // Touch phases become left-button events only when the mouse is idle; a finger in any other
    // phase leaves the event at Repaint.
    if (e.type == GUIEventType::Repaint && Input::touchCount() > 0 && !anyMouse) {
        TouchPhase p = Input::GetTouch(0).phase;
        if (p == TouchPhase::Began)
            e.type = GUIEventType::MouseDown;
        else if (p == TouchPhase::Ended || p == TouchPhase::Canceled)
            e.type = GUIEventType::MouseUp;
        else if (p == TouchPhase::Moved)
            e.type = GUIEventType::MouseDrag;
    }
    // A drag is reported only when the wheel is still, which leaves a frame with both to the
    // ScrollWheel case below.
    if (e.type == GUIEventType::Repaint && Input::GetMouseButton(0) &&
        glm::length(Input::mouseScrollDelta()) == 0.0f &&
        (io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f))
        e.type = GUIEventType::MouseDrag;
    if (e.type == GUIEventType::Repaint && glm::length(Input::mouseScrollDelta()) > 0.0f)
        e.type = GUIEventType::ScrollWheel;
    s.event = e;
}

// The hook and the overlay both ask for the frame; the frame count check in RunFrameOnce lets
// whichever comes first build it, so SendGUI is not delivered twice.
void RunHook() {
    GUI::RunFrameOnce();
}

// Draws the frame's draw data into the letterboxed logical screen of the window.
void DrawOverlay(const OverlayContext& ctx) {
    State& s = S();
    if (std::strcmp(ctx.backend, "opengl") != 0 || !s.ctx || !s.glReady) return;
    if (s.hook == 0 || !World::HasFrameHook(s.hook)) return;  // no GUI in this scene
    GUI::RunFrameOnce();
    ImDrawData* dd = ImGui::GetDrawData();
    const Rect& vp = ctx.windowViewport;
    if (!dd || !dd->Valid || dd->DisplaySize.x <= 0 || dd->DisplaySize.y <= 0 || vp.width <= 0 ||
        vp.height <= 0)
        return;
    // With no window open, the framebuffer size is worked out from the viewport by assuming equal
    // bars on both sides: x 160 and width 960 give 1280.
    float fbW = Window::isOpen() ? static_cast<float>(Window::drawableWidth()) : vp.x * 2 + vp.width;
    float fbH = Window::isOpen() ? static_cast<float>(Window::drawableHeight()) : vp.y * 2 + vp.height;
    float sx = vp.width / dd->DisplaySize.x, sy = vp.height / dd->DisplaySize.y;
    // The backend draws over the whole framebuffer: widen the display so the GUI lands in the viewport.
    ImVec2 pos = dd->DisplayPos, size = dd->DisplaySize, scale = dd->FramebufferScale;
    dd->FramebufferScale = ImVec2(sx, sy);
    // The backend multiplies display size by scale to get the framebuffer size, so dividing by the
    // scale here makes it come out as fbW by fbH.
    dd->DisplaySize = ImVec2(fbW / sx, fbH / sy);
    // The viewport's y counts from the bottom, so the bar above it is fbH - (y + height). With a
    // 1280x800 framebuffer, a viewport at y 40 of height 720 and a 640x360 GUI, the scale is 2,
    // the display grows to 640x400 and the position moves to -20. GUI row 0 then lands 40 pixels
    // below the top.
    dd->DisplayPos = ImVec2(pos.x - vp.x / sx, pos.y - (fbH - (vp.y + vp.height)) / sy);
    ImGui_ImplOpenGL3_RenderDrawData(dd);
    // The draw data is ImGui's own and can be drawn or read again before the next frame; left
    // widened, a second pass would compute its scale from the wrong size.
    dd->DisplayPos = pos;
    dd->DisplaySize = size;
    dd->FramebufferScale = scale;
}

}  // namespace

// Does nothing once a context exists, so BeginFrame can call it every frame.
void GUI::Init() {
    State& s = S();
    if (s.ctx) return;
    IMGUI_CHECKVERSION();
    // Scripts click the controls of the last frame by their text.
    InputScript::SetClickResolver([](const std::string& text, Vector2& at) {
        Vector2 c;
        if (!FindControl(text, c)) return false;
        at = Vector2(c.x, static_cast<float>(Screen::height()) - c.y);
        return true;
    });
    s.ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window places are the caller's, never a file's
    io.LogFilename = nullptr;
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    // The values are indexes into KeysDown, which FeedInput fills by KeyCode. A key left out here
    // does nothing in ImGui's text fields; the letters serve select all, copy, paste, redo, undo
    // and cut.
    io.KeyMap[ImGuiKey_Tab] = static_cast<int>(KeyCode::Tab);
    io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(KeyCode::LeftArrow);
    io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(KeyCode::RightArrow);
    io.KeyMap[ImGuiKey_UpArrow] = static_cast<int>(KeyCode::UpArrow);
    io.KeyMap[ImGuiKey_DownArrow] = static_cast<int>(KeyCode::DownArrow);
    io.KeyMap[ImGuiKey_PageUp] = static_cast<int>(KeyCode::PageUp);
    io.KeyMap[ImGuiKey_PageDown] = static_cast<int>(KeyCode::PageDown);
    io.KeyMap[ImGuiKey_Home] = static_cast<int>(KeyCode::Home);
    io.KeyMap[ImGuiKey_End] = static_cast<int>(KeyCode::End);
    io.KeyMap[ImGuiKey_Insert] = static_cast<int>(KeyCode::Insert);
    io.KeyMap[ImGuiKey_Delete] = static_cast<int>(KeyCode::Delete);
    io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(KeyCode::Backspace);
    io.KeyMap[ImGuiKey_Space] = static_cast<int>(KeyCode::Space);
    io.KeyMap[ImGuiKey_Enter] = static_cast<int>(KeyCode::Return);
    io.KeyMap[ImGuiKey_Escape] = static_cast<int>(KeyCode::Escape);
    io.KeyMap[ImGuiKey_A] = static_cast<int>(KeyCode::A);
    io.KeyMap[ImGuiKey_C] = static_cast<int>(KeyCode::C);
    io.KeyMap[ImGuiKey_V] = static_cast<int>(KeyCode::V);
    io.KeyMap[ImGuiKey_X] = static_cast<int>(KeyCode::X);
    io.KeyMap[ImGuiKey_Y] = static_cast<int>(KeyCode::Y);
    io.KeyMap[ImGuiKey_Z] = static_cast<int>(KeyCode::Z);
    ImGui::StyleColorsDark();

    // The file is checked first because ImGui asserts on a font it cannot open. The regular font
    // must be added before the others, since ImGui uses the first font of the atlas as its
    // default.
    if (std::filesystem::exists(kFontPath)) s.regular = io.Fonts->AddFontFromFileTTF(kFontPath, kFontPixels);
    if (!s.regular) {
        Log::Warning(std::string("GUI: font missing, using the built-in one: ") + kFontPath);
        s.regular = io.Fonts->AddFontDefault();
    }
    // Bold and small have no fallback and may stay null, so code that pushes them has to check, as
    // LayoutRect does.
    if (std::filesystem::exists(kBoldFontPath))
        s.bold = io.Fonts->AddFontFromFileTTF(kBoldFontPath, kFontPixels);
    if (std::filesystem::exists(kFontPath))
        s.small = io.Fonts->AddFontFromFileTTF(kFontPath, kSmallFontPixels);
    // NewFrame needs a built atlas even when no GL backend runs, as in a headless test; the
    // returned pixels themselves are not used.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas; the GL backend uploads it
}

// The order matters: an open frame is closed while its context lives, then the GL backend is shut
// down, then the context goes. The fresh State also clears the GL flag, so drawing needs
// SetGLEnabled(true) again.
void GUI::Shutdown() {
    State& s = S();
    if (s.inFrame) EndFrame();
    SetGLEnabled(false);
    if (s.ctx) ImGui::DestroyContext(s.ctx);
    s = State{};
}

namespace {
// GL copies of the textures the GUI draws, by texture id; replaced when the pixels change.
struct GLTexture {
    // Zero means no GL texture has been created for this entry yet.
    GLuint name = 0;
    uint64_t version = 0;
};
// Kept outside State, so resetting State does not drop the names; ForgetGLTextures has to delete
// them.
std::map<uint64_t, GLTexture>& GLTextures() {
    static std::map<uint64_t, GLTexture> t;
    return t;
}

// Returns the cached name while the version matches. When the pixels have changed, the same GL
// name is filled again, so nothing leaks and the entry stays valid. Needs a current GL context.
GLuint Upload(const Texture2D& tex) {
    GLTexture& g = GLTextures()[tex.id()];
    if (g.name != 0 && g.version == tex.version()) return g.name;
    if (g.name == 0) glGenTextures(1, &g.name);
    glBindTexture(GL_TEXTURE_2D, g.name);
    // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would treat the
    // texture as incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Reads width * height * 4 bytes; DrawTexture checks that the pixel buffer holds that many
    // before it calls.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex.pixels().data());
    g.version = tex.version();
    return g.name;
}
// Has to run while the GL context is still current. Clearing the map makes the next Upload create
// new names instead of using deleted ones.
void ForgetGLTextures() {
    for (auto& [id, g] : GLTextures())
        if (g.name != 0) glDeleteTextures(1, &g.name);
    GLTextures().clear();
}
}  // namespace

// Removing the old pass first keeps repeated calls from registering the overlay twice. Enabling
// only sets the flag and the pass; the backend itself starts in the next BeginFrame, when an ImGui
// context is sure to exist.
void GUI::SetGLEnabled(bool enabled) {
    State& s = S();
    s.gl = enabled;
    Renderer::RemoveOverlayPass(s.overlay);
    s.overlay = enabled ? Renderer::AddOverlayPass(DrawOverlay) : 0;
    if (!enabled && s.glReady) {
        ForgetGLTextures();
        ImGui_ImplOpenGL3_Shutdown();
        s.glReady = false;
    }
}

// A non-zero id is not enough: a world reset drops the hook while the id stays here, so the world
// is asked as well. This makes it fine to call repeatedly.
void GUI::InstallHook() {
    State& s = S();
    if (s.hook == 0 || !World::HasFrameHook(s.hook))
        s.hook = World::AddFrameHook(World::Phase::Render, RunHook, World::Subsystem::UI);
}

// A zero id also stops DrawOverlay, which would otherwise keep building GUI frames by itself.
void GUI::RemoveHook() {
    State& s = S();
    if (s.hook != 0) World::RemoveFrameHook(s.hook);
    s.hook = 0;
    s.lastControls.clear();  // nothing is drawn any more: nothing to click
}

// Opens a frame in the order ImGui needs: backend, input, NewFrame, then the root window. EndFrame
// must follow; a frame left open is closed here first.
void GUI::BeginFrame() {
    Init();
    State& s = S();
    if (s.inFrame) EndFrame();
    if (s.gl && !s.glReady) s.glReady = ImGui_ImplOpenGL3_Init("#version 330");
    if (s.glReady) ImGui_ImplOpenGL3_NewFrame();
    FeedInput();
    ImGui::NewFrame();
    s.inFrame = true;
    // Names are kept for one more frame, because the focused control may be asked about before it
    // has been drawn again.
    s.previousNames = std::move(s.names);
    s.names.clear();
    s.layout.clear();
    s.frameControls.clear();
    s.changed = false;
    // Areas are named by their order, so counting from zero each frame gives the same area the
    // same ImGui window.
    s.areaCount = 0;
    s.color = Color::White();
    // Controls placed by rectangle outside any window live on a transparent full-screen root.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    // No padding: a control placed at (0, 0, W, H) covers the whole screen.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##gui-root", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove);
    ImGui::PopStyleVar();
    s.root = ImGui::GetCurrentWindow();
    // The base layout. The End calls pop only while more than one is left, so an unmatched End
    // cannot remove it and Top() stays valid during the frame.
    s.layout.push_back({});
}

void GUI::EndFrame() {
    State& s = S();
    if (!s.inFrame) return;
    ImGui::End();  // the root
    ImGui::Render();
    s.inFrame = false;
    // Published only now, so FindControl and controls() see a complete frame rather than one half
    // drawn.
    s.lastControls = std::move(s.frameControls);
    s.frameControls.clear();
}

// Builds a frame even if this engine frame already had one. The count is stored before SendGUI, so
// a RunFrameOnce call made by a behaviour while drawing does not start a nested frame.
void GUI::RunFrame() {
    S().frameRun = Time::frameCount();
    BeginFrame();
    World::SendGUI();
    EndFrame();
}

void GUI::RunFrameOnce() {
    if (S().frameRun != Time::frameCount()) RunFrame();
}

ImDrawData* GUI::drawData() {
    return ImGui::GetDrawData();
}

// ---------------------------------------------------------------- windows

Rect GUI::Window(int id, const Rect& rect, const std::function<void(int)>& content,
                 const std::string& title) {
    // The caller should pass back the rectangle returned last time. If that was (30, 10, 200, 100)
    // and the same comes in, ImGui keeps control and the user can drag; any other value places the
    // window there, so a constant rectangle pulls a dragged window back.
    State& s = S();
    auto it = s.windowRects.find(id);
    // Placed by the caller when new or moved by code; otherwise where the user dragged it.
    if (it == s.windowRects.end() || it->second != rect) {
        ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
        ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height));
    }
    // ImGui takes the id from the part after ###, so a title may change without the window losing
    // its place or focus.
    std::string name = title + "###gui-window" + std::to_string(id);
    // Opaque: the text of a window beneath must not read through this one.
    ImVec4 bg = ImGui::GetStyleColorVec4(ImGuiCol_WindowBg);
    bg.w = 1.0f;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, bg);
    ImGui::Begin(name.c_str(), nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleColor();
    // Content rectangles count from the window's top-left corner, title bar included: a close
    // button placed there must be drawn and pressed, not clipped away under the title.
    ImVec2 p = ImGui::GetWindowPos(), sz = ImGui::GetWindowSize();
    // The false replaces the current clip rectangle instead of intersecting with it, which would
    // still cut off the title bar.
    ImGui::PushClipRect(p, ImVec2(p.x + sz.x, p.y + sz.y), false);
    s.layout.push_back({});
    if (content) content(id);
    s.layout.pop_back();
    ImGui::PopClipRect();
    // Read again because the content may have moved the window through DragWindow.
    p = ImGui::GetWindowPos();
    sz = ImGui::GetWindowSize();
    ImGui::End();
    Rect out(p.x, p.y, sz.x, sz.y);
    s.windowRects[id] = out;
    return out;
}

// Call it from inside a window's content: an invisible button covers the strip and, while held,
// the window follows the mouse by each frame's movement. The cursor is put back, so the strip
// takes no room in the layout.
void GUI::DragWindow(const Rect& strip) {
    ImVec2 saved = ImGui::GetCursorPos();
    ImGui::SetCursorPos(ImVec2(strip.x, strip.y));
    // ImGui does not accept an invisible button of zero size, hence the minimum of 1.
    ImGui::InvisibleButton(NextId("drag").c_str(),
                           ImVec2(std::max(1.0f, strip.width), std::max(1.0f, strip.height)));
    if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f)) {
        ImVec2 d = ImGui::GetIO().MouseDelta;
        ImVec2 wp = ImGui::GetWindowPos();
        ImGui::SetWindowPos(ImVec2(wp.x + d.x, wp.y + d.y));
    }
    ImGui::SetCursorPos(saved);
}

void GUI::BeginArea(const Rect& rect, const GUIStyle* style) {
    State& s = S();
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height));
    // A click on a panel never lifts it over the windows.
    ImGuiWindowFlags f = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (!(style && style->box)) f |= ImGuiWindowFlags_NoBackground;
    std::string name = "##gui-area" + std::to_string(s.areaCount++);
    // A missing style or a negative padding keeps ImGui's default. The value is needed only while
    // Begin runs, so it is popped right after and does not reach windows opened inside.
    const bool padded = style && style->padding >= 0.0f;
    if (padded) ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(style->padding, style->padding));
    ImGui::Begin(name.c_str(), nullptr, f);
    if (padded) ImGui::PopStyleVar();
    // A panel that appears after a window (an inspector on a selection) goes behind it, still over
    // the full-screen root that takes the clicks on nothing.
    if (ImGui::IsWindowAppearing()) {
        ImGui::BringWindowToDisplayBack(ImGui::GetCurrentWindow());
        // The last one sent back lies lowest, so the root must come second: root, then this area,
        // then the windows.
        if (s.root) ImGui::BringWindowToDisplayBack(s.root);
    }
    s.layout.push_back({});
}

void GUI::EndArea() {
    State& s = S();
    if (s.layout.size() > 1) s.layout.pop_back();
    ImGui::End();
}

// ---------------------------------------------------------------- groups

void GUI::BeginHorizontal(const GUIStyle*) {
    PreItem();
    Layout l;
    l.horizontal = true;
    // If the parent is at 5, the group counts from 5 and the parent goes on at 1005, so one more
    // control in the group does not shift the ids after it.
    l.controls = Top().controls;
    Top().controls += 1000;  // the group's controls take their own id range
    S().layout.push_back(l);
    ImGui::BeginGroup();
}

// The layout is popped before PostItem, so the whole group is finished as one item of the outer
// layout.
void GUI::EndHorizontal() {
    ImGui::EndGroup();
    State& s = S();
    if (s.layout.size() > 1) s.layout.pop_back();
    PostItem();
}

void GUI::BeginVertical(const GUIStyle*) {
    PreItem();
    Layout l;
    l.controls = Top().controls;
    Top().controls += 1000;
    S().layout.push_back(l);
    ImGui::BeginGroup();
}

// Closing a group does not depend on its direction, so both kinds share one ending.
void GUI::EndVertical() {
    EndHorizontal();
}

Vector2 GUI::BeginScrollView(Vector2 scroll, const GUIOptions& options, const GUIStyle* style) {
    State& s = S();
    PreItem();
    std::string id = NextId("scroll");
    ImVec2 size(WidthOf(options), OptionValue(options, GUIOption::Kind::Height, 0.0f));
    // Taken before BeginChild, because ImGui hashes ids with the current window and would give
    // another key inside the child.
    const ImGuiID key = ImGui::GetID(id.c_str());  // the child's own id in this window
    ImGui::BeginChild(id.c_str(), size, style && style->box, ImGuiWindowFlags_HorizontalScrollbar);
    Vector2 now(ImGui::GetScrollX(), ImGui::GetScrollY());
    auto it = s.scrolls.find(key);
    // The caller hands back the position returned last time. With 40 stored, passing 40 lets the
    // user's scrolling stand, while passing 0 jumps to the top. The first call has nothing stored
    // to compare with, so its argument is not applied.
    if (it != s.scrolls.end() && it->second != scroll) {
        // The caller moved it: scroll there (ImGui applies it from the next frame).
        ImGui::SetScrollX(scroll.x);
        ImGui::SetScrollY(scroll.y);
        now = scroll;
    }
    s.scrolls[key] = now;
    s.layout.push_back({});
    return now;
}

void GUI::EndScrollView() {
    State& s = S();
    if (s.layout.size() > 1) s.layout.pop_back();
    ImGui::EndChild();
    PostItem();
}

Rect GUI::LayoutRect(const std::string& text, const GUIStyle* style) {
    PreItem();
    // Measured in the font the text will be drawn in (a bold text is wider).
    const bool bold = style && style->bold && S().bold;
    if (bold) ImGui::PushFont(S().bold);
    ImVec2 size = ImGui::CalcTextSize(text.c_str());
    if (bold) ImGui::PopFont();
    // Takes up the text's room without drawing it, so the caller can draw there itself.
    ImGui::Dummy(size);
    PostItem();
    return S().lastRect;
}

void GUI::Space(float pixels) {
    PreItem();
    // The gap runs along the layout: Space(10) is 10 by 0 in a row and 0 by 10 in a column.
    ImGui::Dummy(Top().horizontal ? ImVec2(pixels, 0.0f) : ImVec2(0.0f, pixels));
}

// ---------------------------------------------------------------- focus and events

void GUI::SetNextControlName(const std::string& name) {
    S().pendingName = name;
}

// Empty when no control is active or the active one was given no name.
std::string GUI::GetNameOfFocusedControl() {
    State& s = S();
    if (!s.ctx) return "";
    ImGuiID active = ImGui::GetActiveID();
    if (active == 0) return "";
    if (auto it = s.names.find(active); it != s.names.end()) return it->second;
    if (auto it = s.previousNames.find(active); it != s.previousNames.end()) return it->second;
    return "";
}

void GUI::DropKeyboardFocus() {
    if (S().ctx) ImGui::ClearActiveID();
}

bool GUI::lastFieldCommitted() {
    return S().committed;
}

// During a frame the mouse position is made relative to the window being drawn: mouse x 300 in a
// window at 250 gives 50. The reference is to shared state, so a later call from another window
// changes what it shows.
const GUIEvent& GUI::currentEvent() {
    State& s = S();
    if (s.inFrame) {
        ImVec2 wp = ImGui::GetWindowPos();
        ImVec2 m = ImGui::GetIO().MousePos;
        s.event.mousePosition = Vector2(m.x - wp.x, m.y - wp.y);
    }
    return s.event;
}

Rect GUI::GetLastRect() {
    return S().lastRect;
}
bool GUI::changed() {
    return S().changed;
}
void GUI::setChanged(bool c) {
    S().changed = c;
}
Color GUI::color() {
    return S().color;
}
void GUI::setColor(Color c) {
    S().color = c;
}

// The root covers the whole screen and would make this true everywhere, so it does not count as a
// window; controls placed on it still count through the item check.
bool GUI::pointerOverGUI() {
    State& s = S();
    if (!s.ctx) return false;
    ImGuiWindow* hovered = GImGui->HoveredWindow;
    return (hovered && hovered != s.root) || ImGui::IsAnyItemHovered();
}

// InputTextState keeps the id of the last edited field after it loses focus, so it must also match
// the active control.
bool GUI::textInputActive() {
    // The active control is a text edit (io.WantTextInput lags a frame behind).
    return S().ctx && GImGui->ActiveId != 0 && GImGui->InputTextState.ID == GImGui->ActiveId;
}

const std::vector<GUIControl>& GUI::controls() {
    return S().lastControls;
}

// Searches the last finished frame and gives the centre in GUI coordinates; centre is left
// untouched when nothing matches.
bool GUI::FindControl(const std::string& text, Vector2& centre) {
    const auto& list = S().lastControls;
    auto clickable = [](GUIControl::Kind k) {
        return k == GUIControl::Kind::Button || k == GUIControl::Kind::Toggle ||
               k == GUIControl::Kind::SelectionItem;
    };
    const GUIControl* best = nullptr;
    int bestRank = 4;
    for (const auto& c : list) {
        bool exact = c.text == text;
        if (!exact && c.text.rfind(text, 0) != 0) continue;
        // Lower is better: 0 clickable and exact, 1 clickable prefix, 2 other exact, 3 other
        // prefix. For "Play", a button "Play again" scores 1 and beats a label "Play" at 2. On
        // equal ranks the control drawn first wins.
        int rank = (clickable(c.kind) ? 0 : 2) + (exact ? 0 : 1);
        if (rank < bestRank) best = &c, bestRank = rank;
    }
    if (!best) return false;
    centre = Vector2(best->rect.x + best->rect.width * 0.5f, best->rect.y + best->rect.height * 0.5f);
    return true;
}

bool GUI::ranThisFrame() {
    return S().ctx && S().frameRun == Time::frameCount();
}

std::vector<int> GUI::MouseButtonsDownOverLastRect() {
    std::vector<int> out;
    Rect r = S().lastRect;
    Vector2 m = currentEvent().mousePosition;
    // The right and bottom edges are outside, so two touching rectangles do not both claim a click
    // on their shared edge.
    if (m.x < r.x || m.y < r.y || m.x >= r.x + r.width || m.y >= r.y + r.height) return out;
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButtonDown(b)) out.push_back(b);
    return out;
}

void GUI::DrawTexture(const Rect& rect, const std::shared_ptr<Texture2D>& texture) {
    State& s = S();
    CursorKeeper keep;
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    ImVec2 size(std::max(1.0f, rect.width), std::max(1.0f, rect.height));
    // Four bytes per pixel: a 2x2 texture needs 16. A shorter buffer would make Upload read past
    // its end.
    bool drawable = texture && texture->width() > 0 && texture->height() > 0 &&
                    texture->pixels().size() >= static_cast<size_t>(texture->width() * texture->height() * 4);
    if (s.glReady && drawable) {
        // Rows are stored bottom first: flip the texture coordinates.
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(Upload(*texture))), size,
                     ImVec2(0, 1), ImVec2(1, 0));
    } else {
        // Without GL or usable pixels the same room is still taken, so the layout is equal with
        // and without drawing.
        ImGui::Dummy(size);
    }
    PostItem();
    Record(GUIControl::Kind::Label, texture ? texture->name : std::string());
}

// Owns the ImGui clipper until the destructor; a negative count is treated as an empty list.
GUIListClipper::GUIListClipper(int count) : clipper_(new ImGuiListClipper()) {
    clipper_->Begin(std::max(0, count));
}

GUIListClipper::~GUIListClipper() {
    delete clipper_;
}

// Call in a loop until false, drawing rows from DisplayStart up to but not including DisplayEnd.
// ImGui may hand out several ranges, such as a first row used to measure the height.
bool GUIListClipper::Step() {
    if (!clipper_->Step()) return false;
    DisplayStart = clipper_->DisplayStart;
    DisplayEnd = clipper_->DisplayEnd;
    return true;
}

// The next BeginFrame builds a new context through Init.
void GUI::Reset() {
    // Forgets windows, names and hooks too, so each test starts where its code puts things.
    Shutdown();
}

}  // namespace engine
