#include "editor/BaseWindow.h"

#include <cmath>

#include "editor/REMain.h"
#include "editor/RESettings.h"
#include "engine/core/Application.h"
#include "engine/gui/GUI.h"

using engine::GUI;
using engine::Rect;

namespace RunEdit {

BaseWindow::BaseWindow() : m_MainInstance(REMain::Instance) {}

void BaseWindow::AddWindowToList(const std::shared_ptr<BaseWindow>& window) {
    if (!m_Windows) m_Windows = std::make_unique<std::vector<std::shared_ptr<BaseWindow>>>();
    m_Windows->push_back(window);
}

void BaseWindow::RemoveWindowFromList(const BaseWindow* window) {
    if (!m_Windows) return;
    for (auto it = m_Windows->begin(); it != m_Windows->end(); ++it)
        if (it->get() == window) {
            m_Windows->erase(it);
            return;
        }
}

void BaseWindow::DrawAllWindows() {
    if (!m_Windows) return;
    // A window's content may open another window (which appends to the list): draw a copy.
    auto windows = *m_Windows;
    for (size_t i = 0; i < windows.size(); ++i) windows[i]->_OnGUI(static_cast<int>(i));
}

void BaseWindow::ReportResolutionChange() {
    if (!m_Windows) return;
    for (auto windows = *m_Windows; auto& w : windows) w->OnScreenSizeChanged();
}

void BaseWindow::ReportRefreshRequired() {
    if (!m_Windows) return;
    for (auto windows = *m_Windows; auto& w : windows) w->OnRequiresRefresh();
}

void BaseWindow::DestroyAllWindows() {
    m_Windows.reset();
}

void BaseWindow::SetGeometry(const std::string& title, const Rect& window, float dragWidth) {
    m_WindowName = title;
    m_WindowRect = window;
    m_DragAreaRect = Rect(0, 0, dragWidth, 28);
    UpdateCloseButtonRect();
}

void BaseWindow::UpdateCloseButtonRect() {
    m_CloseButtonRect = Rect(m_WindowRect.width - 25, 5, CloseButtonWidth, CloseButtonHeight);
}

void BaseWindow::Defer(std::function<void()> action) {
    // The controller of the moment runs it (the one the window was made with may be gone); without
    // one there is no GUI pass to protect, so it runs at once.
    REMain* main = REMain::Instance;
    if (!main) {
        action();
        return;
    }
    std::weak_ptr<BaseWindow> weak = weak_from_this();
    main->PendingGUIOperations.push_back([weak, action = std::move(action)] {
        if (weak.lock()) action();
    });
}

void BaseWindow::_OnGUI(int index) {
    if (!m_IsOpen) return;
    m_WindowRect = GUI::Window(
        index, m_WindowRect, [this](int id) { _DrawWindow(id); }, m_WindowName);
}

void BaseWindow::_DrawWindow(int) {
    GUI::DragWindow(m_DragAreaRect);
    m_CurrentMousePos = GUI::currentEvent().mousePosition;
    if (GUI::Button(m_CloseButtonRect, "X")) _Close();
    GUI::Space(8);
}

void BaseWindow::_Close() {
    Defer([this] { m_IsOpen = false; });
}

void BaseWindow::Open() {
    m_IsOpen = true;
    const float W = static_cast<float>(engine::Screen::width()),
                H = static_cast<float>(engine::Screen::height());
    if (m_WindowRect.x < -m_WindowRect.width) m_WindowRect.x = 0;
    if (m_WindowRect.x >= W - 10) m_WindowRect.x = W - m_WindowRect.width;
    if (m_WindowRect.y < 0) m_WindowRect.y = 0;
    if (m_WindowRect.y >= H - 10) m_WindowRect.y = H - m_WindowRect.height;
    StepAsideFromOpenWindows(W);
}

const BaseWindow* BaseWindow::OpenWindowAtCorner(float x, float y) const {
    if (!m_Windows) return nullptr;
    for (const auto& w : *m_Windows)
        if (w.get() != this && w->m_IsOpen && std::abs(w->m_WindowRect.x - x) < 1.0f &&
            std::abs(w->m_WindowRect.y - y) < 1.0f)
            return w.get();
    return nullptr;
}

void BaseWindow::StepAsideFromOpenWindows(float W) {
    // The explorers and the log window share one corner: opened together, the later one would
    // hide the earlier. It moves beside it (left of the hierarchy panel) while there is room, else
    // above it, else a title bar's height down and right, so each window can still be read.
    constexpr float gap = 4.0f;
    const float right = W - static_cast<float>(RESettings::HierarchyWidth);
    Rect& r = m_WindowRect;
    for (size_t tries = 0; tries <= WindowCount(); ++tries) {
        const BaseWindow* other = OpenWindowAtCorner(r.x, r.y);
        if (!other) return;
        const Rect& o = other->m_WindowRect;
        if (o.xMax() + gap + r.width <= right) {
            r.x = o.xMax() + gap;
        } else if (o.y - gap - r.height >= 0.0f) {
            r.y = o.y - gap - r.height;
        } else {
            r.x = o.x + RESettings::WindowHeaderHeight;
            r.y = o.y + RESettings::WindowHeaderHeight;
        }
    }
}

}  // namespace RunEdit
