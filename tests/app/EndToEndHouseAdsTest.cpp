// House adverts through the game's executable against the advert host (tools/adhost) started by the
// test, as a designer runs it: the game fetches the advert list and the more-games list, keeps them and
// their media in HouseAds/ of the data folder, puts the more-games adverts on the track's billboards,
// and takes the host's country for the regional prices, which character select stores. The next
// process, with the host gone, works from what was kept: a cat priced in gems in that region is bought.
#include <filesystem>

#include "engine/core/Text.h"
#include "menus/MenuCharacterSelect.h"
#include "tests/app/EndToEndSupport.h"

#if defined(GAME_PATH) && defined(ADHOST_PATH)
namespace {

TEST(EndToEndHouseAds, WhatTheHostServesIsFetchedKeptShownAndOutlivesTheHost) {
    test::TempDir data;
    e2e::SeedPlayer(data, [] { SaveData::SetGems(300); });
    const std::string sample = test::SourcePath("resources/AdvertSample");

    std::string host;
    {
        e2e::Child adhost({ADHOST_PATH, "--dir", sample, "--country", "DE"}, data.File("adhost.txt"));
        ASSERT_TRUE(adhost.WaitForOutput("\n")) << adhost.output();
        const std::string out = adhost.output();
        const size_t at = out.find("http://127.0.0.1:");
        ASSERT_NE(at, std::string::npos) << out;
        host = out.substr(at, out.find_first_of(" \n", at) - at);
        std::ofstream(data.File("settings.conf")) << "house_ads.link = " << host << "/houseads\n"
                                                  << "more_games.host = " << host << "\n";

        // The loading scene starts the advert services; the title is up at about frame 210. The
        // downloads take wall-clock time while headless frames do not: the title waits long enough.
        e2e::Played first =
            e2e::Play(data, "--scene Loading --set net.offline=false --frames 3000", "2900 tap Characters\n");
        ASSERT_EQ(first.status, 0) << first.log;
        EXPECT_TRUE(first.everyTapFound()) << first.log;
        EXPECT_TRUE(first.logged("HouseAdUrls.GetUrlForCurrentPlatform() = " + host + "/houseads"));
        EXPECT_TRUE(first.logged("csPellow: More Games = com.example.game1")) << "on the track's billboards";
        EXPECT_EQ(first.summary["menu"], "MenuCharacterSelect");
    }

    // The lists as served (the host writes its own address in them) and every picture and video.
    const std::string kept = data.File("HouseAds");
    std::string list = test::ReadFile(sample + "/adverts.xml");
    engine::ReplaceAll(list, "{{HOST}}", host);
    EXPECT_EQ(test::ReadFile(kept + "/advertCache.xml"), list);
    EXPECT_NE(test::ReadFile(kept + "/moreGames.json").find(host + "/media/game1.png"), std::string::npos);
    const std::pair<const char*, const char*> media[] = {{"ENDOFLEVEL1.png", "small1.png"},
                                                         {"INTERSTITIAL1.png", "small2.png"},
                                                         {"VIDEOHOUSEAD.mp4", "promo.mp4"},
                                                         {"game11.png", "game1.png"}};
    for (const auto& [file, served] : media) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(std::filesystem::exists(kept + "/" + file));
        EXPECT_EQ(test::ReadFile(kept + "/" + file), test::ReadFile(sample + "/media/" + served));
    }
    e2e::WithPrefs(data, [&] {
        EXPECT_EQ(engine::Prefs::GetString("HOUSEADXML"), list);
        EXPECT_FALSE(engine::Prefs::GetString("TimeOfLastAdvertUpdate").empty());
        EXPECT_EQ(engine::Prefs::GetInt("isGermany", 0), 1)
            << "the host's country, stored by character select";
    });

    // The host is gone: the next process reads what was kept, and the regional price holds.
    e2e::Played second = e2e::Play(data, "--scene Loading --set net.offline=false --frames 420",
                                   "300 tap Characters\n"
                                   "360 tap Character11\n"
                                   "370 tap buyBtn\n");
    ASSERT_EQ(second.status, 0) << second.log;
    EXPECT_TRUE(second.everyTapFound()) << second.log;
    EXPECT_FALSE(second.logged("XML Cache Not Found"));
    EXPECT_TRUE(second.logged("csPellow: More Games = com.example.game1")) << "from the kept list";
    EXPECT_EQ(second.summary["gems"], "50") << "cat 11 costs 250 gems in that region";
    e2e::WithPrefs(data, [] {
        EXPECT_TRUE(MenuCharacterSelect::IsOwned(10));
        EXPECT_EQ(SaveData::Gems(), 50);
        EXPECT_EQ(engine::Prefs::GetInt("isGermany", 0), 1);
    });
}

}  // namespace
#endif
