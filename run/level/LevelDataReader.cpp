/*
 * Turns the JSON texts of the level data into tiles and into segment lists by location. ReadTiles
 * and ReadSegments both start with ParseDocument, which tidies coin lists and parses;
 * ForEachRecord then wraps each array element in a Record, whose typed getters feed the Read
 * functions. Segments point at tiles looked up in the TileTable handed in, so the tiles have to be
 * read first. A value that a getter refuses throws LevelDataError with record index and key path
 * and ends the read, while surplus coins or obstacles and unusable entries are cut or dropped with
 * a warning.
 */
#include "run/level/LevelDataReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

using nlohmann::json;

namespace LevelData {

namespace {

// Bounds what a faulty text can add to a message: at most 40 bytes of it, plus the marks.
std::string Quote(std::string_view s) {
    constexpr size_t kShown = 40;
    std::string out = "\"";
    out.append(s.substr(0, kShown));
    if (s.size() > kShown) out += "...";
    out += "\"";
    return out;
}

// A JSON number node as a float; only finite values inside the float range.
float NumberNode(const json& node) {
    // Read as a double first: 1e39 is a valid double but lies beyond the float maximum of about
    // 3.4e38, and converting it to float would be undefined.
    double v = node.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        throw LevelDataError("number out of range");
    return static_cast<float>(v);
}

// The reader of one record: keys looked up with the rules the documents share
// (missing, null and "" alike), errors named by record index and key path.
class Record {
public:
    // Keeps a reference to the node, so a Record is usable only while the parsed document exists.
    // The callbacks here use it on the spot and store the values read, not the Record.
    Record(const json& node, int index, std::string path)
        : node_(node), index_(index), path_(std::move(path)) {}

    int index() const { return index_; }

    // Being noreturn, it can end the getters below without a return value. The key is relative to
    // this record: "speed" in the record at path "Obstacles[1]" is reported as Obstacles[1].speed.
    [[noreturn]] void Fail(std::string_view key, const std::string& message) const {
        std::string full = KeyPath(key);
        throw LevelDataError("record " + std::to_string(index_) + ", key \"" + full + "\": " + message,
                             index_, full);
    }

    // The node of a key, or none when the key is missing, null or the empty text.
    const json* Present(std::string_view key) const {
        // With absence settled here, each getter only has to choose between fallback and failure.
        // The pointer leads into the document and owns nothing.
        auto it = node_.find(key);
        if (it == node_.end() || it->is_null()) return nullptr;
        if (it->is_string() && it->get_ref<const std::string&>().empty()) return nullptr;
        return &*it;
    }

    std::string Text(std::string_view key) const {
        const json* n = Present(key);
        if (!n) return {};
        if (!n->is_string()) Fail(key, "expected a text");
        return n->get<std::string>();
    }

    // The fallback covers an absent name, not a misspelled one, which fails even where a fallback
    // is given. Passing nullopt makes the key required.
    template <class E>
    E Enum(std::string_view key, std::optional<E> fallback) const {
        const json* n = Present(key);
        if (!n) {
            if (!fallback) Fail(key, "required");
            return *fallback;
        }
        if (!n->is_string()) Fail(key, "expected a name");
        const std::string& name = n->get_ref<const std::string&>();
        if (auto v = EnumFromName<E>(name)) return *v;
        Fail(key, "unknown name " + Quote(name));
    }

    float Number(std::string_view key, std::optional<float> fallback) const {
        const json* n = Present(key);
        if (!n) {
            if (!fallback) Fail(key, "required");
            return *fallback;
        }
        // The parsers know no key, so their errors are caught and thrown again through Fail. A
        // node that is neither number nor text drops past the try to the last line.
        try {
            if (n->is_number()) return NumberNode(*n);
            if (n->is_string()) return ParseNumber(n->get_ref<const std::string&>());
        } catch (const LevelDataError& e) {
            Fail(key, e.what());
        }
        Fail(key, "expected a number");
    }

    // The JSON number 6.0 is stored as floating point and refused, while 6 and the text "6" are
    // accepted.
    int Integer(std::string_view key, int fallback) const {
        const json* n = Present(key);
        if (!n) return fallback;
        if (n->is_number_integer()) {
            // Tested before the signed read: 18446744073709551615 would turn into -1 as an int64
            // and then pass the int limits.
            if (n->is_number_unsigned()) {
                auto u = n->get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                    Fail(key, "integer out of range");
                return static_cast<int>(u);
            }
            auto v = n->get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                Fail(key, "integer out of range");
            return static_cast<int>(v);
        }
        if (n->is_string()) {
            try {
                return ParseInteger(n->get_ref<const std::string&>());
            } catch (const LevelDataError& e) {
                Fail(key, e.what());
            }
        }
        Fail(key, "expected an integer");
    }

