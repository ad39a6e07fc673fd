/*
 * Runs the IOUtilities file helpers on real files inside a temporary folder that belongs to the
 * fixture, so each test has a directory of its own. A test prepares its files, mostly through
 * Write and Age, calls a helper, and then checks the returned bool, the bytes on disk and the
 * messages caught by a LogCapture. Some tests change state of the whole process, such as the
 * file-size limit, a signal handler and the time zone, and reset it before they check the results.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "foundation/io/IOUtilities.h"
#include "tests/support/TestSupport.h"

using QVUtils::IOUtilities;
using QVUtils::TextEncoding;
namespace fs = std::filesystem;

namespace {

// Gives the byte-vector form of a text, so that a call picks the binary overload and not the
// string one. The range copy keeps zero bytes inside the string.
std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A failed ASSERT leaves only this helper: the test is marked as failed, but its next line still
// runs.
void Write(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(path, content, true));
}

// Back-dates a file: its creation time reads as its last write time when that is earlier.
void Age(const std::string& path, std::chrono::hours age) {
    // last_write_time takes a time point of the file system's own clock, so the age is counted
    // back from that clock and not from system_clock.
    auto when = fs::file_time_type::clock::now() - age;
    fs::last_write_time(path, when);
}

class IOUtilitiesTest : public testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(IOUtilitiesTest, WritingWithoutOverwriteTakesTheFirstFreeCopyName) {
    // With a.txt and copy 0 both taken, the third write has to pass over number 0 and settle on 1.
    // The reads then show that neither older file was touched.
    Write(dir.File("a.txt"), "one");
    Write(dir.File("a - Copy (0).txt"), "two");
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(dir.File("a.txt"), "three", false));
    EXPECT_EQ(test::ReadFile(dir.File("a.txt")), "one");
    EXPECT_EQ(test::ReadFile(dir.File("a - Copy (0).txt")), "two");
    EXPECT_EQ(test::ReadFile(dir.File("a - Copy (1).txt")), "three");
}

TEST_F(IOUtilitiesTest, OverwriteReplacesTheWholeFileAndCreatesFolders) {
    std::string path = dir.File("x/y/data.bin");
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(path, Bytes("a much longer first text"), true));
    // The second text is shorter on purpose: written over the old bytes without truncation, it
    // would leave a tail of the first text behind it.
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(path, Bytes("short"), true));
    EXPECT_EQ(test::ReadFile(path), "short");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("x/y")), fs::directory_iterator()), 1);
}

TEST_F(IOUtilitiesTest, FailureInTheMiddleOfAWriteLeavesTheOldFileWhole) {
    std::string path = dir.File("save.txt");
    Write(path, "old content");
    // The file-size limit makes the kernel refuse the write part-way through.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored before the limit drops because its default action ends the process. When
    // ignored, the oversized write fails with an ordinary error that the helper can report.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Only the soft limit is lowered, so the old value can be set again without extra rights. At
    // 4096 bytes it stops the write of 100,000 bytes well before its end.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    engine::LogCapture log(true);
    bool ok = IOUtilities::CreateDataAtPath(path, std::string(100000, 'n'), true);
    // The limit holds for the whole process, so it is lifted before the checks, whose own output
    // may be going to a file.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Contains("FAILED - CreateDataAtPath: " + path, engine::LogType::Error));
    EXPECT_EQ(test::ReadFile(path), "old content");
    // The one entry left is save.txt, so the failed write has not left a partial file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(IOUtilitiesTest, TextIsWrittenAsUtf8UnlessAsciiIsAsked) {
    // The text holds é as two UTF-8 bytes and € as three. In ASCII each character becomes one
    // question mark, not one per byte, which gives "caf? ?", and the append adds the same again.
    const std::string text = "caf\xC3\xA9 \xE2\x82\xAC";
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(dir.File("u.txt"), text, true));
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(dir.File("a.txt"), text, TextEncoding::ASCII, true));
    ASSERT_TRUE(IOUtilities::AppendToFileAtPath(dir.File("a.txt"), text, TextEncoding::ASCII, false));
    EXPECT_EQ(test::ReadFile(dir.File("u.txt")), text);
    EXPECT_EQ(test::ReadFile(dir.File("a.txt")), "caf? ?caf? ?");
}

TEST_F(IOUtilitiesTest, AppendCreatesOnlyWhenAsked) {
    std::string path = dir.File("logs/deep/app.log");
    {
        engine::LogCapture log(true);
        // A refused append leaves no trace: even the top folder of the path must not have been
        // created.
        EXPECT_FALSE(IOUtilities::AppendToFileAtPath(path, Bytes("x"), false));
        EXPECT_TRUE(log.Contains("FAILED - AppendToFileAtPath: " + path, engine::LogType::Error));
        EXPECT_FALSE(fs::exists(dir.File("logs")));
    }
    ASSERT_TRUE(IOUtilities::AppendToFileAtPath(path, Bytes("ab"), true));
    ASSERT_TRUE(IOUtilities::AppendToFileAtPath(path, "cd", false));
    EXPECT_EQ(test::ReadFile(path), "abcd");
}

TEST_F(IOUtilitiesTest, ParallelAppendsKeepEveryLineWhole) {
    // Threads append to files of their own (filling the lock table at once) and
    // to one shared file under two spellings of its path.
    std::string shared = dir.File("shared.log");
    // Names the same file by a path relative to the current directory. A lock chosen by the raw
    // path text would take the two spellings for two files and let their writes mix.
    std::string relative = fs::relative(shared).string();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // 99 equal letters, different for each thread, and a newline make 100 bytes, so a line
            // broken up by another thread shows a foreign letter inside its block.
            std::string line(99, static_cast<char>('a' + t));
            line += '\n';
            for (int i = 0; i < 50; ++i) {
                IOUtilities::AppendToFileAtPath(
                    dir.File("own/" + std::to_string(t) + "-" + std::to_string(i)), "x", true);
                // Even rounds use the relative spelling and odd ones the absolute, so each thread
                // writes 25 lines through each.
                IOUtilities::AppendToFileAtPath(i % 2 ? shared : relative, line, true);
            }
        });
    for (auto& th : threads) th.join();
    std::string all = test::ReadFile(shared);
    // 8 threads with 50 lines of 100 bytes each give 40,000 bytes; a lost append would make the
    // file shorter.
    ASSERT_EQ(all.size(), 8u * 50u * 100u);
    for (size_t at = 0; at < all.size(); at += 100) {
        // The first byte that differs from the block's opening letter has to be its newline. For
        // the block at 200 that is position 299.
        EXPECT_EQ(all.find_first_not_of(all[at], at), at + 99) << "line at " << at;
        EXPECT_EQ(all[at + 99], '\n');
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("own")), fs::directory_iterator()), 400);
}

TEST_F(IOUtilitiesTest, LogLinesCarryClassificationLocalTimeAndOffset) {
    const char* oldTz = std::getenv("TZ");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    std::string savedTz = oldTz ? oldTz : "";
    setenv("TZ", "XXX-2", 1);  // two hours east of UTC
    // Makes the C library take up the new zone. POSIX offsets count hours west of UTC, so the -2
    // is printed as +02:00.
    tzset();
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 124 and 4 stand for May 2024. mktime reads
    // the fields in the zone set above, so the zone has to be in place first.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 22;
    local.tm_isdst = 0;
    auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    engine::Time::SetClock([when] { return when; });
    std::string path = dir.File("l.txt");
    bool ok = IOUtilities::AppendToLog(QVUtils::FileLogger::FileLoggerClassification::WARNING, path,
                                       "disk low", true);
    // No create flag is needed, as the first call made the file. The clock stands still, so both
    // lines carry the same time.
    IOUtilities::AppendToLog(QVUtils::FileLogger::FileLoggerClassification::ERROR, path, "gone", false);
    // The zone is put back before the checks. A TZ that was not set is removed again, not left as
    // an empty value.
    if (oldTz)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_TRUE(ok);
    EXPECT_EQ(test::ReadFile(path),
              "(WARNING) 2024-05-01 14:03:22 +02:00 - disk low\n(ERROR) 2024-05-01 14:03:22 +02:00 - gone\n");
}

TEST_F(IOUtilitiesTest, ReadingMissingFilesLogsAndFails) {
    std::string path = dir.File("none.bin");
    engine::LogCapture log(true);
    std::vector<uint8_t> data = Bytes("kept");
    // The overloads differ on failure: the byte version leaves the caller's vector as it was and
    // logs a warning, while the text version empties the string and logs an error.
    EXPECT_FALSE(IOUtilities::GetDataAtPath(path, data));
    EXPECT_EQ(data, Bytes("kept"));
    EXPECT_TRUE(log.Contains("FAILED - GetDataFromPath: " + path, engine::LogType::Warning));
    std::string text = "stale";
    EXPECT_FALSE(IOUtilities::GetDataAtPath(path, text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(log.Contains("FAILED - GetDataFromPath: " + path, engine::LogType::Error));

    // EF BB BF is the UTF-8 byte order mark. The text read drops it, so the 8 bytes on disk come
    // back as the 5 letters of hello.
    Write(dir.File("bom.txt"), "\xEF\xBB\xBFhello");
    ASSERT_TRUE(IOUtilities::GetDataAtPath(dir.File("bom.txt"), text));
    EXPECT_EQ(text, "hello");
}

TEST_F(IOUtilitiesTest, TextureFromImageFileOrNone) {
    engine::Texture2D picture(3, 2);
    // The mark sits in a corner of the 3 by 2 picture, so a row flip between encoding and loading
    // would move it to (2, 0) and fail the check.
    picture.SetPixel(2, 1, engine::Color(0, 1, 0, 1));
    std::string png = picture.EncodeToPNG();
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(dir.File("p.png"), Bytes(png), true));
    Write(dir.File("bad.png"), "not an image");
    auto texture = IOUtilities::GetTextureAtPath(dir.File("p.png"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->GetPixel(2, 1), engine::Color(0, 1, 0, 1));
    engine::LogCapture log(true);
    // The .png ending is not enough: content that cannot be decoded gives a null texture and a
    // warning.
    EXPECT_EQ(IOUtilities::GetTextureAtPath(dir.File("bad.png")), nullptr);
    EXPECT_TRUE(
        log.Contains("FAILED - GetTextureFromPath: " + dir.File("bad.png"), engine::LogType::Warning));
}

TEST_F(IOUtilitiesTest, ExtensionSearchIsCaseSensitive) {
    // The only file here ends in .PNG, which does not match .png, so the search fails and also
    // empties the stale output string.
    Write(dir.File("a.PNG"), "x");
    std::string found = "stale";
    engine::LogCapture log(true);
    EXPECT_FALSE(IOUtilities::GetFirstFileWithExtensions(dir.path(), found, {".png", ".jpg"}));
    EXPECT_EQ(found, "");
    EXPECT_TRUE(log.Contains("File extension: .PNG"));
    Write(dir.File("b.jpg"), "y");
    EXPECT_TRUE(IOUtilities::GetFirstFileWithExtensions(dir.path(), found, {".png", ".jpg"}));
    EXPECT_EQ(found, dir.File("b.jpg"));
}

TEST_F(IOUtilitiesTest, GoBackAFolderGivesAbsoluteParents) {
    // Two steps up from a/b/c leave a, and zero steps give the path itself. The relative x is
    // joined to the current directory even when no step is taken.
    EXPECT_EQ(IOUtilities::GoBackAFolder(dir.File("a/b/c"), 2), dir.File("a"));
    EXPECT_EQ(IOUtilities::GoBackAFolder(dir.File("a/b"), 0), dir.File("a/b"));
    EXPECT_EQ(IOUtilities::GoBackAFolder("x", 0), (fs::current_path() / "x").string());
}

TEST_F(IOUtilitiesTest, DeletesReportMissingAndRefuseFullFolders) {
    Write(dir.File("f/one.txt"), "1");
    engine::LogCapture log(true);
    // The order matters: the folder is refused while one.txt is in it and goes once it is empty.
    // Both paths are then tried again to see how a missing target is reported.
    EXPECT_FALSE(IOUtilities::DeleteDirectoryAtPath(dir.File("f")));
    EXPECT_TRUE(fs::exists(dir.File("f/one.txt")));
    EXPECT_TRUE(IOUtilities::DeleteDataAtPath(dir.File("f/one.txt")));
    EXPECT_TRUE(IOUtilities::DeleteDirectoryAtPath(dir.File("f")));
    EXPECT_FALSE(IOUtilities::DeleteDataAtPath(dir.File("f/one.txt")));
    EXPECT_TRUE(log.Contains("FAILED - DeleteDataAtPath: " + dir.File("f/one.txt"), engine::LogType::Error));
    EXPECT_FALSE(IOUtilities::DeleteDirectoryAtPath(dir.File("f")));
    EXPECT_TRUE(log.Contains("FAILED - DeleteDataAtPath: " + dir.File("f"), engine::LogType::Error));
}

TEST_F(IOUtilitiesTest, DeletingByAge) {
    using std::chrono::hours;
    Write(dir.File("recent.txt"), "r");
    Age(dir.File("recent.txt"), hours(1));
    // At one hour old the file is within the 24 hour limit and stays. A limit of zero lets it go,
    // and the last call returns false because nothing is left to delete.
    EXPECT_FALSE(IOUtilities::DeleteDataOlderThanTimeSpan(dir.File("recent.txt"), hours(24)));
    EXPECT_TRUE(IOUtilities::DeleteDataOlderThanTimeSpan(dir.File("recent.txt"), hours(0)));
    EXPECT_FALSE(IOUtilities::DeleteDataOlderThanTimeSpan(dir.File("recent.txt"), hours(0)));

    Write(dir.File("d/old.txt"), "o");
    Write(dir.File("d/new.txt"), "n");
    Write(dir.File("d/sub/deep.txt"), "x");
    fs::create_directories(dir.File("d/emptyold"));
    Age(dir.File("d/old.txt"), hours(48));
    Age(dir.File("d/sub/deep.txt"), hours(48));
    // The folder is aged after deep.txt is in place, since creating an entry refreshes the
    // folder's own write time.
    Age(dir.File("d/sub"), hours(48));
    Age(dir.File("d/emptyold"), hours(48));
    // With the last argument false, old.txt goes but emptyold stays in spite of its 48 hours. The
    // second call passes true, and then the empty folder goes too.
    IOUtilities::DeleteDirectoryDataOlderThanTimeSpan(dir.File("d"), hours(24), false);
    EXPECT_FALSE(fs::exists(dir.File("d/old.txt")));
    EXPECT_TRUE(fs::exists(dir.File("d/new.txt")));
    EXPECT_TRUE(fs::exists(dir.File("d/emptyold")));
    IOUtilities::DeleteDirectoryDataOlderThanTimeSpan(dir.File("d"), hours(24), true);
    EXPECT_FALSE(fs::exists(dir.File("d/emptyold")));
    EXPECT_TRUE(fs::exists(
        dir.File("d/sub/deep.txt")));  // a folder with entries stays, and nothing below is looked at
}

}  // namespace
