/*
 * Tests the build and developer tools: the compile-time stamp, the stopwatch, XML files,
 * screenshots and typed events. Most cases run a tool on real files or through stepped frames,
 * then check the files, the log and the tool's state. Settings and Other supply the XML hooks that
 * the serializer needs, including one that can fail halfway. Time is frozen where a stamp must
 * match exactly, and file cases use temporary folders, apart from the screenshot test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <thread>

#include "Scripts/Config/CurrentCompileTime.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "foundation/tools/CompileTimeChecker.h"
#include "foundation/tools/Events.h"
#include "foundation/tools/QVStopWatchProfiler.h"
#include "foundation/tools/ScreenShotUtility.h"
#include "foundation/tools/XmlSerializer.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace toolstest {
struct Settings {
    std::string name;
    int volume = 0;
    bool operator==(const Settings&) const = default;
};
// Found through the argument's namespace, so it must stay beside Settings. It throws only after
// adding its nodes, which lets a test fail a save when the document is already partly built.
void WriteXml(pugi::xml_node& node, const Settings& s) {
    node.append_child("name").text() = s.name.c_str();
    node.append_child("volume").text() = s.volume;
    if (s.volume < 0) throw std::runtime_error("volume below zero");
}
// Both children are checked before anything is assigned, so a refused node leaves s as it was.
bool ReadXml(const pugi::xml_node& node, Settings& s) {
    if (!node.child("name") || !node.child("volume")) return false;
    s.name = node.child("name").text().as_string();
    s.volume = node.child("volume").text().as_int();
    return true;
}
struct Other {};
// Writes no children, so a saved Other is a well-formed file that the reader for Settings refuses.
void WriteXml(pugi::xml_node&, const Other&) {}
bool ReadXml(const pugi::xml_node&, Other&) {
    return true;
}
}  // namespace toolstest

namespace {

using toolstest::Settings;

// "MM/dd/yyyy HH:mm:ss"
bool IsStamp(const std::string& text) {
    const std::string shape = "00/00/0000 00:00:00";
    // Equal length is settled first, so the loop can index text by the positions of shape.
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
            return false;
    return true;
}

TEST(CompileTimeChecker, BuildWritesTheHeaderTheCheckerWould) {
    EXPECT_TRUE(IsStamp(CurrentCompileTime::Time)) << CurrentCompileTime::Time;
    // The build may have written a newer stamp since this test was compiled: read it from the file.
    std::string written = test::ReadFile(CompileTimeChecker::TargetCodeFile());
    size_t open = written.find('"'), close = written.rfind('"');
    // Fails if there is no quote, where both searches return npos, or just one. Either would make
    // the length below wrap around.
    ASSERT_NE(open, close);
    std::string stamp = written.substr(open + 1, close - open - 1);
    EXPECT_TRUE(IsStamp(stamp)) << stamp;
    // Rebuilding the whole file from its own stamp shows that the build step and GenerateCode
    // agree on every character.
    EXPECT_EQ(written, CompileTimeChecker::GenerateCode(stamp) + "\n");
}

TEST(CompileTimeChecker, RewritesOnlyWhenTheSecondDiffers) {
    test::TempDir dir;
    std::string file = dir.File("CurrentCompileTime.h");
    auto now = std::chrono::system_clock::now();
    // Freezes the clock, so that the stamp taken here and the one the checker takes itself cannot
    // fall in different seconds.
    engine::Time::SetClock([now] { return now; });
    std::string stamp = CompileTimeChecker::NowText();

    CompileTimeChecker stale(file, "04/20/2015 10:27:40");
    EXPECT_EQ(test::ReadFile(file), CompileTimeChecker::GenerateCode(stamp) + "\n");
    // Removed so that the file's mere existence would reveal a rewrite by the next checker, whose
    // stamp equals the current one.
    fs::remove(file);
    CompileTimeChecker current(file, stamp);
    EXPECT_FALSE(fs::exists(file));
}

TEST(QVStopWatchProfiler, LogsElapsedMilliseconds) {
    engine::LogCapture log(true);
    QVStopWatchProfiler watch("load");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    watch.Stop();
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].message;
    const std::string prefix = "Profiler Stopping [load]: ";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    ASSERT_EQ(line.substr(line.size() - 3), " ms");
    double ms = std::stod(line.substr(prefix.size()));
    // The sleep may overrun but does not end early, so only the lower bound can be tested
    // reliably.
    EXPECT_GE(ms, 30.0);
}

TEST(XmlSerializer, RoundTripAndReplacesLongerFiles) {
    test::TempDir dir;
    std::string path = dir.File("s.xml");
    ASSERT_TRUE(XmlSerializer::Serialize(Settings{std::string(500, 'x'), 1}, path));
    ASSERT_TRUE(XmlSerializer::Serialize(Settings{"short", 7}, path));
    // The first save was far longer than the second. Any tail of it left in the file would show up
    // as a run of x.
    EXPECT_EQ(test::ReadFile(path).find("xxx"), std::string::npos);
    auto back = XmlSerializer::Deserialize<Settings>(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (Settings{"short", 7}));
}

TEST(XmlSerializer, FailuresAreReportedAndKeepTheOldFile) {
    test::TempDir dir;
    std::string path = dir.File("s.xml");
    ASSERT_TRUE(XmlSerializer::Serialize(Settings{"kept", 3}, path));
    std::string before = test::ReadFile(path);
    engine::LogCapture log(true);
    // The negative volume makes WriteXml throw. The serializer must turn that into false and an
    // error line, without having touched the existing file.
    EXPECT_FALSE(XmlSerializer::Serialize(Settings{"bad", -1}, path));
    EXPECT_EQ(test::ReadFile(path), before);
    EXPECT_TRUE(log.Contains("volume below zero", engine::LogType::Error));
    // A file where a folder should be: the write itself fails.
    EXPECT_FALSE(XmlSerializer::Serialize(Settings{"x", 1}, path + "/inner.xml"));
    EXPECT_EQ(test::ReadFile(path), before);
}

TEST(XmlSerializer, UnreadableFilesGiveNone) {
    test::TempDir dir;
    EXPECT_FALSE(XmlSerializer::Deserialize<Settings>(dir.File("none.xml")));
    ASSERT_TRUE(QVUtils::IOUtilities::CreateDataAtPath(dir.File("text.xml"), "not xml <", true));
    EXPECT_FALSE(XmlSerializer::Deserialize<Settings>(dir.File("text.xml")));
    // Unlike the two cases above, this file exists and parses; it is ReadXml that rejects it for
    // lacking both children.
    ASSERT_TRUE(XmlSerializer::Serialize(toolstest::Other{}, dir.File("other.xml")));
    EXPECT_FALSE(XmlSerializer::Deserialize<Settings>(dir.File("other.xml")));
}

TEST(ScreenShotUtility, NeverOverwritesAndTogglesMenus) {
    fs::path shots = fs::path(engine::Application::persistentDataPath()) / "Screenshots";
    fs::create_directories(shots);
    // Takes numbers 0 and 1, so the first free one is 2 and the index ends at 3, ready for the
    // next capture.
    for (const char* name : {"Screenshot-0.png", "Screenshot-1.png"})
        ASSERT_TRUE(QVUtils::IOUtilities::CreateDataAtPath((shots / name).string(), "old", true));

    auto* holder = engine::SceneObject::Create("dev");
    auto* utility = holder->AddComponent<ScreenShotUtility>();
    auto* shown = engine::SceneObject::Create("shown");
    auto* hidden = engine::SceneObject::Create("hidden");
    hidden->SetActive(false);
    // One active and one inactive menu: the toggle flips each by itself, so they swap states and
    // are not both hidden.
    utility->menus = {engine::Ref<engine::SceneObject>(shown), engine::Ref<engine::SceneObject>(hidden)};
    bool banner = true;
    int hides = 0;
    // Stand in for the banner. Hiding clears the flag, so a later query in the same frame would
    // see the banner as gone.
    utility->isBannerShowing = [&] { return banner; };
    utility->hideBanner = [&] {
        ++hides;
        banner = false;
    };

    engine::LogCapture log(true);
    // Both keys are queued before the single frame step, so the capture and the menu toggle have
    // to work within the same frame.
    engine::Input::QueueKeyDown(engine::KeyCode::A);
    engine::Input::QueueKeyDown(engine::KeyCode::Q);
    test::StepFrames(1);
    EXPECT_EQ(utility->index, 3);
    EXPECT_TRUE(log.Contains("Screenshot-2.png")) << "the capture goes to the first free number";
    EXPECT_EQ(test::ReadFile((shots / "Screenshot-1.png").string()), "old");
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_EQ(hides, 1);
    // This folder lies under the persistent data path, not in a temporary one. A Screenshot-2.png
    // left behind would shift the expected number in the next run.
    fs::remove_all(shots);
}

TEST(VendraEvents, CallListenersWithTheArgument) {
    QVUtils::Events::VendraIntEvent ints;
    QVUtils::Events::VendraBoolEvent flags;
    int got = 0;
    bool flag = false;
    ints.Add([&](int v) { got = v; });
    flags.Add([&](bool v) { flag = v; });
    // Listeners run before Invoke returns, so the locals can be checked straight away. The values
    // sent differ from the starting ones, so a listener that was not called would be noticed.
    ints.Invoke(4);
    flags.Invoke(true);
    EXPECT_EQ(got, 4);
    EXPECT_TRUE(flag);
}

}  // namespace
