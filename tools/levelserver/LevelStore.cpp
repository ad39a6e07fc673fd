/*
 * Keeps tile and segment records in one SQLite table and answers form requests on them with JSON
 * replies. Handle checks the general shape of the fields, picks an operation by the value of the
 * first one and turns exceptions into a "failed" reply, while Import, Export and Records let
 * theirs reach the caller. Changes run inside a Transaction that rolls back unless Commit is
 * reached, so an early return or an exception leaves the table as it was. Names and records are
 * checked before they are written, because later downloads and exports build JSON from them.
 */
#include "tools/levelserver/LevelStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/JsonLimits.h"
#include "engine/core/Text.h"
#include "engine/prefs/Sqlite.h"

namespace levelserver {

namespace {

using ojson = nlohmann::ordered_json;

// The word is put in unescaped, so it must be plain text without quotes or backslashes. LoadAll
// builds the same shape by hand when it succeeds.
std::string Reply(const char* word) {
    return std::string("{\"fR\":{\"m\":\"") + word + "\"}}";
}

// The shared statement, its failures thrown like the store's other errors.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db), s_(db, sql) {
        if (s_.prepared() != SQLITE_OK)
            throw std::runtime_error(std::string("levelserver: cannot prepare a statement: ") +
                                     sqlite3_errmsg(db));
    }

    // Parameters count from 1, while the columns of Text and Int count from 0, as in SQLite
    // itself.
    Statement& Bind(int index, const std::string& text) {
        s_.Bind(index, std::string_view(text));
        return *this;
    }
    Statement& Bind(int index, int value) {
        s_.Bind(index, value);
        return *this;
    }
    // True while a row is ready.
    bool Step() {
        // A write also runs here and gives false once it is done. Any other result throws,
        // including a store still locked by another connection after the busy timeout.
        int rc = s_.Step();
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("levelserver: statement failed: ") + sqlite3_errmsg(db_));
    }
    std::string Text(int column) const { return s_.Text(column); }
    int Int(int column) const { return s_.Int(column); }

private:
    sqlite3* db_;
    engine::sqlite::Statement s_;
};

void Run(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    while (s.Step()) {
    }
}

