/*
 * Builds the name and path of a per-launch log file and clears out old logs. Each piece is
 * assembled from the one before it: LogDate gives the text, LogFileName wraps it, LogPath places
 * that under the persistent data folder and LogDirectory takes the parent. The cached date text
 * keeps them all naming the same file until ResetForTests empties it.
 */
#include "foundation/log/FileLogger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "foundation/io/IOUtilities.h"

namespace QVUtils {

namespace {
std::string& CachedLogDate() {
    static std::string date;
    return date;
}
}  // namespace

const std::string& FileLogger::LogDate() {
    std::string& date = CachedLogDate();
    if (!date.empty()) return date;
    using namespace std::chrono;
    // Subtracting the time since startup gives the same moment whenever the first call comes:
    // asked at 10:00:30, 30 seconds into the run, it yields 10-00-00.
    auto start = engine::Time::Now() - duration_cast<system_clock::duration>(
                                           duration<double>(engine::Time::realtimeSinceStartup()));
    std::time_t t = system_clock::to_time_t(start);
    std::tm local{};
    localtime_r(&t, &local);
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%s-%02d %02d-%02d-%02d", local.tm_year + 1900,
                  kMonths[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    date = text;
    return date;
}

std::string FileLogger::LogFileName() {
    return "Log " + LogDate() + ".txt";
}

std::string FileLogger::LogPath() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / "Logs" / LogFileName())
        .string();
}

std::string FileLogger::LogDirectory() {
    return std::filesystem::path(LogPath()).parent_path().string();
}

void FileLogger::ClearOldLogs() {
    IOUtilities::DeleteDirectoryDataOlderThanTimeSpan(LogDirectory(), std::chrono::hours(24 * 24), false);
}

void FileLogger::ResetForTests() {
    CachedLogDate().clear();
}

}  // namespace QVUtils
