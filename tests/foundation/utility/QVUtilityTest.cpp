/*
 * Covers a mixed set of helpers: rounding, number and name texts, curves, generated planes,
 * tweens, word wrapping, URL escaping, touch scaling and the scrambling of texts. Most tests walk
 * a table of inputs with expected results and add the input to the failure message. The scramble
 * tests work on the list of preference keys and on generated texts, since what matters there is
 * that no two results coincide. The touch modifier is held in static state, which its test has to
 * reset halfway.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "foundation/utility/QVUtility.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;

namespace {

TEST(QVUtilityTest, RoundingsTable) {
    struct Case {
        float value;
        int roundFloatToInt, roundUp;
    };
    const Case cases[] = {
        {2.5f, 2, 3},
        {2.500001f, 3, 3},
        {2.51f, 3, 3},
        {3.0f, 3, 3},
        {3.0001f, 3, 4},
        {-0.9f, 0, 0},
        {-2.7f, -2, -2},
        {0.0f, 0, 0},
        {1e20f, INT_MAX, INT_MAX},
        {-1e20f, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QVUtility::RoundFloatToInt(c.value), c.roundFloatToInt) << c.value;
        EXPECT_EQ(QVUtility::RoundUp(c.value), c.roundUp) << c.value;
    }
}

TEST(QVUtilityTest, RoundHalvesToEvenAndRejectsDigitsOutOfRange) {
    struct Case {
        double value;
        int digits;
        double expected;
    };
    // Ties go to the even neighbour: 2.5 to 2, but 3.5 to 4. 2.125 and 2.375 are exact in binary
    // and so are real ties. Negative digits round left of the point: with -2, 1250 lies between 12
    // and 13 hundreds and becomes 1200.
    const Case cases[] = {
        {2.5, 0, 2.0},    {3.5, 0, 4.0},        {-2.5, 0, -2.0},      {2.125, 2, 2.12},
        {2.375, 2, 2.38}, {1250.0, -2, 1200.0}, {1350.0, -2, 1400.0}, {1234.5678, 15, 1234.5678},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(QVUtility::Round(c.value, c.digits), c.expected) << c.value;
    // One step past the allowed limit on either side.
    for (int digits : {16, -16}) {
        try {
            QVUtility::Round(1.0, digits);
            // Reached only when Round did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << digits;
        } catch (const std::out_of_range& e) {
            // Searching backwards from position 0 can match only at the start, so this checks the
            // beginning of the message and leaves room for anything after it.
            EXPECT_EQ(
                std::string(e.what()).rfind("Rounding digits must be between -15 and 15, inclusive.", 0), 0u);
        }
    }
}

// RoundToNumber goes down to a multiple of the target, never to the nearest: 39 with 10 gives 30.
TEST(QVUtilityTest, RoundToNumberAndNumberWithCommas) {
    EXPECT_EQ(QVUtility::RoundToNumber(9, 10), 0);
    EXPECT_EQ(QVUtility::RoundToNumber(10, 10), 10);
    EXPECT_EQ(QVUtility::RoundToNumber(25, 10), 20);
    EXPECT_EQ(QVUtility::RoundToNumber(39, 10), 30);
    engine::LogCapture capture;
    // A target of 0 would mean a division by zero, so the value is returned unchanged and an error
    // is logged.
    EXPECT_EQ(QVUtility::RoundToNumber(39, 0), 39);
    EXPECT_TRUE(capture.Contains("target must be positive", engine::LogType::Error));

    EXPECT_EQ(QVUtility::NumberWithCommas(1234567), "1,234,567");
    EXPECT_EQ(QVUtility::NumberWithCommas(999), "999");
    EXPECT_EQ(QVUtility::NumberWithCommas(-1000), "-1,000");
    // INT_MIN has no positive counterpart in an int, so a sign dropped by plain negation would
    // overflow.
    EXPECT_EQ(QVUtility::NumberWithCommas(INT_MIN), "-2,147,483,648");
}

// The number of points sets the degree: one point is returned as it is, two give a straight line,
// three a quadratic curve, and none gives the origin. Here t is clamped, so 1.5 ends on the last
// point, unlike bezierCurvePoint, which runs on past it.
TEST(QVUtilityTest, BezierPoints) {
    const std::vector<Vector3> three = {{0, 0, 0}, {4, 8, 0}, {8, 0, 4}};
    struct Case {
        std::vector<Vector3> points;
        float t;
        Vector3 expected;
    };
    const Case cases[] = {
        {three, 0.5f, 0.25f * three[0] + 0.5f * three[1] + 0.25f * three[2]},
        {three, 0.0f, three[0]},
        {three, 1.5f, three[2]},
        {three, -1.0f, three[0]},
        {{{1, 2, 3}}, 0.7f, {1, 2, 3}},
        {{{0, 0, 0}, {10, 0, -10}}, 0.3f, {3, 0, -3}},
        {{}, 0.5f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Vector3 p = QVUtility::Bezier(c.points, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
    }
}

// The argument is half the side: 2 gives corners from -2 to 2, a square 4 wide. Its two triangles
// share the diagonal from corner 0 to corner 2.
TEST(QVUtilityTest, CreatePlaneBuildsItsOwnSquareMesh) {
    engine::SceneObject* plane = QVUtility::CreatePlane(2.0f);
    EXPECT_EQ(plane->name(), "New_Plane_Fom_Script");
    ASSERT_NE(plane->GetComponent<engine::MeshRenderer>(), nullptr);
    auto* filter = plane->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    const auto& mesh = filter->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "Scripted_Plane_New_Mesh");
    EXPECT_EQ(mesh->vertices(),
              (std::vector<Vector3>{{-2, -2, 0.01f}, {2, -2, 0.01f}, {2, 2, 0.01f}, {-2, 2, 0.01f}}));
    EXPECT_EQ(mesh->uv(), (std::vector<engine::Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(mesh->triangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(mesh->normals().size(), 4u);
    // Only the axis of the normals is fixed; either facing is accepted.
    for (const Vector3& n : mesh->normals()) EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6f);
    // Each call builds a new mesh, so editing one plane's mesh leaves other planes alone.
    EXPECT_NE(QVUtility::CreatePlane(1.0f)->GetComponent<engine::MeshFilter>()->sharedMesh(), mesh);
}

TEST(QVUtilityTest, CreatePlaneWithTextureShowsTheResourceOrNothing) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    engine::Resources::Add<engine::Texture2D>("Letters/A", texture);
    engine::SceneObject* plane = QVUtility::CreatePlaneWithTexture("Letters/A");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetComponent<engine::MeshRenderer>()->material()->mainTexture(), texture);

    // A missing resource still yields a plane, only without a texture, so callers get an object
    // either way.
    engine::SceneObject* bare = QVUtility::CreatePlaneWithTexture("Letters/Missing");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetComponent<engine::MeshRenderer>()->material()->mainTexture(), nullptr);
}

TEST(QVUtilityTest, TweensAreEasedInAndOutAndReplaceTheRunningOne) {
    engine::SceneObject* panel = engine::SceneObject::Create("Panel");
    QVUtility::TweenPositionEaseInOut(panel, 1.0f, {100, 0, 0});
    QVUtility::TweenScaleEaseInOut(panel, 0.5f, {2, 2, 2});
    // 25 frames of 0.01 make 0.25 seconds: a quarter of the slide, but already half of the shorter
    // scaling.
    test::StepFrames(25, 0.01f);
    const float eased = engine::ApplyEase(engine::TweenEase::EaseInOut, 0.25f);
    // Easing in starts slowly, so a quarter of the time must cover less than a quarter of the way.
    // A linear tween would fail here.
    EXPECT_LT(eased, 0.25f);
    EXPECT_NEAR(panel->transform()->localPosition().x, 100.0f * eased, 0.5f);
    EXPECT_NEAR(panel->transform()->localScale().x,
                1.0f + engine::ApplyEase(engine::TweenEase::EaseInOut, 0.5f), 0.02f);

    QVUtility::TweenPositionEaseInOut(panel, 0.5f, {0, 50, 0});  // a new slide takes over from here
    // 60 frames make 0.6 seconds, enough to finish the new slide of 0.5 and the rest of the
    // scaling, which the new slide must not have stopped.
    test::StepFrames(60, 0.01f);
    // The count shows that the old slide was replaced; two running together would pull towards
    // different targets.
    EXPECT_EQ(panel->GetComponents<engine::TweenPosition>().size(), 1u);
    EXPECT_NEAR(panel->transform()->localPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(panel->transform()->localPosition().y, 50.0f, 1e-4f);
    EXPECT_NEAR(panel->transform()->localScale().z, 2.0f, 1e-4f);
}

// A name that fits is kept. Otherwise the first word, the next initial and a full stop are tried:
// "Mary A." needs 7, so it is used for 7 and 8. With 5 it does not fit and the name is simply cut.
// A negative length gives an empty text.
TEST(QVUtilityTest, ShortenName) {
    struct Case {
        const char* name;
        int length;
        const char* expected;
    };
    const Case cases[] = {
        {"Mary Ann Smith", 5, "Mary "},
        {"Mary Ann Smith", 8, "Mary A."},
        {"Mary Ann Smith", 7, "Mary A."},
        {"Mary Ann Smith", 14, "Mary Ann Smith"},
        {"Mary Ann Smith", 20, "Mary Ann Smith"},
        // one long word, or nothing after the space: truncation instead of a failure
        {"Bartholomew", 4, "Bart"},
        {"Bartholomew ", 6, "Bartho"},
        {"Bo  Peep", 3, "Bo "},
        {"Zoë Brown", 3, "Zo"},  // no cut inside a UTF-8 character
        {"Ann", -1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QVUtility::ShortenName(c.name, c.length), c.expected) << c.name;
}

// A line may fill the width exactly: "aaa bbb" is 7 long. Longer words are split, spaces at a
// break are dropped, and each line ends in a newline, the last one included. A width of 0 returns
// the text as it came. Leading spaces before a word that is too long leave an empty first line.
TEST(QVUtilityTest, WordWrap) {
    struct Case {
        const char* text;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 7, "aaa bbb\nccc\n"},
        {"aaaaaaaaaa", 4, "aaaa\naaaa\naa\n"},
        {"ab\n\ncd", 10, "ab\n\ncd\n"},
        {"aaa   bbb", 4, "aaa\nbbb\n"},
        {"  aaaaaa", 4, "\naaaa\naa\n"},
        {"text", 0, "text"},
        {"", 5, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QVUtility::WordWrap(c.text, c.width), c.expected) << c.text;
}

// Characters that structure a URL, such as : / ? & = + and #, pass through unchanged. The percent
// sign is escaped too, so a text that already holds %20 would come out with %2520.
TEST(QVUtilityTest, URLEscapeKeepsUriSyntaxAndEncodesTheRest) {
    EXPECT_EQ(QVUtility::URLEscape("https://host:8080/a b?x=1&y=2+3#top"),
              "https://host:8080/a%20b?x=1&y=2+3#top");
    EXPECT_EQ(QVUtility::URLEscape("a\"<>\\^`{|}%"), "a%22%3C%3E%5C%5E%60%7B%7C%7D%25");
    // The two UTF-8 bytes of the accented letter are escaped one by one.
    EXPECT_EQ(QVUtility::URLEscape("caf\xC3\xA9"), "caf%C3%A9");
    engine::LogCapture capture;
    // The text ends inside a UTF-8 character. It is returned unescaped and the failure is logged.
    EXPECT_EQ(QVUtility::URLEscape("bad\xC3"), "bad\xC3");
    EXPECT_TRUE(capture.Contains("QVUtility.URLEscape Exception on URL [bad", engine::LogType::Error));
}

TEST(QVUtilityTest, TouchInputModifierUsesTheDeviceTableAndFallsBackToOne) {
    engine::Settings::Set("device.model", "samsung GT-I9300");
    EXPECT_FLOAT_EQ(QVUtility::TouchInputModifier(), 1.5f);
    engine::Settings::Set("device.model", "asus Nexus 7");
    EXPECT_FLOAT_EQ(QVUtility::TouchInputModifier(), 1.5f) << "the density is read once";

    // Without this reset the stored density would keep the modifier at 1.5, and the fallback could
    // not be seen.
    QVUtility::ResetForTests();
    // The profile table lists a DPI of 0 for this model, which gives no usable density, so the
    // modifier is 1.
    engine::Settings::Set("device.model", "Macmini5,1");
    EXPECT_FLOAT_EQ(QVUtility::TouchInputModifier(), 1.0f);
}

// Every key the saved values keep in the preferences store, plain or scrambled.
std::vector<std::string> SavedValueKeys() {
    // The collision test below covers just the keys listed here, so a new preference key has to be
    // added to this list, and only once.
    std::vector<std::string> keys = {
        "Coins", "GemValue", "tokenOneKey", "tokenTwoKey", "tokenThreeKey", "Helmet", "SuperBoost",
        "DeathRocket", "CurrentCharacter", "DoubleJump", "DoubleScore", "CoinBoost", "Magnet",
        "CoinMultiplier", "TimeSlow", "TripleValue", "UnopenedBoxes", "UnopenedMegaBoxes", "FurthestDistance",
        "MostCoins", "TotalDistance", "TotalCoins", "BestScore", "TotalRuns", "dblCoins",
        "EventDaysCompletedChristmas2016", "PrevEventDate", "TimesPlayed", "Tutorial", "Rated", "liktK",
        "likfK", "LastVideoGem", "Sensitivity", "Music", "Sound", "CharacterOneUnlocked",
        "CharacterTwoUnlocked", "CharacterThreeUnlocked", "CharacterFourUnlocked", "CharacterFiveUnlocked",
        "CharacterSixUnlocked", "CharacterSevenUnlocked", "CharacterEightUnlocked", "CharacterNineUnlocked",
        "CharacterTenUnlocked", "CharacterElevenUnlocked", "CharacterTwelveUnlocked", "Tweeted", "Facebooked",
        "BoughtResourcePack", "CompTut", "CompletedResTutorial", "ShowingNewMissionTag",
        "ShowingNewDailyMissionTag", "FirstOpen", "MusicMuted", "SoundMuted",
        // missions and ranks
        "CurrentMissionA", "CurrentMissionB", "CurrentMissionC", "CurrentRank", "CurrentMultiplier",
        "StarsInRank",
        // daily word
        "CurrentWord", "CurrentDay", "NumLetters", "StartingDate", "TimeOfLastCheck",
        // other owners of the same store
        "QVNotificationIDs", "QVNotificationMute", "hasPickedConsent", "personalisedAdsAllowed", "isGermany",
        "TimeOfLastAdvertUpdate", "HOUSEADXML"};
    // Mission stems "Mission 1" to "Mission 63" (a superset of the table's names).
    for (int i = 1; i <= 63; ++i) {
        // Each number adds three keys; for 1 they are "MMission 1", "TimesCompletedMMission 1" and
        // "CompletedMMission 1".
        std::string name = "Mission " + std::to_string(i);
        keys.push_back("M" + name);
        keys.push_back("TimesCompletedM" + name);
        keys.push_back("CompletedM" + name);
    }
    return keys;
}

bool AllPrintable(const std::string& s) {
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative, and so
    // below 0x20, or above 0x7E.
    for (char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// Pins exact results for both functions. A changed mapping would no longer lead to entries stored
// under the earlier scrambled keys, so these expectations should not simply be adjusted to new
// output.
TEST(ScrambleTest, FixedVectorsNeverChange) {
    struct Case {
        const char* src;
        const char* flip;
        const char* simple;
    };
    const Case cases[] = {
        {"", "", ""},
        {"0", "O", "_"},
        {"5", "T", "d"},
        {"-12", "QUV", "\\`a"},
        {"Coins", "333>v", "r?9>C"},
        {"GemValue", "%:60*FC*", "v5=&1<E5"},
        {"Mission 1", "PD8>=LQL5", "|9CC9?>O`"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QVUtility::ScrambleStringFlip(c.src), c.flip) << c.src;
        EXPECT_EQ(QVUtility::ScrambleString(c.src), c.simple) << c.src;
    }
    // Bytes outside printable ASCII stay where they are, so UTF-8 stays valid.
    EXPECT_EQ(QVUtility::ScrambleStringFlip("\xC3\xA9"
                                            "ab"),
              "\xC3\xA9" + QVUtility::ScrambleStringFlip("ab"));
}

TEST(ScrambleTest, NoSavedValueKeyMapsOntoItselfOrAnotherKeyInUse) {
    const std::vector<std::string> keys = SavedValueKeys();
    const std::set<std::string> inUse(keys.begin(), keys.end());
    // A key listed twice would show up further down as two keys sharing a scrambled form, so the
    // list itself is checked first.
    ASSERT_EQ(inUse.size(), keys.size()) << "the fixture lists a key twice";
    for (auto scramble : {&QVUtility::ScrambleStringFlip, &QVUtility::ScrambleString}) {
        // A new set for each function: results are compared within one scramble, not between the
        // two.
        std::set<std::string> scrambled;
        for (const auto& key : keys) {
            std::string s = scramble(key);
            EXPECT_EQ(s.size(), key.size()) << key;
            EXPECT_TRUE(AllPrintable(s)) << key;
            EXPECT_NE(s, key);
            // If a scrambled key equalled another key in use, two different values would share one
            // entry and overwrite each other.
            EXPECT_EQ(inUse.count(s), 0u) << key << " scrambles onto the key " << s;
            EXPECT_TRUE(scrambled.insert(s).second) << key << " shares its scrambled form";
        }
    }
}

TEST(ScrambleTest, EveryShortPrintableTextMovesAndNoTwoCollide) {
    std::string alphabet;
    // Runs from the space to the tilde, 95 characters. The loop variable ends at 0x7F, which still
    // fits a signed char.
    for (char c = 0x20; c <= 0x7E; ++c) alphabet += c;
    for (auto scramble : {&QVUtility::ScrambleStringFlip, &QVUtility::ScrambleString}) {
        std::set<std::string> seen;
        for (char a : alphabet) {
            std::string one(1, a);
            EXPECT_NE(scramble(one), one);
            seen.insert(scramble(one));
            for (char b : alphabet) {
                std::string two = {a, b};
                std::string s = scramble(two);
                // Stops at the first failure; thousands of pairs follow, and each could report its
                // own.
                ASSERT_NE(s, two);
                seen.insert(s);
            }
        }
        // A set drops duplicates, so the full count of 95 + 95 * 95 = 9120 is reached only if no
        // two texts gave the same result.
        EXPECT_EQ(seen.size(), alphabet.size() + alphabet.size() * alphabet.size());
    }
    // Longer texts of every length up to 40 characters.
    for (size_t n = 3; n <= 40; ++n) {
        std::string text;
        // 37 shares no factor with 95, so up to 40 steps never repeat a character, and adding n
        // starts each length elsewhere. For n = 3 the indices are 3, 40 and 77.
        for (size_t i = 0; i < n; ++i) text += alphabet[(i * 37 + n) % alphabet.size()];
        EXPECT_NE(QVUtility::ScrambleStringFlip(text), text);
        EXPECT_NE(QVUtility::ScrambleString(text), text);
    }
}

}  // namespace
