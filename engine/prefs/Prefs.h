#pragma once
// The preferences store: int, float and string values by key, one value per
// key. Writes are visible at once and durable at Save; the engine also saves
// when the application pauses, loses focus or quits. Backed by one SQLite file
// in the persistent data folder, or by memory (tests).
#include <string>

namespace engine {

class Prefs {
public:
    // A missing key, or a key holding another kind, reads the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Commits every change since the last save in one transaction.
    static bool Save();

    // Opens (or creates) a store file; a corrupt file is moved aside and the store starts empty.
    static bool OpenFile(const std::string& path);
    // The default file: "prefs.db" in the persistent data folder.
    static bool OpenDefault();
    // A store in memory only (the default until a file is opened).
    static void UseMemory();
    static void Close();
    static bool isFileBacked();
    static const std::string& filePath();

    // Whether an int is stored under the key (a key holding another kind has none).
    static bool TryGetInt(const std::string& key, int& value);

    // Heard after every change to a value: the key, or none when every value may have changed
    // (delete all, open, close). Lets a reader keep values in memory and stay exact.
    using ChangeListener = void (*)(const std::string* key);
    static void AddChangeListener(ChangeListener listener);
};

}  // namespace engine
