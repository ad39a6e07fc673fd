#pragma once
// The older generation of the studio library's preferences facade, static
// helpers and log channels, kept beside the current ones so that code and
// stored entries of both generations keep working. The secure forms store
// each value with a scrambled check copy, so a hand-edited entry reads as
// the default.
#include <chrono>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/log/QVDebug.h"
#include "foundation/utility/QVUtility.h"

namespace QVSharedScripts {

class Prefs {
public:
    // Local date and time, to the second.
    using DateTime = std::chrono::local_seconds;

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static void SetBool(const std::string& key, bool val);
    static void SetBoolSecure(const std::string& val, bool flag);
    static bool GetBool(const std::string& key, bool defaultValue) {
        return GetBoolSecure(key, defaultValue);
    }
    static bool GetBoolSecure(const std::string& val, bool defaultVal);
    static bool GetBoolSecure(const std::string& val) { return GetBoolSecure(val, false); }

    static void SetInt(const std::string& key, int value);
    static void SetIntSecure(const std::string& val, int num);
    static int GetInt(const std::string& key, int defaultValue) { return GetIntSecure(key, defaultValue); }
    static int GetInt(const std::string& key) { return GetInt(key, 0); }
    static int GetIntSecure(const std::string& val, int defaultValue);

    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue);

    static void SetString(const std::string& key, const std::string& value);
    static void SetStringSecure(const std::string& val, const std::string& data);
    static std::string GetString(const std::string& key, const std::string& defaultValue) {
        return GetStringSecure(key, defaultValue);
    }
    static std::string GetString(const std::string& key) { return GetString(key, ""); }
    // A failed check gives defaultValue; a key that was never written gives the empty text.
    static std::string GetStringSecure(const std::string& val, const std::string& defaultValue);

    // Stored as ISO 8601 text ("2024-05-01T14:03:22"); text that does not parse reads as the default.
    static void SetDateTimeSecure(const std::string& key, DateTime value);
    static DateTime GetDateTimeSecure(const std::string& key, DateTime defaultValue);
    // The smallest value (1 January of year 1, midnight) as the default.
    static DateTime GetDateTimeSecure(const std::string& key);
    static DateTime MinValue();

    // "1,2,3," under the plain key.
    static void SaveIntArray(const std::string& key, const std::vector<int>* array);
    static void SaveIntArray(const std::string& key, const std::vector<int>& array) {
        SaveIntArray(key, &array);
    }
    // A piece that is not a number is skipped with a warning.
    static std::vector<int> LoadIntArray(const std::string& key);

    static void Save();
    static int KeysSaved() { return m_KeysSaved; }

    static std::string FormatDateTime(DateTime value);
    static bool ParseDateTime(std::string_view text, DateTime& out);

private:
    static int m_KeysSaved;
    static std::string sb;
};

// The current helpers under their old names; the differences are below.
class Utility : private QVUtility {
public:
    using QVUtility::CreateBillboardWithMaterial;
    using QVUtility::CreatePlane;
    using QVUtility::CreatePlaneWithTexture;
    using QVUtility::Instantiate;
    using QVUtility::IsIOSDeviceRetina5Inch;
    using QVUtility::NumberWithCommas;
    using QVUtility::Quaternion180DegreesY;
    using QVUtility::Quaternion270DegreesY;
    using QVUtility::Quaternion90DegreesY;
    using QVUtility::Round;
    using QVUtility::RoundFloatToInt;
    using QVUtility::RoundToNumber;
    using QVUtility::RoundUp;
    using QVUtility::ScrambleString;
    using QVUtility::ScrambleStringFlip;
    using QVUtility::ShortenName;
    using QVUtility::TARGET_DPI;
    using QVUtility::WordWrap;

    static void TweenPositionEaseInOut(engine::SceneObject*, float, engine::Vector3) {}
    static void TweenScaleEaseInOut(engine::SceneObject*, float, engine::Vector3) {}
    static bool IsIOSDeviceLowEnd() { return false; }
    // Escapes each path piece as a form value; the slashes and an http:// or
    // https:// scheme stay as they are.
    static std::string URLEscape(std::string_view url);
};

class QVDebug {
public:
    static void Log(std::string_view) {}
    static void LogUIAction(std::string_view) {}
    static void LogIOAction(std::string_view) {}
    static void LogNetworkAction(std::string_view) {}
    static void LogUnitTest(std::string_view) {}
    static void LogNetworkAction(std::string_view output, bool error) {
        ::QVDebug::LogNetworkAction(output, error);
    }
    static void DumpException(const std::exception& ex) { ::QVDebug::DumpException(ex); }
    static void WriteExceptionInfo(const std::exception& ex) { ::QVDebug::WriteExceptionInfo(ex); }
};

}  // namespace QVSharedScripts