    // The fallback serves an absent key only; a mistyped word fails instead of silently becoming
    // the default.
    bool StrictFlag(std::string_view key, bool fallback) const {
        const json* n = Present(key);
        if (!n) return fallback;
        if (n->is_boolean()) return n->get<bool>();
        if (!n->is_string()) Fail(key, "expected True or False");
        try {
            return ParseStrictFlag(n->get_ref<const std::string&>());
        } catch (const LevelDataError& e) {
            Fail(key, e.what());
        }
    }

    // Fails only on a node that is neither boolean nor text, such as the number 1; the text "1"
    // counts as true.
    bool LenientFlag(std::string_view key) const {
        const json* n = Present(key);
        if (!n) return false;
        if (n->is_boolean()) return n->get<bool>();
        if (!n->is_string()) Fail(key, "expected a flag");
        return ParseLenientFlag(n->get_ref<const std::string&>());
    }

    engine::Vector3 Vector(std::string_view key, engine::Vector3 fallback) const {
        const json* n = Present(key);
        if (!n) return fallback;
        return VectorNode(*n, key);
    }

    // An array key: missing or "" is an empty array; empty and null elements are skipped.
    template <class F>
    void Elements(std::string_view key, F&& each) const {
        const json* n = Present(key);
        if (!n) return;
        if (!n->is_array()) Fail(key, "expected an array");
        int i = -1;
        for (const json& e : *n) {
            // Advanced before the skip, so the index names the place in the document: in ["",
            // "1,2,3"] the vector is element 1.
            ++i;
            if (e.is_null() || (e.is_string() && e.get_ref<const std::string&>().empty())) continue;
            each(e, i);
        }
    }

    std::vector<engine::Vector3> Vectors(std::string_view key) const {
        std::vector<engine::Vector3> out;
        Elements(key, [&](const json& e, int i) { out.push_back(VectorNode(e, ElementKey(key, i))); });
        return out;
    }

    // Records nested in an array key, read with the same record index and a longer key path.
    template <class F>
    void Records(std::string_view key, F&& each) const {
        Elements(key, [&](const json& e, int i) {
            // The short path goes to Fail, which puts this record's own path in front of it. The
            // nested Record needs the full path, since it knows nothing of its parent.
            std::string path = ElementKey(key, i);
            if (!e.is_object()) Fail(path, "expected a record");
            each(Record(e, index_, KeyPath(path)));
        });
    }

