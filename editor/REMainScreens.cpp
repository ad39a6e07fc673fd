// The editor controller's own screens: the phone screen, the quit question, and what the phone and
// desktop screens say about the last download and about the start area of a test run.
#include <cstdio>
#include <ctime>
#include <set>

#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/REUtility.h"
#include "engine/core/Application.h"
#include "engine/gui/GUI.h"
#include "player/SaveData.h"
#include "run/level/KDSegmentManager.h"
#include "run/level/LevelDataReader.h"

namespace {

// The local time in the general date and time form: 12/26/2026 7:46:09 PM.
std::string GeneralDateTime(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  hour, tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

const char* AreaName(enCellSubTheme area) {
    switch (area) {
        case enCellSubTheme::Tutorial:
            return "Tutorial";
        case enCellSubTheme::Park1:
            return "Park";
        default:
            return "City";
    }
}

}  // namespace

// ------------------------------------------------------------------ download and test-run notices

void REMain::RequestDownload() {
    m_DownloadAsked = true;
    REDataStore::Instance().Load();
}

std::string REMain::DownloadProblem() const {
    if (!m_DownloadAsked || m_HasEverDownloaded || REDataStore::IsDownloadingNewData) return {};
    if (!REDataStore::LastLoadFailure.empty()) return "Download failed: " + REDataStore::LastLoadFailure;
    return "The level server sent no tiles or segments.";
}

std::string REMain::TestStartAreaWarning() const {
    // The run's reader: in a test run, once a segment marked to test is listed for one of its test
    // list locations (an Anywhere segment is listed everywhere), every area draws from the test
    // lists alone. A start area whose test list is empty shows an empty road.
    std::set<SegmentSpawnLoc> tested;
    bool anywhere = false;
    for (const auto& seg : m_MasterSegments) {
        if (!seg->ShouldTest() || seg->IsEditorDevVersion() || seg->Tiles().empty()) continue;
        if (seg->SegmentLocation() == SegmentSpawnLoc::Anywhere) anywhere = true;
        tested.insert(seg->SegmentLocation());
    }
    bool testListsRule = anywhere;
    for (SegmentSpawnLoc l : LevelData::kTestListLocations) testListsRule |= tested.count(l) > 0;
    if (!testListsRule || anywhere) return {};

    // Before the tutorial is done runs start in it; afterwards in the park, or in the city once
    // "play again" has picked it (the city or the park at even odds).
    const bool tutorial = !SaveData::CompletedTutorial();
    std::vector<enCellSubTheme> starts =
        tutorial ? std::vector<enCellSubTheme>{enCellSubTheme::Tutorial}
                 : std::vector<enCellSubTheme>{enCellSubTheme::Default, enCellSubTheme::Park1};
    std::string empty;
    for (enCellSubTheme area : starts) {
        if (tested.count(KDSegmentManager::OrdinaryListFor(area))) continue;
        empty += (empty.empty() ? "" : " and ") + std::string(AreaName(area));
    }
    if (empty.empty()) return {};
    return "Warning: no segment marked Test spawns in " + empty + ", where " +
           (tutorial ? "the test run starts (the tutorial is not done)" : "a test run can start") +
           ": the road stays empty there. Mark an Anywhere segment Test too" +
           (tutorial ? ", or finish the tutorial in the game first." : ".");
}

// ------------------------------------------------------------------ the phone screen

void REMain::OnGUI() {
    if (IsInTestingMode) return;
    if (m_AskingToQuit) {
        DrawQuitQuestion();
        return;
    }
    if (UsesDesktopFrame())
        DrawDesktopFrame();
    else
        DrawPhoneScreen();
    HasInteractedWithGUILastFrame = HasInteractedWithGUILastFrame || engine::GUI::pointerOverGUI();
}

void REMain::DrawPhoneScreen() {
    const float W = static_cast<float>(engine::Screen::width()),
                H = static_cast<float>(engine::Screen::height());
    // Uploads that failed stay changed; the designer sees that they are still to go.
    if (FailedUploads > 0)
        engine::GUI::Label(engine::Rect(0.2f * W, 0.42f * H, 0.6f * W, 0.06f * H),
                           "Failed uploads: " + std::to_string(FailedUploads) +
                               " (changed items go again with the next save)");
    if (REDataStore::IsDownloadingNewData) {
        REUtility::Label("Downloading");
        return;
    }
    if (!m_HasEverDownloaded) {
        if (engine::GUI::Button(engine::Rect(0, 0, W, H), "Download"))
            PendingGUIOperations.push_back([this] { RequestDownload(); });
        return;
    }
    const std::string warning = TestStartAreaWarning();
    if (!warning.empty()) {
        const engine::GUIStyle yellow = engine::GUIStyle::Colored(engine::Color::Yellow());
        engine::GUI::Label(engine::Rect(0.05f * W, 0.04f * H, 0.9f * W, 0.14f * H), warning, &yellow);
    }
    TestingSpeed = engine::GUI::HorizontalScrollbar(engine::Rect(0.2f * W, 0.2f * H, 0.6f * W, 0.3f * H),
                                                    TestingSpeed, 0.1f, 0.3f, 0.65f);
    std::string caption;
    if (TestingSpeed > MinTestingSpeed) {
        IsIncrementingSpeed = false;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", TestingSpeed);
        caption = std::string("Speed: ") + buf;
    } else {
        IsIncrementingSpeed = true;
        caption = "Speed: Incrementing";
    }
    engine::GUI::Label(engine::Rect(0.2f * W, 0.3f * H, 0.6f * W, 0.3f * H), caption);
    const float half = static_cast<float>(static_cast<int>(H / 2));
    if (engine::GUI::Button(engine::Rect(0, half, W, half), "Play! " + GeneralDateTime(m_LastUpdateTime)))
        PendingGUIOperations.push_back([this] { StartTest(); });
}

void REMain::DrawQuitQuestion() {
    const float W = static_cast<float>(engine::Screen::width()),
                H = static_cast<float>(engine::Screen::height());
    engine::GUI::Label(engine::Rect(0.1f * W, 0.3f * H, 0.8f * W, 0.1f * H),
                       "Changes are not yet stored on the level server. Quit anyway?");
    if (engine::GUI::Button(engine::Rect(0.1f * W, 0.45f * H, 0.35f * W, 0.1f * H), "Quit"))
        engine::Application::Quit();
    if (engine::GUI::Button(engine::Rect(0.55f * W, 0.45f * H, 0.35f * W, 0.1f * H), "Stay"))
        m_AskingToQuit = false;
}
