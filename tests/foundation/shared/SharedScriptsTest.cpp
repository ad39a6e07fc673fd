/*
 * Covers the older shared helpers: preferences with a check copy, plane and URL utilities, and
 * debug output. Here Prefs means the QVSharedScripts class, while engine::Prefs is the raw store
 * below it, used to inspect or alter what was written. A checked value is stored twice, and a read
 * returns it only if both entries agree. The remaining cases compare exact text forms, such as
 * dates, comma lists and escaped URLs.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/scene/BillboardPlane.h"
#include "foundation/shared/SharedScripts.h"
#include "tests/support/TestSupport.h"

using QVSharedScripts::Prefs;
using QVSharedScripts::Utility;

namespace {

TEST(SharedPrefs, NeverWrittenKeysReadTheirDefaultsButTextsReadEmpty) {
    // Both sides of a never-written text are empty and match.
    EXPECT_EQ(Prefs::GetString("absent", "fallback"), "");
    EXPECT_EQ(Prefs::GetInt("absent", 4), 4);
    EXPECT_TRUE(Prefs::GetBool("absent", true));
    Prefs::SetString("empty", "");
    EXPECT_EQ(Prefs::GetString("empty", "fallback"), "");
}

TEST(SharedPrefs, EditedCheckCopiesReadAsTheDefault) {
    Prefs::SetInt("gems", 5);
    EXPECT_EQ(Prefs::GetInt("gems", -1), 5);
    // Changes one of the two entries to 9 while the other still says 5. They disagree, so the read
    // gives the default -1, neither 5 nor 9.
    engine::Prefs::SetString("gems", Utility::ScrambleStringFlip("9"));
    EXPECT_EQ(Prefs::GetInt("gems", -1), -1);
    Prefs::SetInt("gems", 5);
    // The same check from the other side: the entry under the flipped key becomes 9 and the one
    // under "gems" stays at 5.
    engine::Prefs::SetInt(Utility::ScrambleStringFlip("gems"), 9);
    EXPECT_EQ(Prefs::GetInt("gems", -1), -1);

    Prefs::SetString("name", "Tom");
    EXPECT_EQ(Prefs::GetString("name", "x"), "Tom");
    engine::Prefs::SetString(Utility::ScrambleStringFlip("name"), "Bob");
    EXPECT_EQ(Prefs::GetString("name", "x"), "x");
}

TEST(SharedPrefs, StorageFormsAndCounting) {
    Prefs::SetBool("flag", true);
    // HasKey does not report a bool written by SetBool, although GetBool finds it; an int is
    // reported.
    EXPECT_FALSE(Prefs::HasKey("flag"));
    EXPECT_TRUE(Prefs::GetBool("flag", false));
    Prefs::SetInt("n", 5);
    EXPECT_TRUE(Prefs::HasKey("n"));
    Prefs::SetFloat("f", 1.5f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("f"), 1.5f);
    // One bool, one int and one float make three. The secure setters below leave the count alone,
    // and Save sets it back to zero.
    EXPECT_EQ(Prefs::KeysSaved(), 3);
    Prefs::SetIntSecure("m", 1);
    Prefs::SetStringSecure("s", "a");
    EXPECT_EQ(Prefs::KeysSaved(), 3);
    Prefs::Save();
    EXPECT_EQ(Prefs::KeysSaved(), 0);
}

TEST(SharedPrefs, DatesRoundTripAsIso8601) {
    using namespace std::chrono;
    // Built on local_days, so this is wall-clock time without a zone, like the stored text, which
    // carries no offset.
    Prefs::DateTime when = local_days{year{2024} / May / 1} + hours{14} + minutes{3} + seconds{22};
    Prefs::SetDateTimeSecure("last", when);
    EXPECT_EQ(Prefs::GetString("last"), "2024-05-01T14:03:22");
    EXPECT_EQ(Prefs::GetDateTimeSecure("last"), when);
    EXPECT_EQ(Prefs::GetDateTimeSecure("never"), Prefs::MinValue());
    EXPECT_EQ(Prefs::FormatDateTime(Prefs::MinValue()), "0001-01-01T00:00:00");
    // In order: a wrong layout, a day that February lacks, an hour past 23, and no date at all.
    // Each must give the caller's default, not a date rolled over to the next valid one.
    for (const char* bad : {"05/01/2024 14:03:22", "2024-02-30T00:00:00", "2024-05-01T24:00:00", "garbage"}) {
        Prefs::SetStringSecure("bad", bad);
        EXPECT_EQ(Prefs::GetDateTimeSecure("bad", when), when) << bad;
    }
}

TEST(SharedPrefs, IntArrays) {
    Prefs::SaveIntArray("ids", std::vector<int>{1, 2, 3});
    // Every number is followed by a comma, the last one included, so the loader has to accept an
    // empty piece at the end.
    EXPECT_EQ(engine::Prefs::GetString("ids"), "1,2,3,");
    EXPECT_EQ(Prefs::LoadIntArray("ids"), (std::vector<int>{1, 2, 3}));
    Prefs::SaveIntArray("none", std::vector<int>{});
    EXPECT_EQ(engine::Prefs::GetString("none", "x"), "");
    EXPECT_TRUE(Prefs::LoadIntArray("none").empty());
    // A null array writes nothing, unlike the empty array above, which stores an empty text.
    Prefs::SaveIntArray("null", nullptr);
    EXPECT_FALSE(engine::Prefs::HasKey("null"));

    engine::Prefs::SetString("mixed", "4,x,,-5,7y,");
    engine::LogCapture log(true);
    // 4 and -5 are kept. "x" and "7y" are dropped with one log line each, while the empty pieces
    // are skipped silently, which makes two lines.
    EXPECT_EQ(Prefs::LoadIntArray("mixed"), (std::vector<int>{4, -5}));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.Contains("\"7y\"", engine::LogType::Warning));
}

// The old helpers make the same planes as the current ones; the billboard faces the camera.
TEST(SharedUtility, PlanesAndABillboardWithItsMaterial) {
    engine::SceneObject* plane = QVSharedScripts::Utility::CreatePlane(0.5f);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->name(), "New_Plane_Fom_Script");
    EXPECT_TRUE(plane->GetComponent<engine::MeshRenderer>());
    engine::LogCapture log;
    // A texture that cannot be loaded must still leave the caller with a plane.
    EXPECT_TRUE(QVSharedScripts::Utility::CreatePlaneWithTexture("no/such/texture"));
    auto mat = std::make_shared<engine::Material>();
    engine::SceneObject* board = QVSharedScripts::Utility::CreateBillboardWithMaterial(mat, 2.0f);
    ASSERT_TRUE(board);
    auto* face = board->GetComponent<BillboardPlane>();
    ASSERT_TRUE(face);
    EXPECT_FALSE(face->rotated);
    // Pointer equality: the renderer shares the given material and does not hold a clone.
    EXPECT_EQ(board->GetComponent<engine::MeshRenderer>()->sharedMaterial(), mat);
}

TEST(SharedUtility, UrlEscapeKeepsSchemeAndSlashes) {
    EXPECT_EQ(Utility::URLEscape("http://host/a b/c:d"), "http://host/a+b/c%3ad");
    EXPECT_EQ(Utility::URLEscape("https://host/x?y=1&z"), "https://host/x%3fy%3d1%26z");
    // ftp gets no special treatment, so its colon is escaped while the slashes stay. The accented
    // letter is two UTF-8 bytes, each escaped on its own.
    EXPECT_EQ(Utility::URLEscape("ftp://h/caf\xC3\xA9"), "ftp%3a//h/caf%c3%a9");
    EXPECT_EQ(Utility::URLEscape("a//b"), "a//b");
    EXPECT_FALSE(Utility::IsIOSDeviceLowEnd());
    EXPECT_EQ(Utility::NumberWithCommas(1234567), "1,234,567");
}

TEST(SharedDebug, ChannelsAndExceptionReports) {
    engine::LogCapture log(true);
    QVSharedScripts::QVDebug::Log("quiet");
    QVSharedScripts::QVDebug::LogNetworkAction("quiet too");
    QVSharedScripts::QVDebug::LogNetworkAction("lost", false);
    EXPECT_TRUE(log.lines().empty());
    QVSharedScripts::QVDebug::LogNetworkAction("down", true);
    EXPECT_TRUE(log.Contains("[Network]down", engine::LogType::Warning));
    try {
        try {
            throw std::runtime_error("inner");
        } catch (...) {
            // Wraps the inner exception inside the outer one, so the dump has to follow the nested
            // link to print both sections.
            std::throw_with_nested(std::logic_error("outer"));
        }
    } catch (const std::exception& e) {
        log.Clear();
        QVSharedScripts::QVDebug::DumpException(e);
    }
    EXPECT_TRUE(log.Contains("--------- Outer Exception Data ---------"));
    EXPECT_TRUE(log.Contains("--------- Inner Exception Data ---------"));
}

}  // namespace
