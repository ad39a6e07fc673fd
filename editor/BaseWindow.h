#pragma once
// The base of the editor's floating windows: one static list of every window made, one window per
// class, a drag strip and an "X" close button each, and a window kept on screen when it opens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"

class REMain;

namespace RunEdit {

class BaseWindow : public std::enable_shared_from_this<BaseWindow> {
public:
    static constexpr int CloseButtonWidth = 20;
    static constexpr int CloseButtonHeight = 20;

    virtual ~BaseWindow() = default;

    // The first window of class T in the list; made (and listed) when there is none. Not opened.
    template <class T>
    static T* GetWindow() {
        if (m_Windows)
            for (const auto& w : *m_Windows)
                if (auto* t = dynamic_cast<T*>(w.get())) return t;
        auto made = std::make_shared<T>();
        T* raw = made.get();
        AddWindowToList(made);
        static_cast<BaseWindow*>(raw)->OnCreated();
        return raw;
    }
    static void AddWindowToList(const std::shared_ptr<BaseWindow>& window);
    static void RemoveWindowFromList(const BaseWindow* window);
    // Draws every open window, in list order, with its list index as its id (inside a GUI pass).
    static void DrawAllWindows();
    static void ReportResolutionChange();
    static void ReportRefreshRequired();
    // Drops every window: the next GetWindow makes fresh ones.
    static void DestroyAllWindows();
    static size_t WindowCount() { return m_Windows ? m_Windows->size() : 0; }

    virtual void _DrawWindow(int index);
    // Shows the window, kept on the screen and clear of an open window standing at its corner.
    virtual void Open();
    virtual void OnScreenSizeChanged() {}
    virtual void OnRequiresRefresh() {}

    void _OnGUI(int index);
    // Queues hiding the window.
    void _Close();
    void UpdateCloseButtonRect();

    bool IsOpen() const { return m_IsOpen; }
    const std::string& WindowName() const { return m_WindowName; }
    const engine::Rect& WindowRect() const { return m_WindowRect; }
    void SetWindowRect(const engine::Rect& r) { m_WindowRect = r; }

protected:
    BaseWindow();
    // Runs once the window is in the list (subscriptions that need the window's handle).
    virtual void OnCreated() {}
    // Sets the title, the rectangle and the drag strip, and the close button from the width.
    void SetGeometry(const std::string& title, const engine::Rect& window, float dragWidth);
    // Queues an action for the controller's next frame (dropped when the window is gone by then);
    // runs it at once without a controller.
    void Defer(std::function<void()> action);
    // Another open window whose top-left corner is at (x, y).
    const BaseWindow* OpenWindowAtCorner(float x, float y) const;
    void StepAsideFromOpenWindows(float screenWidth);

    static inline std::unique_ptr<std::vector<std::shared_ptr<BaseWindow>>> m_Windows;
    REMain* m_MainInstance = nullptr;
    std::string m_WindowName;
    engine::Vector2 m_CurrentMousePos{0.0f};
    engine::Vector2 m_ScrollVector{0.0f};
    engine::Rect m_ScrollViewRect{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Rect m_WindowRect{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Rect m_DragAreaRect{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Rect m_CloseButtonRect{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_IsOpen = false;
};

}  // namespace RunEdit
