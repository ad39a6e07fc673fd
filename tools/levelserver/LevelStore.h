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

    // Adds (or replaces) every record of the two level documents "ServerData_tiles.json"
    // and "ServerData_segments.json" in dir, in document order, in one transaction.
    // Returns the numbers of tiles and segments; throws std::runtime_error on a document
    // that cannot be read (nothing is stored then).
    std::pair<int, int> Import(const std::string& dir);
    // Writes the two documents into dir from the stored records, in insertion order.
    void Export(const std::string& dir);

    // The stored records of one kind (tiles: true), in insertion order.
    std::vector<std::pair<std::string, std::string>> Records(bool tiles);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Longest name and record the store takes; longer ones are answered bad_input.
inline constexpr size_t kMaxNameBytes = 256;
inline constexpr size_t kMaxRecordBytes = 1024 * 1024;

}  // namespace levelserver
