#pragma once
// Reading the two level documents (tiles, segments) into run-time records.
// A document is read whole into new records and handed back only when every
// record is sound; the first fault throws LevelDataError naming the record and key.
#include <cstddef>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/maths/Maths.h"
#include "run/level/KDSegmentManager.h"
#include "run/level/QVTile.h"

class LevelDataError : public std::runtime_error {
public:
    // record: index in "Tiles" or "Segments", -1 for the document as a whole.
    LevelDataError(const std::string& message, int record = -1, std::string key = {})
        : std::runtime_error(message), record_(record), key_(std::move(key)) {}
    int record() const { return record_; }
    const std::string& key() const { return key_; }

private:
    int record_;
    std::string key_;
};

namespace LevelData {

// The same error with the reader and the document named in front, for the caller's log line.
LevelDataError InDocument(const LevelDataError& e, const std::string& reader, const std::string& document);

// Limits on outside documents; beyond them a document is refused or a list is cut, with a log line.
inline constexpr std::size_t kMaxDocumentBytes = 4u * 1024u * 1024u;
inline constexpr int kMaxCoinsPerTile = 500;  // the tile's coins and its obstacles' coins together
inline constexpr int kMaxObstaclesPerTile = 64;
inline constexpr int kMaxCoinsPerCurve = 100;

using TileTable = std::map<std::string, std::shared_ptr<QVTile>>;
using SegmentLists = std::map<SegmentSpawnLoc, KDSegmentManager::SegmentList>;

// Value forms of the documents. Each throws LevelDataError (without record or key) on a bad text.
float ParseNumber(std::string_view text);  // optional sign, decimal point, exponent; finite floats only
int ParseInteger(std::string_view text);
bool ParseStrictFlag(std::string_view text);         // true/false in any case, spaces around allowed
bool ParseLenientFlag(std::string_view text);        // as strict, but any other non-empty text is true
engine::Vector3 ParseVector(std::string_view text);  // "x,y,z"; parts past the third are ignored

// Older writers left empty elements in "CoinLocations" (",," and a trailing comma);
// this drops them so the text is JSON. Everything else is left as it is.
std::string DropEmptyCoinElements(std::string_view text);

// Size cap, the empty-element pass and the JSON parse; the root must be an object.
nlohmann::json ParseDocument(std::string_view text);

// Every tile of a tiles document, in order. Names must be unique within the document.
std::vector<std::shared_ptr<QVTile>> ReadTiles(std::string_view text);

// In a test run the lists marked "ShouldTest" are the source once any of these holds one.
inline constexpr SegmentSpawnLoc kTestListLocations[] = {SegmentSpawnLoc::City, SegmentSpawnLoc::City2,
                                                         SegmentSpawnLoc::Park, SegmentSpawnLoc::Park2};

// The nine stored lists of a segments document (every location but Anywhere), tile
// names resolved through tiles (none: no tile list reader registered), from the test lists
// when kTestListLocations says so.
SegmentLists ReadSegments(std::string_view text, const TileTable* tiles, bool testRun);

}  // namespace LevelData
