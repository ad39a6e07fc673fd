#pragma once
// What the GUI's source files share: the frame's state and the helpers that lay out, style and
// list each control. Not for callers of the GUI.
#include <imgui/imgui.h>
// For what the public interface lacks: a window's clipped rectangle, its place in the drawing
// order, the hovered window, the active text edit and dropping the active control.
#include <imgui/imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/gui/GUI.h"

namespace engine::gui_local {

inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr float kFontPixels = 15.0f;
inline constexpr float kSmallFontPixels = 11.0f;

struct Layout {
    bool horizontal = false;
    int items = 0;
    int controls = 0;  // control counter for stable ids within this window
};

struct State {
    ImGuiContext* ctx = nullptr;
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    ImFont* small = nullptr;
    bool inFrame = false;
    bool gl = false;
    bool glReady = false;
    int hook = 0;
    int overlay = 0;
    int frameRun = -1;
    std::vector<Layout> layout;
    std::string pendingName;
    std::map<ImGuiID, std::string> names, previousNames;
    std::map<int, Rect> windowRects;     // what Window returned last, per id
    std::map<ImGuiID, Vector2> scrolls;  // what BeginScrollView returned last, per view
    GUIEvent event;
    Rect lastRect;
    bool changed = false;
    bool committed = false;
    Color color = Color::White();
    int areaCount = 0;
    ImGuiWindow* root = nullptr;
    std::vector<GUIControl> frameControls, lastControls;
};

inline State& S() {
    static State s;
    return s;
}

inline Layout& Top() {
    State& s = S();
    if (s.layout.empty()) s.layout.push_back({});
    return s.layout.back();
}

// Horizontal groups place each control beside the previous one.
inline void PreItem() {
    Layout& l = Top();
    if (l.horizontal && l.items > 0) ImGui::SameLine();
    ++l.items;
}

inline std::string NextId(const char* kind) {
    return std::string("##") + kind + std::to_string(Top().controls++);
}

// Records the control just drawn: its rectangle, and its name when one was set.
inline void PostItem() {
    State& s = S();
    ImVec2 wp = ImGui::GetWindowPos();
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    s.lastRect = Rect(a.x - wp.x, a.y - wp.y, b.x - a.x, b.y - a.y);
    if (!s.pendingName.empty()) {
        s.names[ImGui::GetItemID()] = s.pendingName;
        s.pendingName.clear();
    }
}

// Lists the control just drawn (its screen rectangle, clipped to its window) for the frame.
inline void Record(GUIControl::Kind kind, const std::string& text, bool clipped = false) {
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    if (w) {
        a.x = std::max(a.x, w->OuterRectClipped.Min.x), a.y = std::max(a.y, w->OuterRectClipped.Min.y);
        b.x = std::min(b.x, w->OuterRectClipped.Max.x), b.y = std::min(b.y, w->OuterRectClipped.Max.y);
    }
    if (b.x <= a.x || b.y <= a.y) return;  // scrolled or clipped out of sight
    S().frameControls.push_back({kind, text, Rect(a.x, a.y, b.x - a.x, b.y - a.y), clipped});
}

inline std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

inline float OptionValue(const GUIOptions& o, GUIOption::Kind k, float fallback) {
    for (const auto& x : o)
        if (x.kind == k) return k == GUIOption::Kind::ExpandWidth ? -FLT_MIN : x.value;
    return fallback;
}

inline float WidthOf(const GUIOptions& o) {
    float w = OptionValue(o, GUIOption::Kind::Width, 0.0f);
    return OptionValue(o, GUIOption::Kind::ExpandWidth, w);
}

// The text of the button just drawn (in the current font) is wider than the room inside it.
inline bool TextCut(const std::string& text) {
    float room = ImGui::GetItemRectSize().x - ImGui::GetStyle().FramePadding.x * 2.0f;
    return ImGui::CalcTextSize(text.c_str(), nullptr, true).x > room + 0.5f;
}

// Style and tint pushed around one control.
struct StyleScope {
    int colors = 0;
    bool font = false;
    StyleScope(const GUIStyle* style) {
        State& s = S();
        Color c = style && style->hasTextColor ? style->textColor : Color::White();
        c = Color(c.r * s.color.r, c.g * s.color.g, c.b * s.color.b, c.a * s.color.a);
        if (c != Color::White()) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
            ++colors;
        }
        if (style && style->hasBackground) {
            const Color& f = style->background;
            auto lighter = [&](float by) {
                return ImVec4(std::min(1.0f, f.r + by), std::min(1.0f, f.g + by), std::min(1.0f, f.b + by),
                              f.a);
            };
            ImGui::PushStyleColor(ImGuiCol_Button, lighter(0.0f));
            ImGui::PushStyleColor(ImGuiCol_ButtonHovered, lighter(0.12f));
            ImGui::PushStyleColor(ImGuiCol_ButtonActive, lighter(0.2f));
            colors += 3;
        }
        ImFont* f = style && style->bold ? s.bold : style && style->small ? s.small : nullptr;
        if (f) {
            ImGui::PushFont(f);
            font = true;
        }
    }
    ~StyleScope() {
        if (colors) ImGui::PopStyleColor(colors);
        if (font) ImGui::PopFont();
    }
};

// Controls placed by rectangle leave the layout cursor where it was.
struct CursorKeeper {
    ImVec2 saved = ImGui::GetCursorPos();
    ~CursorKeeper() { ImGui::SetCursorPos(saved); }
};

}  // namespace engine::gui_local
