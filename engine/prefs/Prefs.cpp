#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <variant>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/Sqlite.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

// What the values in memory stand on while the file is not open for writing.
enum class Base {
    File,    // the file's own values: the changes since may be written into it
    NoFile,  // there was no file: memory holds everything, and a new file may be made
    Unread,  // a file that could not be read: this process never writes into it
};

struct Store {
    Values values;
    std::vector<Prefs::ChangeListener> listeners;
    std::set<std::string> dirty;    // written since the last save
    std::set<std::string> deleted;  // deleted since the last save
    bool deleteAll = false;
    sqlite::Connection db;
    std::string path;  // the file wanted; empty for a store in memory
    Base base = Base::File;
    std::string problem;   // why the file is not being written; empty while it is
    std::string reported;  // the problem last logged, so a lasting one is logged once
};

Store& S() {
    static Store s;
    return s;
}

enum class Outcome { Ok, Corrupt, Unavailable };
struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string what;
};

// Only what SQLite calls damage is corruption; a full disk, a read-only folder, a busy or
// locked file and input/output errors leave the file as good as it was.
Attempt Failed(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const bool corrupt = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    std::string what = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {corrupt ? Outcome::Corrupt : Outcome::Unavailable, what};
}

Attempt Run(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Attempt{} : Failed(db, rc);
}

Attempt Check(sqlite3* db) {
    sqlite::Statement st(db, "PRAGMA quick_check");
    if (st.prepared() != SQLITE_OK) return Failed(db, st.prepared());
    int rc = st.Step();
    if (rc != SQLITE_ROW) return Failed(db, rc);
    std::string result = st.Text(0);
    if (result != "ok") return {Outcome::Corrupt, "integrity check: " + result};
    return {};
}

// Every row of the table; a file without the table (new and never written) holds none.
Attempt ReadRows(sqlite3* db, Values& out) {
    out.clear();
    {
        sqlite::Statement st(db,
                             "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
        if (st.prepared() != SQLITE_OK) return Failed(db, st.prepared());
        int rc = st.Step();
        if (rc != SQLITE_ROW) return Failed(db, rc);
        if (st.Int(0) <= 0) return {};
    }
    sqlite::Statement st(db, "SELECT key, kind, ivalue, fvalue, svalue FROM prefs");
    if (st.prepared() != SQLITE_OK) return Failed(db, st.prepared());
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        if (st.IsNull(0)) continue;
        std::string key = st.Text(0);
        switch (st.Int(1)) {
            case 0:
                out[key] = static_cast<int>(st.Int64(2));
                break;
            case 1:
                out[key] = static_cast<float>(st.Double(3));
                break;
            case 2:
                out[key] = st.Text(4);
                break;
            default:
                Log::Warning("Prefs: skipping a value of unknown kind under \"" + key + "\"");
        }
    }
    return rc == SQLITE_DONE ? Attempt{} : Failed(db, rc);
}

sqlite::Connection Open(const std::string& name, int flags, Attempt& a) {
    sqlite::Connection db;
    int rc = sqlite::Open(name, flags, db);
    if (rc != SQLITE_OK) {
        a = Failed(db.get(), rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), 2000);
    a = {};
    return db;
}

// Opens the file for writing and reads every row; db is set only when that all worked.
Attempt OpenForWriting(const std::string& path, sqlite::Connection& db, Values& out) {
    Attempt a;
    db = Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, a);
    if (!db) return a;
    for (auto step :
         {+[](sqlite3* d) { return Check(d); }, +[](sqlite3* d) { return Run(d, "PRAGMA journal_mode=WAL"); },
          +[](sqlite3* d) { return Run(d, "PRAGMA synchronous=FULL"); },
          +[](sqlite3* d) {
              return Run(d,
                         "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind "
                         "INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT)");
          }}) {
        a = step(db.get());
        if (a.outcome != Outcome::Ok) {
            db.reset();
            return a;
        }
    }
    a = ReadRows(db.get(), out);
    if (a.outcome != Outcome::Ok) db.reset();
    return a;
}

