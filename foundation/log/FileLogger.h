#pragma once
// The application's own log: transfers, connectivity and orientation changes.
// Lines go to the console log; the facade names one log file per launch in
// the "Logs" folder of the persistent data folder and clears old ones.
#include <string>
#include <string_view>

#include "foundation/log/EditorDebug.h"

namespace QVUtils {

class FileLogger {
public:
    enum class FileLoggerClassification { LOG = 0, WARNING = 1, ERROR = 2 };

    static bool LogToFile(std::string_view data) {
        EditorDebug::Log(data);
        return true;
    }
    template <class A0, class... A>
    static bool LogToFile(FormatText data, const A0& first, const A&... rest) {
        EditorDebug::Log(data, first, rest...);
        return true;
    }
    static bool LogWarningToFile(std::string_view data) {
        EditorDebug::LogWarning(data);
        return true;
    }
    template <class A0, class... A>
    static bool LogWarningToFile(FormatText data, const A0& first, const A&... rest) {
        EditorDebug::LogWarning(data, first, rest...);
        return true;
    }
    static bool LogErrorToFile(std::string_view data) {
        EditorDebug::LogError(data);
        return true;
    }
    template <class A0, class... A>
    static bool LogErrorToFile(FormatText data, const A0& first, const A&... rest) {
        EditorDebug::LogError(data, first, rest...);
        return true;
    }
    // Classified lines for a given file are accepted and not written.
    static bool LogToFile(FileLoggerClassification, std::string_view, std::string_view) { return true; }
    template <class A0, class... A>
    static bool LogToFile(FileLoggerClassification, std::string_view, FormatText, const A0&, const A&...) {
        return true;
    }

    // Deletes log files created more than 24 days ago; sub-folders stay.
    static void ClearOldLogs();

    // The launch's start time as "yyyy-MMM-dd HH-mm-ss", fixed on first use.
    static const std::string& LogDate();
    // "Log <date>.txt"
    static std::string LogFileName();
    static std::string LogPath();
    static std::string LogDirectory();

    // Forgets the launch's date text (tests).
    static void ResetForTests();
};

}  // namespace QVUtils