    std::string KeyPath(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

private:
    static std::string ElementKey(std::string_view key, int i) {
        return std::string(key) + "[" + std::to_string(i) + "]";
    }

    engine::Vector3 VectorNode(const json& n, std::string_view key) const {
        if (!n.is_string()) Fail(key, "expected a vector text");
        try {
            return ParseVector(n.get_ref<const std::string&>());
        } catch (const LevelDataError& e) {
            Fail(key, e.what());
        }
    }

    const json& node_;
    int index_;
    std::string path_;
};

// "rotationSpeed": absent or empty gives 1, a text that is not a number gives 0.
float RotationSpeed(const Record& r) {
    const json* n = r.Present("rotationSpeed");
    if (!n) return 1.0f;
    // Errors lead to the 0 at the bottom instead of to Fail, so a bad rotation speed cannot end
    // the read. A boolean or a number outside the float range gives 0 too.
    try {
        if (n->is_number()) return NumberNode(*n);
        if (n->is_string()) return ParseNumber(n->get_ref<const std::string&>());
    } catch (const LevelDataError&) {
    }
    return 0.0f;
}

// Names a record in warnings, for example tile 4 ("Bridge").
std::string RecordLabel(const char* kind, int index, const std::string& name) {
    return std::string(kind) + " " + std::to_string(index) + " (" + Quote(name) + ")";
}

QVCoinCurveDefinition ReadCoinCurve(const Record& r, const std::string& label) {
    QVCoinCurveDefinition c;
    c.Position = r.Vector("Position", engine::Vector3(0.0f));
    c.MinCoins = r.Integer("MinCoins", 6);
    c.MaxCoins = r.Integer("MaxCoins", 12);
    c.FromCenter = r.StrictFlag("FromCenter", false);
    c.JumpType = r.Enum<CoinCurveGenerator::JumpType>("JumpType", std::nullopt);
    // Each bound is cut on its own, which keeps their order: with a limit of 20, 15 to 30 becomes
    // 15 to 20, and 25 to 30 becomes 20 to 20.
    if (c.MinCoins > kMaxCoinsPerCurve || c.MaxCoins > kMaxCoinsPerCurve) {
        engine::Log::Warning("QVTileLoader: " + label + " coin curve asks for more than " +
                             std::to_string(kMaxCoinsPerCurve) + " coins; limited to " +
                             std::to_string(kMaxCoinsPerCurve));
        c.MinCoins = std::min(c.MinCoins, kMaxCoinsPerCurve);
        c.MaxCoins = std::min(c.MaxCoins, kMaxCoinsPerCurve);
    }
    return c;
}

QVPowerupDefinition ReadPowerup(const Record& r) {
    QVPowerupDefinition p;
    p.Type = r.Enum<PowerUpType>("type", std::nullopt);
    p.Chance = r.Number("chance", 100.0f);
    p.UseGlobalPowerupChance = r.StrictFlag("UseGlobalChance", true);
    p.Position = r.Vector("location", engine::Vector3(0.0f));
    return p;
}

KDObstacleDefinition ReadObstacle(const Record& r) {
    using D = KDObstacleDefinition;
    // The type, both activation distances and the speed must be given; the other keys have
    // defaults or give empty lists.
    D o;
    o.Type = r.Enum<KDObstacleType>("type", std::nullopt);
    o.animationToPlay = r.Enum<D::AnimationType>("animation", D::AnimationType::DEFAULT);
    o.hitSoundToPlay = r.Enum<D::HitSound>("hitSound", D::HitSound::DEFAULT);
    o.idleSoundToPlay = r.Enum<D::IdleSound>("idleSound", D::IdleSound::DEFAULT);
    o.PositionNodes = r.Vectors("locationNodes");
    o.RotationNodes = r.Vectors("rotationNodes");
    o.MovementActivationDistance = r.Number("activationDistance", std::nullopt);
    o.RotationActivationDistance = r.Number("rotationActivationDistance", std::nullopt);
    o.MovementSpeed = r.Number("speed", std::nullopt);
    o.NodeWrapMode = r.Enum<WrapMode>("wrapMode", WrapMode::Once);
    o.RotationSpeed = RotationSpeed(r);
    o.CoinLocations = r.Vectors("CoinLocations");
    return o;
}

std::shared_ptr<QVTile> ReadTile(const Record& r) {
    auto tile = std::make_shared<QVTile>();
    tile->Name = r.Text("Name");
    tile->Type = r.Enum<enCellType>("Type", std::nullopt);
    const std::string label = RecordLabel("tile", r.index(), tile->Name);

    tile->CoinLocations = r.Vectors("CoinLocations");
    r.Records("CoinCurveData", [&](const Record& c) { tile->CoinCurves.push_back(ReadCoinCurve(c, label)); });
    r.Records("Powerups", [&](const Record& p) { tile->Powerups.push_back(ReadPowerup(p)); });

    int obstacleIndex = 0;
    r.Records("Obstacles", [&](const Record& o) {
        KDObstacleDefinition def = ReadObstacle(o);
        // Raised for dropped obstacles too, so the warning's number counts the records seen, not
        // those kept. Null and empty elements do not get this far and are not counted.
        int index = obstacleIndex++;
        // An obstacle is placed at its first position node; without one it cannot be built.
        if (def.PositionNodes.empty()) {
            engine::Log::Warning("QVTileLoader: " + label + " obstacle " + std::to_string(index) +
                                 " has no position nodes; dropped");
            return;
        }
        tile->Obstacles.push_back(std::move(def));
    });

    // Done before the coins are counted, so coins on removed obstacles take nothing from the
    // budget.
    if (static_cast<int>(tile->Obstacles.size()) > kMaxObstaclesPerTile) {
        engine::Log::Warning("QVTileLoader: " + label + " has " + std::to_string(tile->Obstacles.size()) +
                             " obstacles; only the first " + std::to_string(kMaxObstaclesPerTile) +
                             " are kept");
        tile->Obstacles.resize(kMaxObstaclesPerTile);
    }

    // One coin budget for the tile and the obstacles it carries.
    size_t coins = tile->CoinLocations.size();
    // Coins that come from curves are not part of this sum; ReadCoinCurve limits them per curve.
    for (const auto& o : tile->Obstacles) coins += o.CoinLocations.size();
    if (coins > static_cast<size_t>(kMaxCoinsPerTile)) {
        engine::Log::Warning("QVTileLoader: " + label + " has " + std::to_string(coins) +
                             " coins; only the first " + std::to_string(kMaxCoinsPerTile) + " are kept");
        // The tile's own coins are served first, then the obstacles in order. With a limit of 10,
        // 6 tile coins and two obstacles with 3 and 4, the obstacles keep 3 and 1. Cutting each
        // list before subtracting keeps the unsigned budget from wrapping below zero.
        size_t budget = kMaxCoinsPerTile;
        if (tile->CoinLocations.size() > budget) tile->CoinLocations.resize(budget);
        budget -= tile->CoinLocations.size();
        for (auto& o : tile->Obstacles) {
            if (o.CoinLocations.size() > budget) o.CoinLocations.resize(budget);
            budget -= o.CoinLocations.size();
        }
    }
    return tile;
}

// An absent, null or empty-text array means no records. Any other kind of node is an error of the
// document as a whole, which the record index -1 marks. Skipped elements still use up an index, so
// reported indices match positions in the array.
template <class F>
void ForEachRecord(const json& root, const char* arrayKey, F&& each) {
    auto it = root.find(arrayKey);
    if (it == root.end() || it->is_null()) return;
    if (it->is_string() && it->get_ref<const std::string&>().empty()) return;
    if (!it->is_array())
        throw LevelDataError(std::string("\"") + arrayKey + "\" is not an array", -1, arrayKey);
    int i = 0;
    for (const json& e : *it) {
        int index = i++;
        if (e.is_null() || (e.is_string() && e.get_ref<const std::string&>().empty())) continue;
        if (!e.is_object())
            throw LevelDataError("record " + std::to_string(index) + " is not a record", index, arrayKey);
        each(Record(e, index, ""));
    }
}

void AddToLists(SegmentLists& lists, SegmentSpawnLoc loc,
                const std::shared_ptr<KDSegmentManager::KDSegment>& s) {
    if (loc == SegmentSpawnLoc::Anywhere) {
        // The lists share one segment object, so a lock taken after a draw from one list holds in
        // the others too.
        for (const auto& nv : EnumNames<SegmentSpawnLoc>()) lists[nv.value].push_back(s);
    } else {
        lists[loc].push_back(s);
    }
}

}  // namespace

// Adds reader and document to the message and carries record and key over unchanged, so a handler
// can still tell the place. The error is returned, not thrown.
LevelDataError InDocument(const LevelDataError& e, const std::string& reader, const std::string& document) {
    return LevelDataError(reader + ": " + document + ": " + e.what(), e.record(), e.key());
}

// The whole text must be the number. from_chars skips no blanks and stops at the first foreign
// character, so " 1" and "1.5x" are refused; it also ignores the locale, so the decimal mark is a
// point everywhere.
float ParseNumber(std::string_view text) {
    std::string_view s = text;
    // from_chars takes a minus sign but no plus sign.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // With the plus sign gone, "+-5" would otherwise be read as -5.
        if (!s.empty() && (s.front() == '-' || s.front() == '+'))
            throw LevelDataError("not a number: " + Quote(text));
    }
    if (s.empty()) throw LevelDataError("not a number: " + Quote(text));
    float value = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) throw LevelDataError("number out of range: " + Quote(text));
    // from_chars accepts "inf" and "nan" as well, hence the last test.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        throw LevelDataError("not a number: " + Quote(text));
    return value;
}