bool HasLogToMerge(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

// Reads a file that cannot be opened for writing: as it is, else (with no write-ahead log
// waiting to be merged in) as an unchanging file, which needs no lock or shared-memory file
// beside it: what a full disk or a read-only folder still allows.
Attempt ReadOnly(const std::string& path, Values& out) {
    Attempt a;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && HasLogToMerge(path)) break;
        sqlite::Connection db =
            pass == 0 ? Open(path, SQLITE_OPEN_READONLY, a)
                      : Open(FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, a);
        if (!db) continue;
        a = Check(db.get());
        if (a.outcome == Outcome::Ok) a = ReadRows(db.get(), out);
        db.reset();
        if (a.outcome != Outcome::Unavailable) return a;
    }
    out.clear();
    return a;
}

// True when the damaged file (and its log) went aside, so that a new one can take its place.
bool MoveAside(const std::string& path, const std::string& what) {
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log::Error("Prefs: the preferences file " + path + " is damaged (" + what +
                   ") and could not be moved aside (" + ec.message() + "); it is left as it is");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ec2;
        std::filesystem::rename(path + suffix, aside + suffix, ec2);
    }
    Log::Error("Prefs: the preferences file " + path + " could not be read (" + what + "); moved it to " +
               aside + " and started from defaults");
    return true;
}

// Logs a problem the first time it is seen (a lasting one is not repeated at every save).
void Report(const std::string& problem) {
    Store& s = S();
    s.problem = problem;
    if (problem == s.reported) return;
    s.reported = problem;
    std::string kept;
    switch (s.base) {
        case Base::File:
            kept = "progress stays in memory and is saved at a later save that reaches the file";
            break;
        case Base::NoFile:
            kept = "progress stays in memory and a later save tries to create the file";
            break;
        case Base::Unread:
            kept = "progress stays in memory only, and this run writes nothing into the file";
            break;
    }
    Log::Error("Prefs: cannot save to " + s.path + " (" + problem + "); the file is kept as it was and " +
               kept);
}

// Writes the changes since the last save inside the open transaction. At the first failure,
// false with the connection's message (taken before a statement's end can change it).
bool Write(sqlite3* db, const Store& s, std::string& what) {
    auto failed = [&] {
        what = sqlite3_errmsg(db);
        return false;
    };
    if (s.deleteAll && Run(db, "DELETE FROM prefs").outcome != Outcome::Ok) return failed();
    sqlite::Statement del(db, "DELETE FROM prefs WHERE key = ?1");
    if (del.prepared() != SQLITE_OK) return failed();
    sqlite::Statement put(db,
                          "INSERT OR REPLACE INTO prefs (key, kind, ivalue, fvalue, svalue) "
                          "VALUES (?1, ?2, ?3, ?4, ?5)");
    if (put.prepared() != SQLITE_OK) return failed();
    for (const std::string& key : s.deleted) {
        del.Reset();
        if (del.Bind(1, key).Step() != SQLITE_DONE) return failed();
    }
    for (const std::string& key : s.dirty) {
        auto vit = s.values.find(key);
        if (vit == s.values.end()) continue;
        put.Reset();
        const Value& v = vit->second;
        put.Bind(1, key).Bind(2, static_cast<int>(v.index()));
        if (auto* i = std::get_if<int>(&v)) put.Bind(3, static_cast<int64_t>(*i));
        if (auto* f = std::get_if<float>(&v)) put.Bind(4, static_cast<double>(*f));
        if (auto* str = std::get_if<std::string>(&v)) put.Bind(5, std::string_view(*str));
        if (put.Step() != SQLITE_DONE) return failed();
    }
    return true;
}

// Tries the file again at a save while it is not open; true when it now is.
bool Reopen() {
    Store& s = S();
    if (s.base == Base::Unread) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(s.path).parent_path(), ec);
    Values disk;
    sqlite::Connection db;
    Attempt a = OpenForWriting(s.path, db, disk);
    if (a.outcome == Outcome::Corrupt) {
        if (!MoveAside(s.path, a.what)) {
            s.base = Base::Unread;
            Report(a.what);
            return false;
        }
        s.base = Base::NoFile;
        a = OpenForWriting(s.path, db, disk);
    }
    if (a.outcome != Outcome::Ok) {
        Report(ec ? "cannot create the folder: " + ec.message() : a.what);
        return false;
    }
    if (s.base == Base::NoFile) {
        if (!disk.empty()) {
            // Not the file this process started without: its values were never read here.
            db.reset();
            s.base = Base::Unread;
            Report("a file appeared that this run never read");
            return false;
        }
        for (const auto& [key, value] : s.values) s.dirty.insert(key);
    }
    s.db = std::move(db);
    s.base = Base::File;
    return true;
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

