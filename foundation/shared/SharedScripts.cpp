/*
 * Stores preferences through engine::Prefs, ints and strings as two entries: the value itself
 * under the scrambled key and a scrambled copy of it under the plain key. A read scrambles the
 * value again and accepts it when it matches the copy. Bools have just the scrambled key, floats
 * and int arrays just the plain one, and dates pass as text through the string pair. URLEscape
 * stands apart and shares no state with the rest.
 */
#include "foundation/shared/SharedScripts.h"

#include <charconv>
#include <cstdio>

#include "engine/prefs/Prefs.h"
#include "foundation/log/EditorDebug.h"

namespace QVSharedScripts {

int Prefs::m_KeysSaved = 0;
std::string Prefs::sb;

namespace {
std::string Scrambled(const std::string& key) {
    return QVUtility::ScrambleStringFlip(key);
}
}  // namespace

bool Prefs::HasKey(const std::string& key) {
    return engine::Prefs::HasKey(key);
}
void Prefs::DeleteKey(const std::string& key) {
    engine::Prefs::DeleteKey(key);
}
void Prefs::DeleteAll() {
    engine::Prefs::DeleteAll();
}

void Prefs::SetBool(const std::string& key, bool val) {
    // Counts calls, not distinct keys: setting one key twice adds two. The Secure setters and
    // SaveIntArray do not count when called directly.
    ++m_KeysSaved;
    SetBoolSecure(key, val);
}
void Prefs::SetBoolSecure(const std::string& val, bool flag) {
    engine::Prefs::SetInt(Scrambled(val), flag ? 1 : 0);
}
bool Prefs::GetBoolSecure(const std::string& val, bool defaultVal) {
    std::string key = Scrambled(val);
    // A bool has no check copy to compare, so the presence of its key decides whether the default
    // applies.
    if (!engine::Prefs::HasKey(key)) return defaultVal;
    return engine::Prefs::GetInt(key, 0) == 1;
}

void Prefs::SetInt(const std::string& key, int value) {
    ++m_KeysSaved;
    SetIntSecure(key, value);
}
void Prefs::SetIntSecure(const std::string& val, int num) {
    // For 42 the scrambled key holds 42 and the plain key holds the scrambled text "42".
    // GetIntSecure rebuilds that text from the number, so both entries must be written together.
    engine::Prefs::SetInt(Scrambled(val), num);
    engine::Prefs::SetString(val, Scrambled(std::to_string(num)));
}
int Prefs::GetIntSecure(const std::string& val, int defaultValue) {
    int value = engine::Prefs::GetInt(Scrambled(val), 0);
    return Scrambled(std::to_string(value)) == engine::Prefs::GetString(val, "") ? value : defaultValue;
}

void Prefs::SetFloat(const std::string& key, float value) {
    ++m_KeysSaved;
    engine::Prefs::SetFloat(key, value);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return engine::Prefs::GetFloat(key, defaultValue);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    ++m_KeysSaved;
    SetStringSecure(key, value);
}
void Prefs::SetStringSecure(const std::string& val, const std::string& data) {
    engine::Prefs::SetString(Scrambled(val), data);
    engine::Prefs::SetString(val, Scrambled(data));
}
std::string Prefs::GetStringSecure(const std::string& val, const std::string& defaultValue) {
    // A key never written has both sides empty, and they match: the empty text, not the default.
    std::string key = Scrambled(val);
    std::string text = engine::Prefs::GetString(key, "");
    return Scrambled(text) == engine::Prefs::GetString(val, "") ? text : defaultValue;
}

std::string Prefs::FormatDateTime(DateTime value) {
    using namespace std::chrono;
    // floor rounds down for times before 1970 too, so the remainder is never negative: one second
    // before the epoch gives 1969-12-31 and 23:59:59.
    auto day = floor<days>(value);
    year_month_day ymd{day};
    hh_mm_ss<seconds> time{value - day};
    char text[40];
    // The zero padding gives the fixed positions that ParseDateTime relies on; year 1 comes out as
    // "0001-01-01T00:00:00".
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

bool Prefs::ParseDateTime(std::string_view text, DateTime& out) {
    using namespace std::chrono;
    // Exactly "YYYY-MM-DDTHH:MM:SS".
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return false;
    // The whole field must be used up, so "1x" fails. from_chars does accept a minus sign, so "-1"
    // passes here as -1 and is left to the range tests below.
    auto number = [&](size_t at, size_t len, int& value) {
        auto r = std::from_chars(text.data() + at, text.data() + at + len, value);
        return r.ec == std::errc() && r.ptr == text.data() + at + len;
    };
    int y, mo, d, h, mi, s;
    if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) ||
        !number(14, 2, mi) || !number(17, 2, s))
        return false;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() rejects days the calendar lacks, such as 30 February. out is written after this last
    // test, so a failed parse leaves it unchanged.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return false;
    out = local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
    return true;
}