// Commits at Commit(), rolls back when left without it.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so waiting for another process happens here and
    // not halfway through. What Rename reads also cannot change before its update.
    explicit Transaction(sqlite3* db) : db_(db) { Run(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        // Uses sqlite3_exec because Run can throw, which a destructor must not do. When COMMIT
        // itself throws, done_ is still false and the rollback runs.
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Run(db_, "COMMIT");
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

bool HasControl(const std::string& s) {
    // The cast matters where char is signed: the bytes of a non-ASCII letter, such as C3 A9, would
    // be negative there and count as control characters.
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

// A name the store gives out: every client reads it back as JSON text, so it must be UTF-8.
bool IsGoodName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxNameBytes && !HasControl(name) && IsUtf8(name);
}

// Why a record cannot be stored under a name; empty when it can. Its own "Name" must be the
// name it is stored under: the run, the editor and an import read records by it.
std::string RecordProblem(const std::string& name, const std::string& data) {
    // Size and depth are tested first, so the parser only gets bounded text. With its last
    // argument false, parse returns a discarded value for bad JSON instead of throwing.
    if (data.size() > kMaxRecordBytes) return "the record is larger than 1 MiB";
    if (engine::JsonNesting(data, kMaxRecordDepth) > kMaxRecordDepth)
        return "the record nests deeper than " + std::to_string(kMaxRecordDepth) + " levels";
    auto parsed = ojson::parse(data, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return "the record is not a JSON object";
    auto own = parsed.find("Name");
    if (own == parsed.end() || !own->is_string() || own->get_ref<const std::string&>() != name)
        return "the record's own \"Name\" is not the name it is stored under";
    return {};
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::optional<std::string> text = engine::ReadFile(path);
    if (!text) throw std::runtime_error("levelserver: cannot read " + path.string());
    return std::move(*text);
}

// Writes beside the target and renames, so a failed write leaves the earlier document in place.
// The flush brings write errors out while they can still be thrown, and the inner block closes the
// stream before the rename.
void WriteWhole(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("levelserver: cannot write " + temp.string());
        out << text;
        if (!out.flush()) throw std::runtime_error("levelserver: cannot write " + temp.string());
    }
    std::filesystem::rename(temp, path);
}

}  // namespace

// The public methods of LevelStore lock the mutex for their whole run. The methods here expect it
// held and must not lock it, since a std::mutex cannot be taken twice by one thread.
struct LevelStore::Impl {
    engine::sqlite::Connection db;
    std::mutex mutex;

    // Kind 1 is a tile, 0 a segment. Rows keep their id when replaced: the order of first insertion.
    void Put(int kind, const std::string& name, const std::string& data) {
        // Needs the table's UNIQUE(kind, name). INSERT OR REPLACE would delete the old row and
        // give the record a new id, moving it to the end of the order. The statement returns no
        // row, so a single Step runs it completely.
        Statement s(db.get(),
                    "INSERT INTO records(kind, name, data) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(kind, name) DO UPDATE SET data = excluded.data");
        s.Bind(1, kind).Bind(2, name).Bind(3, data).Step();
    }
    // Leave data null to ask only whether the record exists.
    bool Find(int kind, const std::string& name, std::string* data = nullptr) {
        Statement s(db.get(), "SELECT data FROM records WHERE kind = ?1 AND name = ?2");
        s.Bind(1, kind).Bind(2, name);
        if (!s.Step()) return false;
        if (data) *data = s.Text(0);
        return true;
    }
    std::vector<std::pair<std::string, std::string>> All(int kind) {
        Statement s(db.get(), "SELECT name, data FROM records WHERE kind = ?1 ORDER BY id");
        s.Bind(1, kind);
        std::vector<std::pair<std::string, std::string>> out;
        while (s.Step()) out.emplace_back(s.Text(0), s.Text(1));
        return out;
    }

    // The records of one kind that can be sent. A store written before names were checked may
    // hold one that cannot: it is left out (and named by its row) so the others still arrive.
    ojson Sendable(int kind) {
        Statement s(db.get(), "SELECT id, name, data FROM records WHERE kind = ?1 ORDER BY id");
        s.Bind(1, kind);
        ojson out = ojson::object();
        while (s.Step()) {
            std::string name = s.Text(1), data = s.Text(2);
            // dump() throws on text that is not UTF-8, so one such row would turn the whole
            // loadAll reply into "failed".
            if (!IsUtf8(name) || !IsUtf8(data)) {
                std::cerr << "levelserver: " << (kind ? "tile" : "segment") << " row " << s.Int(0)
                          << " is left out of the download: its name or record is not UTF-8; rename or "
                             "delete it\n";
                continue;
            }
            // The record goes in as a JSON string, not as a nested object. Names are unique within
            // a kind, so no entry overwrites another, and ordered_json keeps the order of the
            // rows.
            out[name] = std::move(data);
        }
        return out;
    }

    // The fields must come as _f, n, d, t in exactly that order. With n=ramp, d={"Name":"ramp"}
    // and t=1 a tile is stored; t=2, or a d whose Name differs, gives bad_input and no transaction
    // starts.
    std::string Add(const Fields& f) {
        if (f.size() != 4 || f[1].first != "n" || f[2].first != "d" || f[3].first != "t")
            return Reply("bad_input");
        const std::string& name = f[1].second;
        const std::string& data = f[2].second;
        const std::string& kind = f[3].second;
        if (!IsGoodName(name) || (kind != "0" && kind != "1") || !RecordProblem(name, data).empty())
            return Reply("bad_input");
        Transaction t(db.get());
        Put(kind == "1", name, data);
        t.Commit();
        return Reply("success");
    }

    std::string LoadAll(const Fields& f) {
        if (f.size() != 1) return Reply("bad_input");
        // One transaction around both reads makes tiles and segments show the same state of the
        // store, even if another process writes to it.
        Transaction t(db.get());
        ojson tiles = Sendable(1), segments = Sendable(0);
        t.Commit();
        ojson reply;
        reply["fR"]["m"] = "success";
        reply["fR"]["t"] = std::move(tiles);
        reply["fR"]["s"] = std::move(segments);
        return reply.dump();
    }

    std::string Rename(const Fields& f) {
        if (f.size() != 4 || f[1].first != "o" || f[2].first != "n" || f[3].first != "t")
            return Reply("bad_input");
        const std::string& from = f[1].second;
        const std::string& to = f[2].second;
        const std::string& kind = f[3].second;
        // The old name is not checked, so a record stored under a bad one can be renamed.
        if (from.empty() || !IsGoodName(to) || (kind != "0" && kind != "1")) return Reply("bad_input");
        int k = kind == "1";
        Transaction t(db.get());
        std::string data;
        // Each return from here to the commit rolls back. Renaming a record to its present name
        // answers name_in_use, because the second search finds the record itself.
        if (!Find(k, from, &data)) return Reply("not_found");
        if (Find(k, to)) return Reply("name_in_use");
        // The record's own "Name" follows its key: the run and the editor read tiles by it.
        // Writing it out again recurses once per level, so only a bounded record is rewritten.
        auto parsed = engine::ParseJsonWithin<ojson>(data, kMaxRecordDepth);
        if (parsed.is_discarded()) return Reply("failed");
        // A record without a text "Name" keeps its data unchanged and only its row is renamed.
        // Otherwise the record is written out again, with its fields in the same order but without
        // the spacing it had.
        if (parsed.is_object() && parsed.contains("Name") && parsed["Name"].is_string()) {
            parsed["Name"] = to;
            data = parsed.dump();
        }
        // The id is left alone, so the record keeps its place in the order.
        Statement s(db.get(), "UPDATE records SET name = ?1, data = ?2 WHERE kind = ?3 AND name = ?4");
        s.Bind(1, to).Bind(2, data).Bind(3, k).Bind(4, from).Step();
        t.Commit();
        return Reply("success");
    }

    // The name is only required not to be empty, so a record stored under a name IsGoodName
    // refuses can still be deleted.
    std::string Delete(const Fields& f) {
        if (f.size() != 3 || f[1].first != "n" || f[2].first != "t") return Reply("bad_input");
        const std::string& name = f[1].second;
        const std::string& kind = f[2].second;
        if (name.empty() || (kind != "0" && kind != "1")) return Reply("bad_input");
        Transaction t(db.get());
        Statement s(db.get(), "DELETE FROM records WHERE kind = ?1 AND name = ?2");
        s.Bind(1, kind == "1").Bind(2, name).Step();
        // Counts the rows of the latest insert, update or delete on this connection; the mutex
        // keeps other requests from running one in between. It is 0 or 1 here, as kind and name
        // are unique together.
        bool deleted = sqlite3_changes(db.get()) > 0;
        t.Commit();
        return Reply(deleted ? "success" : "not_found");
    }
};

// The first byte of a sequence tells how many bytes follow, and least is the smallest code that
// needs that length. C3 A9 gives 3 * 64 + 0x29 = 0xE9, which is at least 0x80 and passes. C0 80
// gives 0 and is refused as overlong; ED A0 80 gives 0xD800, a surrogate, and is refused too.
bool IsUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p++;
        if (c < 0x80) continue;
        int more;
        unsigned int code, least;
        if ((c & 0xE0) == 0xC0) {
            more = 1, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, code = c & 0x07, least = 0x10000;
        } else {
            // Reached by a continuation byte with no start before it and by bytes from F8 up.
            return false;
        }
        // A sequence cut off by the end of the text is refused here; without this test the loop
        // would read past the end.
        if (end - p < more) return false;
        for (int i = 0; i < more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        p += more;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    }
    return true;
}