int ParseInteger(std::string_view text) {
    std::string_view s = text;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') throw LevelDataError("not an integer: " + Quote(text));
    int value = 0;
    // Parsing stops at the first character that cannot belong to the integer: "12.0" ends before
    // the point, and the end test below refuses it.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) throw LevelDataError("integer out of range: " + Quote(text));
    if (ec != std::errc() || end != s.data() + s.size())
        throw LevelDataError("not an integer: " + Quote(text));
    return value;
}

bool ParseStrictFlag(std::string_view text) {
    // Case and surrounding blanks do not matter, but a text of blanks alone is an error here.
    std::string_view t = engine::Trim(text);
    if (engine::EqualsNoCase(t, "true")) return true;
    if (engine::EqualsNoCase(t, "false")) return false;
    throw LevelDataError("not True or False: " + Quote(text));
}

bool ParseLenientFlag(std::string_view text) {
    std::string_view t = engine::Trim(text);
    if (engine::EqualsNoCase(t, "false")) return false;
    // A text other than false counts as true unless it is empty, so "0" and "no" are true. The
    // emptiness test uses the untrimmed text, which makes blanks alone true as well.
    return engine::EqualsNoCase(t, "true") || !text.empty();
}

engine::Vector3 ParseVector(std::string_view text) {
    float parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // start passes the end only after a part with no comma behind it. For "1,2" it is 4 with a
        // size of 3, so the third part is missing; for "1,2," it is 4 with a size of 4, and
        // ParseNumber refuses the empty third part.
        if (start > text.size()) throw LevelDataError("vector needs three parts: " + Quote(text));
        size_t comma = text.find(',', start);
        std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        try {
            // Parts are not trimmed, so "1, 2, 3" fails at part 1 because of its leading blank.
            parts[i] = ParseNumber(part);
        } catch (const LevelDataError&) {
            throw LevelDataError("bad vector part " + std::to_string(i) + " in " + Quote(text));
        }
        start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    }
    return {parts[0], parts[1], parts[2]};
}

