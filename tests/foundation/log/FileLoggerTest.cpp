/*
 * Covers the logger's console messages, the name and path of its log file, and the removal of old
 * logs. Console lines are read from a LogCapture, and the file name is worked out from an engine
 * clock and realtime set by hand. The clean-up test puts back-dated files into the directory that
 * FileLogger reports and removes that directory at the end.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/io/IOUtilities.h"
#include "foundation/log/FileLogger.h"
#include "tests/support/TestSupport.h"

using QVUtils::FileLogger;
namespace fs = std::filesystem;

namespace {

TEST(FileLogger, FormatsToTheConsoleByLevel) {
    engine::LogCapture log(true);
    EXPECT_TRUE(FileLogger::LogToFile("a {0} b", "x"));
    EXPECT_TRUE(FileLogger::LogWarningToFile("w {0:0.00}", 1.5));
    EXPECT_TRUE(FileLogger::LogErrorToFile("a {0} b", "x"));
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].message, "a x b");
    EXPECT_EQ(log.lines()[0].type, engine::LogType::Log);
    EXPECT_EQ(log.lines()[1].message, "w 1.50");
    EXPECT_EQ(log.lines()[1].type, engine::LogType::Warning);
    EXPECT_EQ(log.lines()[2].type, engine::LogType::Error);
}

TEST(FileLogger, ClassifiedLinesWriteNoFile) {
    test::TempDir dir;
    EXPECT_TRUE(
        FileLogger::LogToFile(FileLogger::FileLoggerClassification::ERROR, dir.File("x.log"), "data"));
    EXPECT_FALSE(fs::exists(dir.File("x.log")));
}

TEST(FileLogger, LogFileIsNamedAfterTheLaunchAndStaysFixed) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 22;
    // -1 lets mktime work out whether summer time applies, so the local time stays 14:03:22.
    local.tm_isdst = -1;
    auto launch = std::chrono::system_clock::from_time_t(std::mktime(&local));
    auto now = launch + std::chrono::seconds(90);
    engine::Time::SetClock([&now] { return now; });
    // The launch is the clock less the realtime: 14:04:52 minus 90 seconds gives the 14-03-22 in
    // the name.
    engine::Time::SetRealtime(90.0);
    EXPECT_EQ(FileLogger::LogFileName(), "Log 2024-May-01 14-03-22.txt");
    // Realtime stays at 90 while the clock moves on, so a name worked out afresh would read
    // 14-10-22. The old name shows that it is kept.
    now += std::chrono::minutes(7);
    EXPECT_EQ(FileLogger::LogFileName(), "Log 2024-May-01 14-03-22.txt");
    EXPECT_EQ(
        FileLogger::LogPath(),
        (fs::path(engine::Application::persistentDataPath()) / "Logs" / FileLogger::LogFileName()).string());
}

TEST(FileLogger, ClearOldLogsDeletesFilesOlderThan24Days) {
    std::string logs = FileLogger::LogDirectory();
    FileLogger::ClearOldLogs();  // no folder yet: nothing happens
    ASSERT_TRUE(QVUtils::IOUtilities::CreateDataAtPath(logs + "/23.txt", "a", true));
    ASSERT_TRUE(QVUtils::IOUtilities::CreateDataAtPath(logs + "/25.txt", "b", true));
    ASSERT_TRUE(QVUtils::IOUtilities::CreateDataAtPath(logs + "/old/inner.txt", "c", true));
    auto now = fs::file_time_type::clock::now();
    // 23 and 25 days lie on either side of the 24 day limit.
    fs::last_write_time(logs + "/23.txt", now - std::chrono::hours(23 * 24));
    fs::last_write_time(logs + "/25.txt", now - std::chrono::hours(25 * 24));
    // Aged after inner.txt goes in, as that write refreshes the folder's time. The folder is past
    // the limit, yet it stays with its content.
    fs::last_write_time(logs + "/old", now - std::chrono::hours(25 * 24));
    FileLogger::ClearOldLogs();
    EXPECT_TRUE(fs::exists(logs + "/23.txt"));
    EXPECT_FALSE(fs::exists(logs + "/25.txt"));
    EXPECT_TRUE(fs::exists(logs + "/old/inner.txt"));
    fs::remove_all(logs);
}

}  // namespace
