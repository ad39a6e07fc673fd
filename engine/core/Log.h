#pragma once
// The engine log: every message goes to the registered callbacks with its
// stack trace and type, then to standard error (unless muted for tests).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
public:
    using Callback =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message);
    static void Assert(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // Returns an id for RemoveCallback.
    static int AddCallback(Callback cb);
    static void RemoveCallback(int id);

    // Standard error output on or off (tests turn it off and capture lines instead).
    static void SetEcho(bool echo);
    static bool Echo();
};

// Collects every log line while alive; for tests.
class LogCapture {
public:
    struct Line {
        std::string message;
        LogType type;
    };
    explicit LogCapture(bool muteEcho = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(std::string_view fragment, LogType type) const;
    int Count(LogType type) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_;
    bool previousEcho_;
};

const char* LogTypeName(LogType type);

}  // namespace engine