Prefs::DateTime Prefs::MinValue() {
    using namespace std::chrono;
    return local_days{year{1} / January / 1} + seconds{0};
}

void Prefs::SetDateTimeSecure(const std::string& key, DateTime value) {
    SetStringSecure(key, FormatDateTime(value));
}

Prefs::DateTime Prefs::GetDateTimeSecure(const std::string& key, DateTime defaultValue) {
    std::string text = GetStringSecure(key, "");
    DateTime parsed;
    // Empty text covers both a failed check and a key never written, so either gives the caller's
    // default.
    if (text.empty() || !ParseDateTime(text, parsed)) return defaultValue;
    return parsed;
}

Prefs::DateTime Prefs::GetDateTimeSecure(const std::string& key) {
    return GetDateTimeSecure(key, MinValue());
}

void Prefs::SaveIntArray(const std::string& key, const std::vector<int>* array) {
    // Null leaves the earlier entry as it was, while an empty vector overwrites it with empty
    // text, which loads as no values.
    if (!array) return;
    std::string text;
    for (int v : *array) text += std::to_string(v) + ",";
    engine::Prefs::SetString(key, text);
}

std::vector<int> Prefs::LoadIntArray(const std::string& key) {
    std::string text = engine::Prefs::GetString(key, "");
    std::vector<int> values;
    size_t start = 0;
    // With "1,2,3," the pieces are "1", "2", "3" and an empty one after the last comma. The empty
    // piece is dropped without a warning, and finding no further comma ends the loop.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view piece(text.data() + start,
                               (comma == std::string::npos ? text.size() : comma) - start);
        if (!piece.empty()) {
            int value = 0;
            auto r = std::from_chars(piece.data(), piece.data() + piece.size(), value);
            // Both tests are needed: "12a" parses as 12 but stops early, and a number too large
            // for int sets an error.
            if (r.ec == std::errc() && r.ptr == piece.data() + piece.size())
                values.push_back(value);
            else
                QVUtils::EditorDebug::LogWarning(
                    "Prefs.LoadIntArray: skipped \"{0}\" in \"{1}\": not a number", std::string(piece), key);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values;
}

void Prefs::Save() {
    sb.clear();
    // KeysSaved therefore tells how many counted writes were made since the last Save.
    m_KeysSaved = 0;
    engine::Prefs::Save();
}

std::string Utility::URLEscape(std::string_view url) {
    std::string_view scheme;
    for (std::string_view known : {"http://", "https://"})
        if (url.substr(0, known.size()) == known) {
            scheme = known;
            url.remove_prefix(known.size());
            break;
        }
    static const std::string_view kReserved = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    static const char* const kHex = "0123456789abcdef";
    std::string out(scheme);
    for (char ch : url) {
        // Shifting a negative char would give a negative index into kHex, so bytes above 127 are
        // made unsigned first.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '/') {
            out.push_back('/');
        } else if (c == ' ') {
            out.push_back('+');
        } else if (c < 32 || c > 126 || kReserved.find(ch) != std::string_view::npos) {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

}  // namespace QVSharedScripts
