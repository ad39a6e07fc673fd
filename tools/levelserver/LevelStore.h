#pragma once
// The level server's store: tile and segment records by kind and name, in insertion order,
// in one SQLite file (write-ahead log). Every request is one transaction; every statement
// is prepared with its values bound, and names are only ever values, never paths.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace levelserver {

using Fields = std::vector<std::pair<std::string, std::string>>;

class LevelStore {
public:
    // Opens (or creates) the store; throws std::runtime_error when it cannot.
    explicit LevelStore(const std::string& dbPath);
    ~LevelStore();
    LevelStore(const LevelStore&) = delete;
    LevelStore& operator=(const LevelStore&) = delete;

    // One request's form fields in the order sent ("_f" first); returns the reply body
    // {"fR":{"m":WORD}}, loadAll adding "t" and "s" (name -> record text, insertion order).
    std::string Handle(const Fields& fields);

    // What an import stored: records of each kind, and how many of them a later record of
    // the same name in the document replaced (the last one is kept).
    struct ImportCounts {
        int tiles = 0, segments = 0;
        int repeatedTiles = 0, repeatedSegments = 0;
    };
    // Adds (or replaces) every record of the two level documents "ServerData_tiles.json"
    // and "ServerData_segments.json" in dir, in document order, in one transaction. Throws
    // std::runtime_error on a document that cannot be read or a record "level/add" would
    // refuse (nothing is stored then).
    ImportCounts Import(const std::string& dir);
    // Writes the two documents into dir from the stored records, in insertion order.
    void Export(const std::string& dir);

    // The stored records of one kind (tiles: true), in insertion order.
    std::vector<std::pair<std::string, std::string>> Records(bool tiles);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Longest name and record the store takes, and the deepest nesting of arrays and objects in
// a record (the level data needs four); beyond them a record is answered bad_input.
inline constexpr size_t kMaxNameBytes = 256;
inline constexpr size_t kMaxRecordBytes = 1024 * 1024;
inline constexpr int kMaxRecordDepth = 32;

// Whether a text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(const std::string& text);

}  // namespace levelserver
