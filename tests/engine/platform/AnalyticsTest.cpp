/*
 * Logs a login, a number and a text through Analytics, then checks both the events held in memory
 * and the file, which has one JSON object per line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Analytics.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

TEST(AnalyticsTest, EventsAreKeptAndWrittenAsJsonLines) {
    // Clears what an earlier run may have left, since the lines are counted below.
    std::remove(AnalyticsStandIn::FilePath().c_str());
    auto& a = Analytics::Get();
    a.LogLogin();
    // Zero must survive as a number and not be taken for a lacking value.
    a.LogEvent("Page_View", "Shop", 0LL);
    a.LogEvent("Purchase", "Character", "Tom \"the\" Cat ✓");

    const auto& events = Analytics::StandIn().events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].login);
    EXPECT_EQ(events[1].name, "Page_View");
    EXPECT_TRUE(events[1].numeric);

    std::istringstream in(test::ReadFile(AnalyticsStandIn::FilePath()));
    std::vector<nlohmann::json> lines;
    // Each line has to parse alone, so the quotes in the text must have been escaped.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], nlohmann::json({{"event", "login"}}));
    EXPECT_EQ(lines[1], nlohmann::json({{"event", "Page_View"}, {"parameter", "Shop"}, {"value", 0}}));
    EXPECT_EQ(lines[2]["value"], "Tom \"the\" Cat ✓");
}

}  // namespace