// Strict JSON refuses empty array elements, so they are taken out of the text before parsing, and
// only in arrays that are the value of a CoinLocations key. There ["1,0,5",,"2,0,5",] becomes
// ["1,0,5","2,0,5"] and [,] becomes []. Nothing is validated here: other malformed text passes
// through for the parser to refuse.
std::string DropEmptyCoinElements(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::vector<bool> lenient;  // one entry per open array or object: true for a coin list
    std::string lastString;
    bool keyBeforeColon = false;  // lastString is the key of the value that follows
    // Looks back over the output, not the input, so commas already left out do not count.
    auto lastSignificant = [&]() -> char {
        for (auto it = out.rbegin(); it != out.rend(); ++it)
            if (*it != ' ' && *it != '\t' && *it != '\n' && *it != '\r') return *it;
        return '\0';
    };
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        // Strings are copied whole, so the commas inside a vector text never reach the switch
        // below.
        if (c == '"') {
            size_t start = i++;
            while (i < in.size() && in[i] != '"') {
                // Steps over the escaped character, so an escaped quote does not end the string.
                if (in[i] == '\\') ++i;
                ++i;
            }
            // An unterminated string can carry i past the end; the copy then stops at the last
            // byte.
            size_t stop = std::min(i, in.size() - 1);
            out.append(in.substr(start, stop - start + 1));
            lastString = std::string(in.substr(start + 1, i > start ? i - start - 1 : 0));
            keyBeforeColon = false;
            continue;
        }
        bool inCoinList = !lenient.empty() && lenient.back();
        switch (c) {
            // Only blanks may stand between this colon and the bracket. Any other token clears the
            // flag, so the text CoinLocations used as a value opens no lenient list.
            case ':':
                keyBeforeColon = true;
                out += c;
                continue;
            case '[':
                // One entry per nesting level: an array inside a coin list follows no key, gets
                // false and keeps the strict rules until it closes.
                lenient.push_back(keyBeforeColon && lastString == "CoinLocations");
                break;
            case '{':
                lenient.push_back(false);
                break;
            case ']':
                if (inCoinList && lastSignificant() == ',') {
                    // The last non-blank character is a comma, so the last comma in out is the
                    // trailing one, even with blanks behind it.
                    size_t at = out.find_last_of(',');
                    out.erase(at, 1);
                }
                // The text is not validated yet and may hold surplus closing brackets, so the
                // stack can be empty here.
                if (!lenient.empty()) lenient.pop_back();
                break;
            case '}':
                if (!lenient.empty()) lenient.pop_back();
                break;
            case ',':
                if (inCoinList) {
                    char prev = lastSignificant();
                    // A comma right after the bracket or another comma has no element before it
                    // and is left out. One that follows an element is kept, and the closing
                    // bracket removes it if nothing comes after.
                    if (prev == '[' || prev == ',') {
                        keyBeforeColon = false;
                        continue;
                    }
                }
                break;
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                out += c;
                continue;
            default:
                break;
        }
        keyBeforeColon = false;
        out += c;
    }
    return out;
}

