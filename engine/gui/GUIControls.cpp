// The GUI's laid-out controls and the controls placed at a rectangle.
#include <imgui/imgui.h>
#include <imgui/imgui_stdlib.h>

#include <cmath>

#include "engine/gui/GUI_local.h"

namespace engine {

using namespace gui_local;

// ---------------------------------------------------------------- controls

void GUI::Label(const std::string& text, const GUIStyle* style, const GUIOptions& options) {
    // PreItem has to run before anything is drawn, because in a horizontal group it issues the
    // SameLine that puts this control beside the previous one.
    PreItem();
    StyleScope scope(style);
    float w = WidthOf(options);
    if (w > 0.0f) {
        // The wrap position is a window x, not a width: with the cursor at 8 and a width of 120,
        // text wraps at 128. Without a width, or with ExpandWidth (a tiny negative number), the
        // text stays unwrapped.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopTextWrapPos();
    } else {
        ImGui::TextUnformatted(text.c_str());
    }
    Record(GUIControl::Kind::Label, text);
    PostItem();
}

// ImGui hides what follows "##" but hashes the whole label, so "Save##button3" shows "Save" and
// two buttons with the same text stay distinct. The number counts controls within the window, so
// drawing an extra control earlier shifts the ids after it.
bool GUI::Button(const std::string& text, const GUIStyle* style, const GUIOptions& options) {
    PreItem();
    StyleScope scope(style);
    std::string label = text + NextId("button");
    bool clicked = ImGui::Button(label.c_str(),
                                 ImVec2(WidthOf(options), OptionValue(options, GUIOption::Kind::Height, 0)));
    // TextCut measures the last item in the current font, so it must run while the StyleScope is
    // alive and before another item is drawn. With 4 pixels of padding a 100 pixel button has room
    // for 92.
    Record(GUIControl::Kind::Button, text, TextCut(text));
    PostItem();
    if (clicked) S().changed = true;
    return clicked;
}

// The caller's value is not modified; the flipped one is returned in the frame of the click.
// Options have no effect here.
bool GUI::Toggle(bool value, const std::string& text, const GUIOptions&) {
    PreItem();
    StyleScope scope(nullptr);
    std::string label = text + NextId("toggle");
    bool v = value;
    if (ImGui::Checkbox(label.c_str(), &v)) S().changed = true;
    Record(GUIControl::Kind::Toggle, text);
    PostItem();
    return v;
}

namespace {
// Edits a copy of the text, so the caller has to keep the returned string and pass it in again
// next frame.
std::string Field(const std::string& text, const GUIOptions& options, bool multiline) {
    State& s = S();
    PreItem();
    StyleScope scope(nullptr);
    std::string id = NextId(multiline ? "area" : "field");
    std::string buf = text;
    float w = WidthOf(options);
    bool edited;
    if (multiline) {
        // Without a Height option the box holds three lines plus 8 pixels: 53 for a line height of
        // 15.
        float h = OptionValue(options, GUIOption::Kind::Height, ImGui::GetTextLineHeight() * 3.0f + 8.0f);
        edited = ImGui::InputTextMultiline(id.c_str(), &buf, ImVec2(w, h));
    } else {
        if (w != 0.0f) ImGui::SetNextItemWidth(w);
        edited = ImGui::InputText(id.c_str(), &buf);
    }
    if (edited) s.changed = true;
    // Asks about the last item, so it must directly follow the input widget. Each field overwrites
    // the flag, which is set when editing stops even if the text is unchanged.
    s.committed = ImGui::IsItemDeactivated();
    Record(multiline ? GUIControl::Kind::TextArea : GUIControl::Kind::TextField, buf);
    PostItem();
    return buf;
}
}  // namespace

std::string GUI::TextField(const std::string& text, const GUIOptions& options) {
    return Field(text, options, false);
}

std::string GUI::TextArea(const std::string& text, const GUIOptions& options) {
    return Field(text, options, true);
}

int GUI::SelectionGrid(int selected, const std::vector<std::string>& items, int xCount, const GUIStyle* style,
                       const GUIOptions& options) {
    State& s = S();
    PreItem();
    StyleScope scope(style);
    // At least one column, since the count is used below as a divisor and a modulus.
    int cols = std::max(1, xCount);
    std::string id = NextId("grid");
    ImGui::PushID(id.c_str());
    // The group makes the whole grid one item, so PostItem stores the bounds of all cells and a
    // following SameLine lands beside the grid.
    ImGui::BeginGroup();
    float total = WidthOf(options);
    if (total <= 0.0f) total = ImGui::GetContentRegionAvail().x;
    float spacing = ImGui::GetStyle().ItemSpacing.x;
    // The gaps between columns are taken off first: 320 pixels, 3 columns and a spacing of 8 give
    // (320 - 16) / 3, about 101 per cell.
    float cell = std::max(1.0f, (total - spacing * static_cast<float>(cols - 1)) / static_cast<float>(cols));
    int result = selected;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % static_cast<size_t>(cols) != 0) ImGui::SameLine();
        // The index as id lets items with equal text coexist.
        ImGui::PushID(static_cast<int>(i));
        // The highlight follows the index passed in, so a click shows once the caller passes the
        // result back. Clicking the selected item also counts as a change.
        if (ImGui::Selectable(items[i].c_str(), static_cast<int>(i) == selected, 0, ImVec2(cell, 0.0f))) {
            result = static_cast<int>(i);
            s.changed = true;
        }
        Record(GUIControl::Kind::SelectionItem, items[i]);
        ImGui::PopID();
    }
    ImGui::EndGroup();
    ImGui::PopID();
    PostItem();
    return result;
}

