// A download from the level server that holds records nested far too deep: each is skipped by
// name where it is first read, nothing recurses on it, and the rest of the download arrives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/RESegmentInstance.h"
#include "editor/RETileData.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/foundation/network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/testserver/TestServer.h"

namespace {

std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(DownloadLimitsTest, DeepRecordsAreSkippedByNameAndTheRestArrives) {
    nlohmann::ordered_json reply;
    reply["fR"]["m"] = "success";
    reply["fR"]["t"]["Good"] = R"({"Name":"Good","Type":"Run"})";
    reply["fR"]["t"]["DeepTile"] = R"({"Name":"DeepTile","Powerups":)" + Nested(150000) + "}";
    reply["fR"]["s"]["DeepSegment"] = R"({"Name":"DeepSegment","Tiles":)" + Nested(150000) + "}";
    reply["fR"]["s"]["S1"] = R"({"Name":"S1","location":"City","Tiles":["Good",[1],{"a":[2]}]})";
    testserver::TestServer server;
    server.On("/zt/api", testserver::Reply::Text(reply.dump()));
    engine::Settings::Set("level_server.url", server.Url(""));
    engine::Settings::Set("level_server.token", "Limits_token-for-the-editor-0123");

    engine::LogCapture log(true);
    app::RegisterScenes();
    engine::World::LoadSceneImmediate("Editor");
    ASSERT_TRUE(nettest::StepUntil([] {
        return REMain::Instance && !REMain::Instance->GetMasterSegmentList().empty() &&
               !REDataStore::IsDownloadingNewData;
    }));
    REMain* editor = REMain::Instance;
    ASSERT_EQ(editor->GetMasterTileList().size(), 1u);
    EXPECT_EQ(editor->GetMasterTileList()[0]->Name, "Good");
    ASSERT_EQ(editor->GetMasterSegmentList().size(), 1u);
    const auto& segment = editor->GetMasterSegmentList()[0];
    EXPECT_EQ(segment->Name(), "S1");
    ASSERT_EQ(segment->Tiles().size(), 1u);
    EXPECT_EQ(segment->Tiles()[0]->Name, "Good");
    for (const char* name : {"tile \"DeepTile\" skipped", "segment \"DeepSegment\" skipped"})
        EXPECT_TRUE(log.Contains(name)) << name;
    // Entries of the tile list that are no names are named by their kind, never written out.
    EXPECT_TRUE(log.Contains("names an unknown tile of type array"));
    EXPECT_TRUE(log.Contains("names an unknown tile of type object"));
}

}  // namespace