json ParseDocument(std::string_view text) {
    // Tested first, so an oversized text is neither copied nor parsed.
    if (text.size() > kMaxDocumentBytes)
        throw LevelDataError("document is " + std::to_string(text.size()) + " bytes; the limit is " +
                             std::to_string(kMaxDocumentBytes));
    // The JSON parser takes a NUL byte for the end of the text and would ignore what follows.
    if (text.find('\0') != std::string_view::npos) throw LevelDataError("document holds a NUL byte");
    // With exceptions turned off the parser reports bad syntax as a discarded value, which becomes
    // a LevelDataError like the other faults.
    json root = json::parse(DropEmptyCoinElements(text), nullptr, false);
    if (root.is_discarded()) throw LevelDataError("document is not well-formed JSON");
    if (!root.is_object()) throw LevelDataError("document root is not an object");
    return root;
}

std::vector<std::shared_ptr<QVTile>> ReadTiles(std::string_view text) {
    json root = ParseDocument(text);
    std::vector<std::shared_ptr<QVTile>> tiles;
    std::set<std::string> names;
    ForEachRecord(root, "Tiles", [&](const Record& r) {
        auto tile = ReadTile(r);
        // A second tile of the same name ends the whole read. A missing name reads as "", so two
        // unnamed tiles clash as well.
        if (!names.insert(tile->Name).second) r.Fail("Name", "duplicate tile name " + Quote(tile->Name));
        tiles.push_back(std::move(tile));
    });
    return tiles;
}

SegmentLists ReadSegments(std::string_view text, const TileTable* tiles, bool testRun) {
    json root = ParseDocument(text);
    SegmentLists normal, test;
    for (const auto& nv : EnumNames<SegmentSpawnLoc>()) {
        normal[nv.value];
        test[nv.value];
    }

    ForEachRecord(root, "Segments", [&](const Record& r) {
        // A faulty work-in-progress flag keeps the record.
        bool editorDev = false;
        try {
            editorDev = r.LenientFlag("EditorDev");
        } catch (const LevelDataError&) {
        }
        // Decided before the other keys are read, so faults in them cannot stop the load for a
        // record that is left out anyway.
        if (editorDev) return;

        auto seg = std::make_shared<KDSegmentManager::KDSegment>();
        seg->Name = r.Text("Name");
        r.Elements("Tiles", [&](const nlohmann::json& e, int i) {
            std::string key = "Tiles[" + std::to_string(i) + "]";
            if (!e.is_string()) r.Fail(key, "expected a tile name");
            // A null table matters only once a segment names a tile; a document without tile names
            // can still be read.
            if (!tiles) r.Fail(key, "no tile list reader is registered");
            const std::string& name = e.get_ref<const std::string&>();
            auto it = tiles->find(name);
            if (it == tiles->end()) r.Fail(key, "unknown tile " + Quote(name));
            // Segments naming the same tile share one object. Repeated names are kept, and the
            // order in the document becomes the running order.
            seg->Definitions.push_back(it->second);
        });
        bool shouldTest = r.LenientFlag("ShouldTest");
        // Read before the check for tiles, so a segment about to be dropped must still give these
        // three numbers.
        seg->MinSpawnDistance = r.Number("MinSpawnDistance", std::nullopt);
        seg->MaxSpawnDistance = r.Number("MaxSpawnDistance", std::nullopt);
        seg->TimeUntilNextAllowed = r.Number("TimeUntilNextAllowed", std::nullopt);
        SegmentSpawnLoc loc = r.Enum<SegmentSpawnLoc>("location", SegmentSpawnLoc::Anywhere);

        // A segment without tiles would be counted as a pick yet add nothing to the track.
        if (seg->Definitions.empty()) {
            engine::Log::Warning("QVSegmentLoader: " + RecordLabel("segment", r.index(), seg->Name) +
                                 " has no tiles; dropped");
            return;
        }
        // Test segments go into both tables, so the normal one is complete if the test table is
        // not chosen.
        if (testRun && shouldTest) AddToLists(test, loc, seg);
        AddToLists(normal, loc, seg);
    });

    // The choice covers all locations at once: one test segment in any of kTestListLocations
    // switches every list, and locations without test segments are then stored empty. Without
    // testRun the test table stays empty and the normal one is used.
    bool useTest = false;
    for (SegmentSpawnLoc l : kTestListLocations)
        if (!test[l].empty()) useTest = true;
    SegmentLists& source = useTest ? test : normal;

    SegmentLists stored;
    // Each stored location gets an entry, even an empty one. Lists under other locations, Anywhere
    // among them, are let go with the local tables.
    for (SegmentSpawnLoc l : KDSegmentManager::StoredLocations) stored[l] = std::move(source[l]);
    return stored;
}

}  // namespace LevelData