// Skips PreItem, so it neither joins a horizontal row nor counts as a layout item; the
// CursorKeeper puts the layout cursor back on return.
void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle* style) {
    CursorKeeper keep;
    StyleScope scope(style);
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    ImGui::PushTextWrapPos(rect.x + rect.width);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    Record(GUIControl::Kind::Label, text);
    PostItem();
}

bool GUI::Button(const Rect& rect, const std::string& text, const GUIStyle* style) {
    CursorKeeper keep;
    StyleScope scope(style);
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    std::string label = text + NextId("rbutton");
    bool clicked = ImGui::Button(label.c_str(), ImVec2(rect.width, rect.height));
    Record(GUIControl::Kind::Button, text, TextCut(text));
    PostItem();
    if (clicked) S().changed = true;
    return clicked;
}

// The value marks the thumb's left end: for left 0, right 100 and size 25 it runs from 0 to 75. An
// out-of-range value comes back clamped, but only a drag sets the changed flag.
float GUI::HorizontalScrollbar(const Rect& rect, float value, float size, float left, float right) {
    CursorKeeper keep;
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    ImGui::SetNextItemWidth(rect.width);
    float lo = std::min(left, right - size), hi = std::max(left, right - size);
    float v = math::Clamp(value, lo, hi);
    std::string id = NextId("hbar");
    // The bar fills its rectangle and its thumb takes size's share of the width.
    float padY = std::max(0.0f, (rect.height - ImGui::GetFontSize()) * 0.5f);
    float range = std::fabs(right - left);
    float thumb = range > 0.0f ? rect.width * std::min(1.0f, size / range) : 10.0f;
    // A slider is as tall as its font plus twice this padding: a 25 pixel rectangle and a 15 pixel
    // font need 5. The thumb is 50 pixels for a 200 pixel bar showing 25 of 100, and never under
    // 10.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, padY));
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, std::max(10.0f, thumb));
    bool moved = ImGui::SliderFloat(id.c_str(), &v, lo, hi, "");
    ImGui::PopStyleVar(2);
    if (moved) S().changed = true;
    // Listed by its value as text, so 12.5 appears as "12.500".
    Record(GUIControl::Kind::Scrollbar, FloatText(v));
    PostItem();
    return v;
}

}  // namespace engine