LevelStore::LevelStore(const std::string& dbPath) : impl_(std::make_unique<Impl>()) {
    if (engine::sqlite::Open(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             impl_->db) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the reset closes it. A
        // null connection means SQLite could not allocate one.
        std::string message = impl_->db ? sqlite3_errmsg(impl_->db.get()) : "out of memory";
        impl_->db.reset();
        throw std::runtime_error("levelserver: cannot open the store " + dbPath + ": " + message);
    }
    // Lets a statement wait up to 5 seconds for another connection's lock before it fails as busy.
    sqlite3_busy_timeout(impl_->db.get(), 5000);
    try {
        Run(impl_->db.get(), "PRAGMA journal_mode = WAL");
        // AUTOINCREMENT never hands out an id again, even after the newest row is deleted, so
        // ordering by id is the order of first insertion. The UNIQUE pair is what the upsert in
        // Put relies on; a tile and a segment may share a name.
        Run(impl_->db.get(),
            "CREATE TABLE IF NOT EXISTS records("
            "id INTEGER PRIMARY KEY AUTOINCREMENT, kind INTEGER NOT NULL, name TEXT NOT NULL, "
            "data TEXT NOT NULL, UNIQUE(kind, name))");
    } catch (...) {
        impl_->db.reset();
        throw;
    }
}

LevelStore::~LevelStore() = default;

std::string LevelStore::Handle(const Fields& fields) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (fields.empty() || fields[0].first != "_f") return Reply("bad_input");
    // Names must differ across the whole request, so a second _f or n gives bad_input whatever the
    // function.
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t j = i + 1; j < fields.size(); ++j)
            if (fields[i].first == fields[j].first) return Reply("bad_input");
    const std::string& function = fields[0].second;
    try {
        if (function == "level/add") return impl_->Add(fields);
        if (function == "level/loadAll") return impl_->LoadAll(fields);
        if (function == "level/rename") return impl_->Rename(fields);
        if (function == "level/delete") return impl_->Delete(fields);
    } catch (const std::exception&) {
        // By now the Transaction has been destroyed and has rolled back. The client learns only
        // that the request failed, not why.
        return Reply("failed");
    }
    return Reply("bad_input");
}