int Prefs::GetInt(const std::string& key, int def) {
    return Get<int>(key, def);
}
float Prefs::GetFloat(const std::string& key, float def) {
    return Get<float>(key, def);
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    return Get<std::string>(key, def);
}
void Prefs::SetInt(const std::string& key, int value) {
    Put(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Put(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}
bool Prefs::HasKey(const std::string& key) {
    return S().values.count(key) > 0;
}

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
    if (s.path.empty()) {
        s.dirty.clear();
        s.deleted.clear();
        s.deleteAll = false;
        return true;
    }
    if (!s.deleteAll && s.dirty.empty() && s.deleted.empty()) return true;
    if (!s.db && !Reopen()) return false;
    Attempt a = Run(s.db.get(), "BEGIN IMMEDIATE");
    if (a.outcome != Outcome::Ok) {
        Report(a.what);
        return false;
    }
    std::string failure;
    bool ok = Write(s.db.get(), s, failure);
    if (ok) a = Run(s.db.get(), "COMMIT");
    if (ok && a.outcome == Outcome::Ok) {
        s.dirty.clear();
        s.deleted.clear();
        s.deleteAll = false;
        if (!s.problem.empty()) Log::Info("Prefs: saving to " + s.path + " works again");
        s.problem.clear();
        s.reported.clear();
        return true;
    }
    // Nothing of this save reached the file; the changes stay marked for the next one.
    std::string what = ok ? a.what : failure;
    sqlite3_exec(s.db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    Report(what);
    return false;
}

bool Prefs::OpenFile(const std::string& path) {
    Close();
    Store& s = S();
    s.path = path;
    s.base = Base::File;
    std::error_code folder;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), folder);
    Values values;
    sqlite::Connection db;
    Attempt a = OpenForWriting(path, db, values);
    bool movedAside = false;
    if (a.outcome == Outcome::Corrupt) {
        movedAside = MoveAside(path, a.what);
        if (movedAside) a = OpenForWriting(path, db, values);
    }
    if (a.outcome == Outcome::Ok) {
        s.db = std::move(db);
        s.values = std::move(values);
        Changed(nullptr);
        return true;
    }
    // Not open for writing: the file stays as it is and the game plays on from memory,
    // from the file's values when they can still be read.
    std::error_code ec;
    if (a.outcome == Outcome::Corrupt) {
        s.base = Base::Unread;  // damaged, and it could not be moved aside
    } else if (!std::filesystem::exists(path, ec)) {
        s.base = Base::NoFile;
    } else {
        Attempt r = ReadOnly(path, values);
        if (r.outcome == Outcome::Corrupt && !movedAside && MoveAside(path, r.what)) {
            s.base = Base::NoFile;
        } else if (r.outcome == Outcome::Ok) {
            s.base = Base::File;
        } else {
            s.base = Base::Unread;
            values.clear();
            Log::Error("Prefs: cannot read " + path + " either (" + r.what + "); starting from defaults");
        }
    }
    s.values = std::move(values);
    Report(folder ? "cannot create the folder: " + folder.message() : a.what);
    Changed(nullptr);
    return false;
}

bool Prefs::OpenDefault() {
    return OpenFile(Application::persistentDataPath() + "/prefs.db");
}

void Prefs::UseMemory() {
    Close();
    Store& s = S();
    s.values.clear();
    Changed(nullptr);
}

void Prefs::Close() {
    Store& s = S();
    if (!s.path.empty()) Save();
    s.db.reset();
    s.path.clear();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = false;
    s.base = Base::File;
    s.problem.clear();
    s.reported.clear();
    Changed(nullptr);
}

bool Prefs::isFileBacked() {
    return S().db != nullptr;
}
const std::string& Prefs::filePath() {
    return S().path;
}
const std::string& Prefs::saveProblem() {
    return S().problem;
}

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
