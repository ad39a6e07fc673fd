#pragma once
// The library's channelled log facade. Plain text lines (the track editor's),
// the interface, file and unit-test channels and the network channel without
// its error flag are silent in this build; the rest reach the engine's log.
#include <exception>
#include <string>
#include <string_view>

#include "foundation/log/CompositeFormat.h"

class QVDebug {
public:
    static void Log(std::string_view) {}
    template <class T>
    requires(!QVUtils::TextLike<T>) static void Log(const T& output) {
        Info(QVUtils::FormatArg(output).Text());
    }
    template <class T>
    static void LogWarning(const T& output) {
        Warning(QVUtils::FormatArg(output).Text());
    }
    template <class T>
    static void LogError(const T& output) {
        Error(QVUtils::FormatArg(output).Text());
    }

    static void LogUIAction(std::string_view) {}
    static void LogIOAction(std::string_view) {}
    static void LogUnitTest(std::string_view) {}
    static void LogNetworkAction(std::string_view) {}
    // With error set: a warning "[Network]" followed by the text.
    static void LogNetworkAction(std::string_view output, bool error);

    // The exception through the engine's exception log, then its details and
    // those of the exception nested in it (one level deep).
    static void DumpException(const std::exception& ex);
    // One error line: message, type, source, stack trace and raising site.
    static void WriteExceptionInfo(const std::exception& ex);

private:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
};