// Reads and checks both documents completely before the transaction begins, so a bad record in the
// second one leaves the store untouched and the write lock is not held during parsing.
LevelStore::ImportCounts LevelStore::Import(const std::string& dir) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const std::filesystem::path base(dir);
    // The index is the same number as the kind column, so kind selects the list, the file name and
    // the array name alike.
    std::vector<std::pair<std::string, std::string>> records[2];  // [0] segments, [1] tiles
    const char* files[2] = {"ServerData_segments.json", "ServerData_tiles.json"};
    const char* arrays[2] = {"Segments", "Tiles"};
    for (int kind = 1; kind >= 0; --kind) {
        const auto path = base / files[kind];
        // A record sits two levels inside its document.
        auto doc = engine::ParseJsonWithin<ojson>(ReadWhole(path), kMaxRecordDepth + 2);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains(arrays[kind]) ||
            !doc[arrays[kind]].is_array())
            throw std::runtime_error("levelserver: " + path.string() +
                                     " is not a level document (or nests deeper than " +
                                     std::to_string(kMaxRecordDepth) + " levels)");
        int index = 0;
        for (const auto& e : doc[arrays[kind]]) {
            const std::string where = path.string() + ": record " + std::to_string(index);
            if (!e.is_object() || !e.contains("Name") || !e["Name"].is_string())
                throw std::runtime_error("levelserver: " + where + " has no name");
            // The stored text is the compact dump with the fields in document order, so the size
            // limit applies to that and not to the spacing in the file.
            std::string name = e["Name"].get<std::string>(), data = e.dump();
            if (!IsGoodName(name))
                throw std::runtime_error("levelserver: " + where +
                                         " has a name the server refuses (empty, longer than 256 bytes or "
                                         "with a control character)");
            // The name was taken from the record itself, so the test of its own "Name" passes
            // here; the other limits are what can still refuse it.
            if (std::string problem = RecordProblem(name, data); !problem.empty())
                throw std::runtime_error("levelserver: " + where + ": " + problem);
            records[kind].emplace_back(std::move(name), std::move(data));
            ++index;
        }
    }
    Transaction t(impl_->db.get());
    for (int kind = 1; kind >= 0; --kind)
        for (const auto& [name, data] : records[kind]) impl_->Put(kind, name, data);
    t.Commit();
    // For tiles named A, B, A the list holds 3 and the set 2, so tiles is 2 and repeatedTiles is
    // 1. Put has then kept the first A's place with the last A's data.
    auto distinct = [&](int kind) {
        std::unordered_set<std::string> names;
        for (const auto& r : records[kind]) names.insert(r.first);
        return static_cast<int>(names.size());
    };
    ImportCounts counts;
    counts.tiles = distinct(1);
    counts.segments = distinct(0);
    counts.repeatedTiles = static_cast<int>(records[1].size()) - counts.tiles;
    counts.repeatedSegments = static_cast<int>(records[0].size()) - counts.segments;
    return counts;
}

// Joins the stored texts with commas and does not parse them again, which works because each
// record is a JSON object of its own. An empty store gives {"Version":1,"Tiles":[]}.
void LevelStore::Export(const std::string& dir) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::string tiles = "{\"Version\":1,\"Tiles\":[";
    std::string segments = "{\"Version\":1,\"Level\":\"default\",\"Segments\":[";
    {
        // Both kinds are read in one transaction so that the documents match each other. It ends
        // before the files are written, so slow file writing does not hold the database lock.
        Transaction t(impl_->db.get());
        bool first = true;
        for (const auto& [name, data] : impl_->All(1)) {
            if (!first) tiles += ',';
            tiles += data;
            first = false;
        }
        first = true;
        for (const auto& [name, data] : impl_->All(0)) {
            if (!first) segments += ',';
            segments += data;
            first = false;
        }
        t.Commit();
    }
    tiles += "]}";
    segments += "]}";
    std::filesystem::create_directories(dir);
    WriteWhole(std::filesystem::path(dir) / "ServerData_tiles.json", tiles);
    WriteWhole(std::filesystem::path(dir) / "ServerData_segments.json", segments);
}

// Returns copies, so the caller needs no lock afterwards. It includes rows that loadAll leaves out
// for not being UTF-8.
std::vector<std::pair<std::string, std::string>> LevelStore::Records(bool tiles) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->All(tiles ? 1 : 0);
}

}  // namespace levelserver
