#pragma once
// Composite formatting ("{0}", "{1,8}", "{0:N2}", "{0:0.00}") for the log
// facades, in the fixed culture. Formatting never throws: a format it cannot
// read yields nothing, and the facades then log the raw format text.
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace QVUtils {

// One argument of a composite format, kept as a number where it is one so
// that numeric format strings apply to it.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Text };

    FormatArg(bool b) : kind_(Kind::Text), text_(b ? "True" : "False") {}
    FormatArg(char c) : kind_(Kind::Text), text_(1, c) {}
    FormatArg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
    FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
    FormatArg(float f) : kind_(Kind::Float), real_(f) {}
    FormatArg(double d) : kind_(Kind::Double), real_(d) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : kind_(Kind::Signed), signed_(v) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T v) : kind_(Kind::Unsigned), unsigned_(v) {}
    // Anything else that can be written to a stream (enums need their own text).
    template <class T>
    requires(!std::is_arithmetic_v<T> && !std::is_convertible_v<const T&, std::string_view> &&
             requires(std::ostream & os, const T& t) { os << t; }) FormatArg(const T& value)
        : kind_(Kind::Text) {
        std::ostringstream os;
        os << value;
        text_ = os.str();
    }

    Kind kind() const { return kind_; }
    // The argument's text with a format string ("" for the default text);
    // none when the format string does not apply to this kind.
    std::optional<std::string> Format(std::string_view formatString) const;
    // The default text, as a plain message shows the value.
    std::string Text() const { return *Format(""); }

private:
    Kind kind_;
    long long signed_ = 0;
    unsigned long long unsigned_ = 0;
    double real_ = 0.0;
    std::string text_;
};

// Fills the format's items with args; none for a malformed format (an
// unmatched brace, a missing index, an unknown format string).
std::optional<std::string> TryFormat(std::string_view format, std::span<const FormatArg> args);

// A format written in the code itself: a literal, never text from outside.
class FormatText {
public:
    template <size_t N>
    consteval FormatText(const char (&literal)[N]) : text_(literal, N - 1) {}
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

// The filled-in text, or the raw format when it cannot be filled.
template <class... A>
std::string FormatOrRaw(FormatText format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)...};
    if (auto text = TryFormat(format.text(), list)) return *text;
    return std::string(format.text());
}

// Whether a value goes to a facade as text rather than as an object.
template <class T>
concept TextLike = std::is_convertible_v<const T&, std::string_view>;

}  // namespace QVUtils
