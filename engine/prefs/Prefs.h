#pragma once
// The preferences store: int, float and string values by key, one value per
// key. Writes are visible at once and durable at Save; the engine also saves
// when the application pauses, loses focus or quits. Backed by one SQLite file
// in the persistent data folder, or by memory (tests).
//
// A file that cannot be opened or written (a full disk, a read-only or missing
// folder, a busy or unreadable file) is left exactly as it is: the store plays on
// from memory (holding the file's values when they can still be read) and tries
// the file again at every save. Only a file that fails its integrity check is
// moved aside.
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
    // Commits every change since the last save in one transaction; false when the changes
    // could not be written and are still only in memory (kept for the next save).
    static bool Save();

    // Opens (or creates) a store file; a corrupt file is moved aside and the store starts empty.
    // False when the file is not open for writing (see above): the values are in memory.
    static bool OpenFile(const std::string& path);
    // The default file: "prefs.db" in the persistent data folder.
    static bool OpenDefault();
    // A store in memory only (the default until a file is opened).
    static void UseMemory();
    static void Close();
    static bool isFileBacked();
    static const std::string& filePath();
    // Why progress does not reach the file just now (its open or the last save failed), or ""
    // while it does (and for a store in memory).
    static const std::string& saveProblem();

    // Whether an int is stored under the key (a key holding another kind has none).
    static bool TryGetInt(const std::string& key, int& value);

    // Heard after every change to a value: the key, or none when every value may have changed
    // (delete all, open, close). Lets a reader keep values in memory and stay exact.
    using ChangeListener = void (*)(const std::string* key);
    static void AddChangeListener(ChangeListener listener);
};

}  // namespace engine
