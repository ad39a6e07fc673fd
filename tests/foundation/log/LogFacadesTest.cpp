/*
 * Tests how log text is built and where it ends up: TryFormat fills composite format strings, and
 * the EditorDebug and QVDebug calls send text to the engine log. A table of formats with their
 * expected strings fixes the rules for numbers and alignment. The other tests put a LogCapture in
 * place first and then compare messages and levels in order, which also shows the calls that write
 * nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/log/CompositeFormat.h"
#include "foundation/log/EditorDebug.h"
#include "foundation/log/QVDebug.h"

using engine::LogCapture;
using engine::LogType;
using QVUtils::EditorDebug;
using QVUtils::FormatArg;
using QVUtils::TryFormat;

namespace {

struct FormatCase {
    const char* format;
    // A vector of FormatArg lets one row mix strings, numbers, booleans and characters.
    std::vector<FormatArg> args;
    const char* expected;
};

TEST(CompositeFormatTest, FillsItemsInTheFixedCulture) {
    // Some rows mark edge cases. 2.675 gives 2.68 although the nearest double lies slightly below
    // it, so rounding goes by the decimal digits. -0.04 rounds to zero and loses its sign. In 0.##
    // the second decimal is dropped when it is not needed, so 2.5 stays 2.5. A width of 5 pads on
    // the left and -4 on the right. In the last row the doubled braces become single ones around
    // the filled item.
    const FormatCase cases[] = {
        {"Created Singleton: {0}", {"WebRequest"}, "Created Singleton: WebRequest"},
        {"{1} before {0}, {1} again", {"a", 2}, "2 before a, 2 again"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N0}", {-1234567}, "-1,234,567"},
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0:N}", {1000}, "1,000.00"},
        {"{0:F2}", {2.675}, "2.68"},
        {"{0:F1}", {-0.04}, "0.0"},
        {"{0:F0}", {999.5}, "1000"},
        {"{0:0.00}", {2.5f}, "2.50"},
        {"{0:0.##}", {2.5}, "2.5"},
        {"{0:#,##0}", {1234}, "1,234"},
        {"{0:00}", {7}, "07"},
        {"{0:D3}", {7}, "007"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {1e20}, "1E+20"},
        {"{0}|{1}", {true, 'x'}, "True|x"},
        {"[{0,5}][{1,-4}]", {42, "ab"}, "[   42][ab  ]"},
        {"{{{0}}}", {1}, "{1}"},
    };
    for (const auto& c : cases) {
        auto text = TryFormat(c.format, c.args);
        // A format that cannot be filled gives an empty optional, so this check has to come before
        // the value is read.
        ASSERT_TRUE(text.has_value()) << c.format;
        EXPECT_EQ(*text, c.expected) << c.format;
    }
}

TEST(CompositeFormatTest, MalformedFormatsAreLoggedAsWrittenWithoutThrowing) {
    LogCapture capture;
    // Each call has another mistake: an unclosed item, a lone closing brace, an index past the
    // arguments, a name in place of an index, an unknown specifier, and D used on a fraction.
    EXPECT_NO_THROW(EditorDebug::Log("open {0", 1));
    EXPECT_NO_THROW(EditorDebug::LogWarning("stray } brace", 1));
    EXPECT_NO_THROW(EditorDebug::LogError("{1} has no second argument", 1));
    EXPECT_NO_THROW(EditorDebug::Log("{x} is no index", 1));
    EXPECT_NO_THROW(EditorDebug::Log("{0:Q} is no format", 1));
    EXPECT_NO_THROW(EditorDebug::Log("{0:D2} needs an integer", 1.5));
    std::vector<std::string> logged;
    for (const auto& line : capture.lines()) logged.push_back(line.message);
    EXPECT_EQ(logged,
              (std::vector<std::string>{"open {0", "stray } brace", "{1} has no second argument",
                                        "{x} is no index", "{0:Q} is no format", "{0:D2} needs an integer"}));
}

TEST(EditorDebugTest, EachOperationLogsAtItsLevelAndAssertionsAreSilent) {
    LogCapture capture;
    EditorDebug::Log("info {0}");  // plain text is never read as a format
    EditorDebug::LogWarning(12);
    EditorDebug::LogError("error {0}", 3);
    EditorDebug::LogAssertion("assert");
    EditorDebug::LogAssertion("assert {0}", 1);
    EditorDebug::LogAssertion(5);
    // Of the six calls, three leave a line; the assertion overloads for text, format and number
    // add none.
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0].message, "info {0}");
    EXPECT_EQ(capture.lines()[0].type, LogType::Log);
    EXPECT_EQ(capture.lines()[1].message, "12");
    EXPECT_EQ(capture.lines()[1].type, LogType::Warning);
    EXPECT_EQ(capture.lines()[2].message, "error 3");
    EXPECT_EQ(capture.lines()[2].type, LogType::Error);
}

TEST(QVDebugTest, SilentChannelsStaySilentAndTheRestReachTheLog) {
    LogCapture capture;
    QVDebug::Log("editor text");
    QVDebug::LogUIAction("ui");
    QVDebug::LogIOAction("io");
    QVDebug::LogUnitTest("unit");
    QVDebug::LogNetworkAction("net");
    QVDebug::LogNetworkAction("net", false);
    EXPECT_TRUE(capture.lines().empty());

    // The argument type decides here: Log with a text wrote nothing above, whereas Log with a
    // number reaches the log as "42".
    QVDebug::Log(42);
    QVDebug::LogWarning("careful");
    QVDebug::LogError(std::string("broken"));
    // Only the true flag lets a network message through, as a warning with the [Network] prefix.
    QVDebug::LogNetworkAction("timed out", true);
    ASSERT_EQ(capture.lines().size(), 4u);
    EXPECT_EQ(capture.lines()[0].type, LogType::Log);
    EXPECT_EQ(capture.lines()[0].message, "42");
    EXPECT_EQ(capture.lines()[1].type, LogType::Warning);
    EXPECT_EQ(capture.lines()[2].type, LogType::Error);
    EXPECT_EQ(capture.lines()[3].type, LogType::Warning);
    EXPECT_EQ(capture.lines()[3].message, "[Network]timed out");
}

TEST(QVDebugTest, DumpExceptionWritesTheOuterAndOneInnerException) {
    LogCapture capture;
    // throw_with_nested attaches the exception being handled at that moment, so ex is outer, which
    // carries inner, which in turn carries deepest.
    try {
        try {
            try {
                throw std::invalid_argument("deepest");
            } catch (...) {
                std::throw_with_nested(std::out_of_range("inner"));
            }
        } catch (...) {
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (const std::exception& ex) {
        QVDebug::DumpException(ex);
    }
    const auto& lines = capture.lines();
    // The five lines are the exception itself, then a heading and a data block for outer and the
    // same pair for inner. The walk ends there, so deepest must not appear.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].type, LogType::Exception);
    EXPECT_NE(lines[0].message.find("outer"), std::string::npos);
    EXPECT_EQ(lines[1].message, "--------- Outer Exception Data ---------");
    EXPECT_EQ(lines[1].type, LogType::Warning);
    EXPECT_EQ(lines[2].type, LogType::Error);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(lines[2].message.rfind("Message: outer\nException Type: ", 0), 0u) << lines[2].message;
    EXPECT_NE(lines[2].message.find("runtime_error"), std::string::npos);
    EXPECT_NE(lines[2].message.find("\nSource: \nStrackTrace: \nTargetSite: "), std::string::npos);
    EXPECT_EQ(lines[3].message, "--------- Inner Exception Data ---------");
    EXPECT_EQ(lines[4].message.rfind("Message: inner\n", 0), 0u);
    EXPECT_FALSE(capture.Contains("deepest"));
}

}  // namespace
