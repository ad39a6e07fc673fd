// Yes-or-no settings: the four words understood in any letter case; anything else is logged
// once (until the setting changes) and the fallback is used.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/ServiceQueue.h"

namespace {

// Adds one for each line holding the phrase, since the comparison counts as 0 or 1. Other log
// lines are ignored.
int NotUnderstoodLines(const engine::LogCapture& log) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.message.find("is not understood") != std::string::npos;
    return n;
}

TEST(SettingsTest, AFlagIsTrueFalseOrRefusedWithALine) {
    struct Case {
        const char* value;
        // For the words that are understood this is the opposite of the expected result, so a
        // right answer cannot have come from the fallback.
        bool fallback;
        bool read;
        bool logged;
    };
    const Case cases[] = {
        {"true", false, true, false},  {"TRUE", false, true, false}, {"1", false, true, false},
        {"false", true, false, false}, {"0", true, false, false},    {"", true, true, false},
        {"yes", false, false, true},   {"on", true, true, true},     {"2", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        engine::LogCapture log(true);
        engine::Settings::Set("test.flag", c.value);
        // For a refused word the fallback comes back: "on" reads true only because its fallback is
        // true, and "2" reads false because its fallback is false.
        EXPECT_EQ(engine::Settings::GetFlag("test.flag", c.fallback), c.read);
        EXPECT_EQ(NotUnderstoodLines(log), c.logged ? 1 : 0);
    }
    // Set once and read three times, so that a line per read would give 3 instead of 1.
    engine::Settings::Set("test.flag", "yes");
    engine::LogCapture log(true);
    for (int i = 0; i < 3; ++i) engine::Settings::GetFlag("test.flag", false);
    EXPECT_EQ(NotUnderstoodLines(log), 1) << "read every frame, said once";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].message.find("test.flag"), std::string::npos) << "the line names the setting";
    engine::Settings::Set("test.flag", "");
    EXPECT_FALSE(engine::Settings::GetFlag("test.flag", false));
}

// The engine's own yes-or-no settings are read the same way: "yes" is said and refused, not
// silently taken for the other answer.
TEST(SettingsTest, OfflineAndFocusOnOverlayAreFlags) {
    struct Case {
        const char* value;
        // Whether the setting should count as on, which for a refused word is the engine's own
        // default.
        bool on;
        bool logged;
    };
    // The network is reported as reachable first, so NotReachable below can only come from
    // net.offline.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    for (const Case& c : {Case{"True", true, false}, Case{"1", true, false}, Case{"yes", false, true},
                          Case{"0", false, false}}) {
        SCOPED_TRACE(std::string("net.offline = ") + c.value);
        engine::LogCapture log(true);
        engine::Settings::Set("net.offline", c.value);
        const bool offline =
            engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
        EXPECT_EQ(offline, c.on);
        EXPECT_EQ(NotUnderstoodLines(log), c.logged ? 1 : 0);
    }
    // This setting defaults to on, the reverse of net.offline, so the refused "no" leaves it on.
    for (const Case& c : {Case{"false", false, false}, Case{"0", false, false}, Case{"no", true, true},
                          Case{"", true, false}}) {
        SCOPED_TRACE(std::string("services.focus_on_overlay = ") + c.value);
        engine::LogCapture log(true);
        engine::Settings::Set("services.focus_on_overlay", c.value);
        // Each case starts focused. Take then removes the focus only if the setting is on, and
        // Give must leave the application focused either way.
        engine::Application::setFocused(true);
        engine::ServiceFocus::Take();
        EXPECT_EQ(!engine::Application::isFocused(), c.on) << "the cover takes the focus";
        engine::ServiceFocus::Give();
        EXPECT_TRUE(engine::Application::isFocused());
        EXPECT_EQ(NotUnderstoodLines(log), c.logged ? 1 : 0);
    }
    // Clears the state shared by Take and Give, so that nothing carries over to later tests.
    engine::ServiceFocus::Reset();
}

}  // namespace
