/*
 * Fills a format such as "{0,8:N2}" from a list of arguments. TryFormat splits each item into
 * index, alignment and format string, asks that argument's Format for its text and pads the
 * result. Format tries the default form, then a letter with a precision, then a digit pattern, and
 * takes its digits from Culture. An empty optional at any stage discards the whole result, so
 * partly filled text never gets out.
 */
#include "foundation/log/CompositeFormat.h"

#include <cctype>

#include "foundation/utility/Culture.h"

namespace QVUtils {

namespace {

bool ParseUInt(std::string_view s, int& out) {
    // Six digits at most keep the value within 999999, so the int cannot overflow. Signs are
    // rejected and out is set only on success.
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// "N2", "F0", "D5", "G": the letter and the precision (-1 when not given).
bool ParseStandard(std::string_view f, char& letter, int& precision) {
    if (f.empty() || !std::isalpha(static_cast<unsigned char>(f[0]))) return false;
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
    precision = -1;
    if (f.size() > 1 && !ParseUInt(f.substr(1), precision)) return false;
    // "N100" fails here, is then tried as a custom pattern and is refused there because of its
    // letter.
    return precision <= 99;
}

// Custom patterns made of '0', '#', ',' and '.': "0.00", "#,##0", "0.##".
bool ParseCustom(std::string_view f, int& minInt, int& minDec, int& maxDec, bool& grouped) {
    // "#,##0.0#" gives minInt 1, minDec 1, maxDec 2 and grouped. A '#' before the point leaves the
    // counts alone.
    minInt = minDec = maxDec = 0;
    grouped = false;
    bool afterPoint = false;
    for (char c : f) {
        if (c == '.') {
            if (afterPoint) return false;
            afterPoint = true;
        } else if (c == '0') {
            if (afterPoint) {
                ++maxDec;
                // A '0' also makes the places before it required, so "0.#0" has minDec 2.
                minDec = maxDec;
            } else {
                ++minInt;
            }
        } else if (c == '#') {
            if (afterPoint) ++maxDec;
        } else if (c == ',') {
            if (afterPoint) return false;
            grouped = true;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> FormatArg::Format(std::string_view f) const {
    // Text ignores the format string, even one that would be malformed for a number.
    if (kind_ == Kind::Text) return text_;
    const bool integral = kind_ == Kind::Signed || kind_ == Kind::Unsigned;
    auto integer = [&](bool grouped, int minDigits) {
        return kind_ == Kind::Signed ? Culture::Integer(signed_, grouped, minDigits)
                                     : Culture::UnsignedInteger(unsigned_, grouped, minDigits);
    };
    auto withDecimals = [&](int decimals, bool grouped) {
        // Integers keep their exact digits, even past a double's precision.
        if (integral)
            return integer(grouped, 1) +
                   (decimals > 0 ? "." + std::string(static_cast<size_t>(decimals), '0') : "");
        return Culture::Fixed(real_, decimals, grouped);
    };

    char letter = 0;
    int precision = -1;
    // A bare "G" means the default text; "G5" goes on to the switch and yields none.
    if (f.empty() || (ParseStandard(f, letter, precision) && letter == 'G' && precision < 0)) {
        return integral ? integer(false, 1) : Culture::Shortest(real_, kind_ == Kind::Float);
    }
    if (ParseStandard(f, letter, precision)) {
        switch (letter) {
            case 'N':
                return withDecimals(precision < 0 ? 2 : precision, true);
            case 'F':
                return withDecimals(precision < 0 ? 2 : precision, false);
            case 'D':
                // 'D' applies to whole numbers only, its precision being the minimum digit count.
                if (!integral) return std::nullopt;
                return integer(false, precision < 0 ? 1 : precision);
            default:
                return std::nullopt;
        }
    }
    int minInt = 0, minDec = 0, maxDec = 0;
    bool grouped = false;
    if (!ParseCustom(f, minInt, minDec, maxDec, grouped)) return std::nullopt;
    // Formats with the most decimals allowed, then trims. The integer 2 under "0.##" goes from
    // "2.00" to "2." to "2"; under "0.0#" one zero is dropped, leaving "2.0".
    std::string text = withDecimals(maxDec, grouped);
    if (maxDec > minDec) {  // optional decimals ('#') drop their trailing zeros
        size_t keep = text.size();
        int dropped = 0;
        while (dropped < maxDec - minDec && text[keep - 1] == '0') {
            --keep;
            ++dropped;
        }
        text.resize(keep);
        if (text.back() == '.') text.pop_back();
    }
    // Leading zeros of the whole part, as many as the pattern has '0's before the point.
    bool negative = !text.empty() && text[0] == '-';
    // The sign is set aside so that zeros go after it: -5 under "000" becomes "-005".
    std::string body = negative ? text.substr(1) : text;
    size_t point = body.find('.');
    std::string whole = point == std::string::npos ? body : body.substr(0, point);
    std::string rest = point == std::string::npos ? "" : body.substr(point);
    // Commas come out before padding, since added zeros would shift the groups. 5 under "0,000" is
    // padded to "0005" and regrouped as "0,005".
    std::string bare;
    for (char c : whole)
        if (c != ',') bare += c;
    // With no '0' before the point a zero whole part disappears: 0 under "#.00" gives ".00".
    if (bare == "0" && minInt == 0) bare.clear();
    if (bare.size() < static_cast<size_t>(minInt))
        bare.insert(0, static_cast<size_t>(minInt) - bare.size(), '0');
    if (grouped) {
        std::string g;
        for (size_t i = 0; i < bare.size(); ++i) {
            if (i > 0 && (bare.size() - i) % 3 == 0) g += ',';
            g += bare[i];
        }
        bare = g;
    }
    return (negative ? "-" : "") + bare + rest;
}

std::optional<std::string> TryFormat(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            // A doubled brace stands for one literal brace; a single closing brace outside an item
            // is malformed.
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The nearest closing brace ends the item, so a format string cannot contain one.
        size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view spec;
        // The colon is split off before the comma, which keeps the comma in "{0:#,##0}" from being
        // read as an alignment.
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string_view a = item.substr(comma + 1);
            item = item.substr(0, comma);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
            // A minus means left-aligned. It is removed first because ParseUInt accepts digits
            // only.
            bool left = !a.empty() && a.front() == '-';
            if (left) a.remove_prefix(1);
            if (!ParseUInt(a, alignment)) return std::nullopt;
            if (left) alignment = -alignment;
        }
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        int index = 0;
        if (!ParseUInt(item, index) || static_cast<size_t>(index) >= args.size()) return std::nullopt;
        auto text = args[static_cast<size_t>(index)].Format(spec);
        if (!text) return std::nullopt;
        // The width is a minimum in bytes, and longer text is not cut. "42" gets three spaces in
        // front at width 5, or behind at -5.
        size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        if (text->size() < width) {
            if (alignment > 0)
                text->insert(0, width - text->size(), ' ');
            else
                text->append(width - text->size(), ' ');
        }
        out += *text;
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

}  // namespace QVUtils
