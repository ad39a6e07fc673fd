/*
 * Draws the editor's small windows and turns what is typed in them into calls on REMain,
 * REDataStore and RESettings. A name dialog follows one path: Open fills in a starting name, an
 * edit goes through Check, and Submit checks again before it calls the dialog's Act and closes.
 * The derived dialogs differ in the starting name, the list of taken names and the action. The
 * coin window compares its fields with the settings at each draw.
 */
#include "editor/EditorDialogs.h"

#include <cmath>

#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/RESettings.h"
#include "engine/core/Application.h"
#include "engine/gui/GUI.h"

using engine::Color;
using engine::GUI;
using engine::Rect;

namespace RunEdit {

namespace {
float ScreenH() {
    return static_cast<float>(engine::Screen::height());
}
// The dialogs sit in the middle of the screen; W/2 and H/2 are whole pixels.
Rect Centred(float w, float h) {
    // Integer division drops the half pixel: a screen 1365 wide gives 682, and a dialog 400 wide
    // then starts at 482.
    return Rect(static_cast<float>(engine::Screen::width() / 2) - w / 2,
                static_cast<float>(engine::Screen::height() / 2) - h / 2, w, h);
}
}  // namespace

// ------------------------------------------------------------------ name dialogs

std::string NameDialog::CheckName(const std::string& name) {
    if (name.find_first_not_of(" \t\r\n\v\f") == std::string::npos)
        return "A name needs a visible character.";
    // Read as unsigned, since bytes from 0x80 up, as in UTF-8 letters, would be negative in a
    // signed char and fall below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return "A name cannot hold control characters.";
    // size() counts bytes, so a letter that takes two bytes in UTF-8 uses two of the 64.
    if (name.size() > MaxNameLength) return "A name can have at most 64 characters.";
    return {};
}

bool NameDialog::IsConflicting(const std::string& name) const {
    for (const auto& n : NamesInUse())
        if (n == name) return true;
    return false;
}

// A conflict leaves the problem text empty, so the window shows one message at most.
void NameDialog::Check(const std::string& name) {
    m_IsConflicting = IsConflicting(name);
    m_Problem = m_IsConflicting ? std::string() : CheckName(name);
}

// Checks again because the text may not have been checked yet: SetTypedName and Open store a name
// without Check, and the lists may have changed since the last edit. A refused name leaves the
// window open with the reason showing.
bool NameDialog::Submit() {
    Check(m_Typed);
    if (m_IsConflicting || !m_Problem.empty()) return false;
    Act(m_Typed);
    _Close();
    return true;
}

void NameDialog::_DrawWindow(int index) {
    BaseWindow::_DrawWindow(index);
    // One line: a line break or a tab in a name would end up in the record texts.
    std::string text = GUI::TextField(m_Typed, {engine::GUIOption::ExpandWidth()});
    if (text != m_Typed) {
        m_Typed = text;
        Check(m_Typed);
    }
    GUI::Space(20);
    if (m_IsConflicting) GUI::Label("Name already in use.");
    if (!m_Problem.empty()) GUI::Label(m_Problem);
    if (GUI::Button(ButtonText())) Submit();
}

CreateSegmentDialog::CreateSegmentDialog() {
    SetGeometry("Create Segment", Centred(RESettings::DialogWidth, RESettings::DialogHeight), 375);
}

// The number is the list's size, not a search for a free one: two segments give "New Segment 2"
// even if that name is taken. Nothing is checked here, so Submit is what refuses it.
void CreateSegmentDialog::Open() {
    size_t n = REMain::Instance ? REMain::Instance->GetMasterSegmentList().size() : 0;
    m_Typed = "New Segment " + std::to_string(n);
    m_IsConflicting = false;
    m_Problem.clear();
    BaseWindow::Open();
}

std::vector<std::string> CreateSegmentDialog::NamesInUse() const {
    std::vector<std::string> out;
    if (REMain::Instance)
        for (const auto& s : REMain::Instance->GetMasterSegmentList()) out.push_back(s->Name());
    return out;
}

void CreateSegmentDialog::Act(const std::string& name) {
    if (REMain::Instance) REMain::Instance->CreateNewSegmentInWorkspace(name);
}

CreateTileDialog::CreateTileDialog() {
    SetGeometry("Create Tile", Centred(RESettings::DialogWidth, RESettings::DialogHeight), 375);
}

// Leaves SegmentToAddTo as it is, so the caller has to set or clear it for each opening.
void CreateTileDialog::Open() {
    size_t n = REMain::Instance ? REMain::Instance->GetMasterTileList().size() : 0;
    m_Typed = "New Tile " + std::to_string(n);
    m_IsConflicting = false;
    m_Problem.clear();
    BaseWindow::Open();
}

std::vector<std::string> CreateTileDialog::NamesInUse() const {
    std::vector<std::string> out;
    if (REMain::Instance)
        for (const auto& t : REMain::Instance->GetMasterTileList()) out.push_back(t->Name);
    return out;
}

void CreateTileDialog::Act(const std::string& name) {
    REMain* main = REMain::Instance;
    if (!main) return;
    // A segment that has since been destroyed locks to null, and the tile goes into the workspace.
    if (auto seg = SegmentToAddTo.lock())
        main->CreateNewTileInSegment(seg, name);
    else
        main->CreateNewTileInWorkspace(name);
}

RenameDialog::RenameDialog() {
    SetGeometry("Rename", Centred(RESettings::DialogWidth, RESettings::DialogHeight), 375);
}

// OriginalName and IsTile have to be set before this call. The unchanged name counts as a conflict
// while the item is in its master list.
void RenameDialog::Open() {
    m_Typed = OriginalName;
    m_IsConflicting = false;
    m_Problem.clear();
    BaseWindow::Open();
}

// Only items of the same kind count, so a tile may take a segment's name.
std::vector<std::string> RenameDialog::NamesInUse() const {
    std::vector<std::string> out;
    if (!REMain::Instance) return out;
    if (IsTile)
        for (const auto& t : REMain::Instance->GetMasterTileList()) out.push_back(t->Name);
    else
        for (const auto& s : REMain::Instance->GetMasterSegmentList()) out.push_back(s->Name());
    return out;
}

void RenameDialog::Act(const std::string& name) {
    // The editor renames its own item when the server answers.
    REDataStore::Instance().Rename(OriginalName, name, IsTile);
}

// ------------------------------------------------------------------ log window

DebugLogWindow::DebugLogWindow() {
    SetGeometry("Logs", Rect(RESettings::ToolboxWidth, ScreenH() - WindowHeight, WindowWidth, WindowHeight),
                375);
}

void DebugLogWindow::_DrawWindow(int index) {
    BaseWindow::_DrawWindow(index);
    const engine::GUIStyle box = engine::GUIStyle::Box();
    m_ScrollVector = GUI::BeginScrollView(m_ScrollVector, {}, &box);
    const auto& logs = REMain::DebugLogs;
    // Up to 5000 lines: only the visible ones are laid out.
    engine::GUIListClipper clip(static_cast<int>(logs.size()));
    while (clip.Step()) {
        for (int i = clip.DisplayStart; i < clip.DisplayEnd; ++i) {
            const RELog& entry = logs[static_cast<size_t>(i)];
            Color c = Color::White();
            if (entry.LType == engine::LogType::Warning) c = Color::Yellow();
            if (entry.LType == engine::LogType::Error || entry.LType == engine::LogType::Exception)
                c = Color::Red();
            GUI::setColor(c);
            GUI::Label(entry.Message);
        }
    }
    // The colour of the last line would stay set, so it is put back to white for whatever is drawn
    // next.
    GUI::setColor(Color::White());
    GUI::EndScrollView();
    m_ScrollViewRect = GUI::GetLastRect();
}

// ------------------------------------------------------------------ global coin settings

GlobalCoinSettingsWindow::GlobalCoinSettingsWindow()
    : m_CoinHeightCurve("Curve Height", RESettings::CoinHeightCurve),
      m_CoinLength("Length", RESettings::CoinLength),
      m_CoinsPerSet("Coins Per Set", static_cast<float>(RESettings::CoinNumberPerSpawn)) {
    SetGeometry("Global Coin Settings",
                Rect(static_cast<float>(engine::Screen::width() / 2) - RESettings::CoinDialogWidth / 2.0f,
                     static_cast<float>(engine::Screen::height() / 2) - RESettings::DialogHeight / 2.0f,
                     RESettings::CoinDialogWidth, RESettings::DialogHeight),
                175);
}

void GlobalCoinSettingsWindow::_DrawWindow(int index) {
    BaseWindow::_DrawWindow(index);
    // The setters raise the coin settings event when a value changes.
    float h = m_CoinHeightCurve.OnDraw();
    if (h != RESettings::CoinHeightCurve) RESettings::SetCoinHeightCurve(h);
    float l = m_CoinLength.OnDraw();
    if (l != RESettings::CoinLength) RESettings::SetCoinLength(l);
    float n = m_CoinsPerSet.OnDraw();
    // The fraction is cut off: 3.9 counts as 3, and while 3 is set nothing is stored.
    int coins = static_cast<int>(std::trunc(n));
    if (coins != RESettings::CoinNumberPerSpawn) {
        // With 5 set and 0 typed, the setter keeps 5, the comparison sees 5 against 0 and the
        // field goes back to 5.
        RESettings::SetCoinNumberPerSpawn(coins);
        // Fewer than one coin is refused: show what holds.
        if (RESettings::CoinNumberPerSpawn != coins)
            m_CoinsPerSet.SetValue(static_cast<float>(RESettings::CoinNumberPerSpawn));
    }
}

}  // namespace RunEdit
