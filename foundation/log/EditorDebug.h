#pragma once
// The library's everyday log facade: information, warning and error lines,
// plain or as a composite format ("Created Singleton: {0}"). Assertion lines
// are silent in this build.
#include <string>
#include <string_view>

#include "foundation/log/CompositeFormat.h"

namespace QVUtils {

class EditorDebug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogAssertion(std::string_view) {}

    // Any other value is logged as its text.
    template <class T>
    requires(!TextLike<T>) static void Log(const T& message) { Log(FormatArg(message).Text()); }
    template <class T>
    requires(!TextLike<T>) static void LogWarning(const T& message) { LogWarning(FormatArg(message).Text()); }
    template <class T>
    requires(!TextLike<T>) static void LogError(const T& message) { LogError(FormatArg(message).Text()); }
    template <class T>
    requires(!TextLike<T>) static void LogAssertion(const T&) {}

    // A literal format filled with the arguments; a malformed one is logged as written.
    template <class A0, class... A>
    static void Log(FormatText format, const A0& first, const A&... rest) {
        Log(FormatOrRaw(format, first, rest...));
    }
    template <class A0, class... A>
    static void LogWarning(FormatText format, const A0& first, const A&... rest) {
        LogWarning(FormatOrRaw(format, first, rest...));
    }
    template <class A0, class... A>
    static void LogError(FormatText format, const A0& first, const A&... rest) {
        LogError(FormatOrRaw(format, first, rest...));
    }
    template <class A0, class... A>
    static void LogAssertion(FormatText, const A0&, const A&...) {}
};

}  // namespace QVUtils
