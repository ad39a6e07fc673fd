#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <variant>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Value> values;
    std::vector<Prefs::ChangeListener> listeners;
    std::set<std::string> dirty;    // written since the last save
    std::set<std::string> deleted;  // deleted since the last save
    bool deleteAll = false;
    sqlite3* db = nullptr;
    std::string path;
};

Store& S() {
    static Store s;
    return s;
}

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        Log::Error(std::string("Prefs: ") + (err ? err : sqlite3_errstr(rc)));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Opens the file and reads every row; false when the file is not a usable store.
bool OpenAndRead(const std::string& path, sqlite3*& db, std::map<std::string, Value>& out) {
    db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    if (!ok) return false;
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=FULL") ||
        !Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
              "ivalue INTEGER, fvalue REAL, svalue TEXT)"))
        return false;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, fvalue, svalue FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k));
        switch (sqlite3_column_int(st, 1)) {
            case 0: out[key] = static_cast<int>(sqlite3_column_int64(st, 2)); break;
            case 1: out[key] = static_cast<float>(sqlite3_column_double(st, 3)); break;
            case 2: {
                const unsigned char* s = sqlite3_column_text(st, 4);
                out[key] = std::string(s ? reinterpret_cast<const char*>(s) : "");
                break;
            }
            default: Log::Warning("Prefs: skipping a value of unknown kind under \"" + key + "\"");
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

void MoveAside(const std::string& path) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ec2;
        std::filesystem::rename(path + suffix, aside + suffix, ec2);
    }
    Log::Error("Prefs: the preferences file " + path + " could not be read; moved it to " + aside +
               " and started from defaults");
}

template <class T>
T Get(const std::string& key, T def) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return def;
    if (const T* p = std::get_if<T>(&it->second)) return *p;
    return def;
}

void Changed(const std::string* key) {
    for (Prefs::ChangeListener l : S().listeners) l(key);
}

void Put(const std::string& key, Value v) {
    Store& s = S();
    s.values[key] = std::move(v);
    s.dirty.insert(key);
    s.deleted.erase(key);
    Changed(&key);
}

}  // namespace

int Prefs::GetInt(const std::string& key, int def) { return Get<int>(key, def); }
float Prefs::GetFloat(const std::string& key, float def) { return Get<float>(key, def); }
std::string Prefs::GetString(const std::string& key, const std::string& def) { return Get<std::string>(key, def); }
void Prefs::SetInt(const std::string& key, int value) { Put(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Put(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }
bool Prefs::HasKey(const std::string& key) { return S().values.count(key) > 0; }

void Prefs::DeleteKey(const std::string& key) {
    Store& s = S();
    if (s.values.erase(key) == 0) return;
    s.dirty.erase(key);
    s.deleted.insert(key);
    Changed(&key);
}

void Prefs::DeleteAll() {
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = true;
    Changed(nullptr);
}

bool Prefs::Save() {
    Store& s = S();
    if (!s.db) {
        s.dirty.clear();
        s.deleted.clear();
        s.deleteAll = false;
        return true;
    }
    if (!s.deleteAll && s.dirty.empty() && s.deleted.empty()) return true;
    if (!Exec(s.db, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    if (s.deleteAll) ok = Exec(s.db, "DELETE FROM prefs");
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* put = nullptr;
    ok = ok && sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(s.db,
                                  "INSERT OR REPLACE INTO prefs (key, kind, ivalue, fvalue, svalue) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5)",
                                  -1, &put, nullptr) == SQLITE_OK;
    for (auto it = s.deleted.begin(); ok && it != s.deleted.end(); ++it) {
        sqlite3_reset(del);
        sqlite3_bind_text(del, 1, it->c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(del) == SQLITE_DONE;
    }
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        auto vit = s.values.find(*it);
        if (vit == s.values.end()) continue;
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
        sqlite3_bind_text(put, 1, it->c_str(), -1, SQLITE_TRANSIENT);
        const Value& v = vit->second;
        sqlite3_bind_int(put, 2, static_cast<int>(v.index()));
        if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int64(put, 3, *i);
        if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(put, 4, *f);
        if (auto* str = std::get_if<std::string>(&v)) sqlite3_bind_text(put, 5, str->c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(put) == SQLITE_DONE;
    }
    sqlite3_finalize(del);
    sqlite3_finalize(put);
    if (ok && Exec(s.db, "COMMIT")) {
        s.dirty.clear();
        s.deleted.clear();
        s.deleteAll = false;
        return true;
    }
    Log::Error(std::string("Prefs: saving failed: ") + sqlite3_errmsg(s.db));
    Exec(s.db, "ROLLBACK");
    return false;
}

bool Prefs::OpenFile(const std::string& path) {
    Close();
    Store& s = S();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::map<std::string, Value> values;
    sqlite3* db = nullptr;
    if (!OpenAndRead(path, db, values)) {
        if (db) sqlite3_close(db);
        MoveAside(path);
        values.clear();
        if (!OpenAndRead(path, db, values)) {
            if (db) sqlite3_close(db);
            Log::Error("Prefs: cannot create " + path + "; keeping preferences in memory only");
            return false;
        }
    }
    s.db = db;
    s.path = path;
    s.values = std::move(values);
    Changed(nullptr);
    return true;
}

bool Prefs::OpenDefault() { return OpenFile(Application::persistentDataPath() + "/prefs.db"); }

void Prefs::UseMemory() {
    Close();
    Store& s = S();
    s.values.clear();
    Changed(nullptr);
}

void Prefs::Close() {
    Store& s = S();
    if (s.db) {
        Save();
        sqlite3_close(s.db);
        s.db = nullptr;
    }
    s.path.clear();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = false;
    Changed(nullptr);
}

bool Prefs::isFileBacked() { return S().db != nullptr; }
const std::string& Prefs::filePath() { return S().path; }

bool Prefs::TryGetInt(const std::string& key, int& value) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return false;
    const int* p = std::get_if<int>(&it->second);
    if (!p) return false;
    value = *p;
    return true;
}

void Prefs::AddChangeListener(ChangeListener listener) {
    auto& l = S().listeners;
    if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

}  // namespace engine
