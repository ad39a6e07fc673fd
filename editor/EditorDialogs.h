#pragma once
// The editor's small windows: the three name dialogs (create a segment, create a tile, rename),
// the log window and the global coin settings.
#include <memory>
#include <string>
#include <vector>

#include "editor/BaseWindow.h"
#include "editor/REGUIFloatWidget.h"

class RESegmentInstance;

namespace RunEdit {

// What the name dialogs share: one line for the name, the duplicate check against a list of names
// and a button that acts when the name is free and well formed.
class NameDialog : public BaseWindow {
public:
    void _DrawWindow(int index) override;
    // The name conflicts when some entry of the dialog's list has it exactly (letter case counts).
    bool IsConflicting(const std::string& name) const;
    // Empty when the name may be used; otherwise what is wrong with it. A name needs a character
    // other than white space, no control characters and at most 64 bytes: it goes into record texts
    // and server requests.
    static std::string CheckName(const std::string& name);
    static constexpr size_t MaxNameLength = 64;

    const std::string& TypedName() const { return m_Typed; }
    void SetTypedName(const std::string& name) { m_Typed = name; }
    bool ShowsConflict() const { return m_IsConflicting; }
    const std::string& Problem() const { return m_Problem; }
    // What pressing the button does: runs the action when the check passes (true).
    bool Submit();

protected:
    virtual std::vector<std::string> NamesInUse() const = 0;
    virtual void Act(const std::string& name) = 0;
    virtual std::string ButtonText() const = 0;
    void Check(const std::string& name);

    std::string m_Typed;
    bool m_IsConflicting = false;
    std::string m_Problem;
};

class CreateSegmentDialog : public NameDialog {
public:
    CreateSegmentDialog();
    void Open() override;

protected:
    std::vector<std::string> NamesInUse() const override;
    void Act(const std::string& name) override;
    std::string ButtonText() const override { return "Create"; }
};

class CreateTileDialog : public NameDialog {
public:
    CreateTileDialog();
    void Open() override;
    // The segment the new tile goes into; none: into the workspace.
    std::weak_ptr<RESegmentInstance> SegmentToAddTo;

protected:
    std::vector<std::string> NamesInUse() const override;
    void Act(const std::string& name) override;
    std::string ButtonText() const override { return "Create"; }
};

class RenameDialog : public NameDialog {
public:
    RenameDialog();
    void Open() override;
    bool IsTile = false;
    std::string OriginalName;

protected:
    std::vector<std::string> NamesInUse() const override;
    void Act(const std::string& name) override;
    std::string ButtonText() const override { return "Rename"; }
};

class DebugLogWindow : public BaseWindow {
public:
    static constexpr int WindowWidth = 400;
    static constexpr int WindowHeight = 400;
    DebugLogWindow();
    void _DrawWindow(int index) override;
};

class GlobalCoinSettingsWindow : public BaseWindow {
public:
    GlobalCoinSettingsWindow();
    void _DrawWindow(int index) override;

private:
    REGUIFloatWidget m_CoinHeightCurve, m_CoinLength, m_CoinsPerSet;
};

}  // namespace RunEdit
