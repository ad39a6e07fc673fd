/*
 * Keeps a list of purchases in memory and mirrors it in a small JSON file. Reading, adding and
 * removing first go through Sync, which loads the file when its path differs from the one loaded
 * last; a change is then written out whole by Store. Store writes to the path Sync recorded, so
 * Sync has to run before it.
 */
#include "engine/platform/StoreTransactions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

std::string UnfinishedTransactions::FilePath() {
    std::string setting = Settings::Get("services.store_file");
    if (!setting.empty()) return setting;
    // Trailing slashes go so that the suffix joins the folder's own name: "/data/game/" gives
    // "/data/game-store.json", beside the folder and not inside it.
    std::string folder = Application::persistentDataPath();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "-store.json";
}

// The reference is to the live list, so a later Add, Remove or Clear changes it under the caller;
// copy it before a loop that may do so.
const std::vector<UnfinishedTransactions::Entry>& UnfinishedTransactions::entries() {
    Sync();
    return entries_;
}

void UnfinishedTransactions::Add(const Entry& entry) {
    Sync();
    entries_.push_back(entry);
    Store();
}

void UnfinishedTransactions::Remove(const std::string& transaction) {
    Sync();
    auto gone = std::remove_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.transaction == transaction; });
    if (gone == entries_.end()) return;
    entries_.erase(gone, entries_.end());
    Store();
}

// The setting may have changed since the last Sync, so both the loaded file and the one named now
// are removed. The emptied path makes the next Sync read afresh.
void UnfinishedTransactions::Clear() {
    std::error_code ec;
    if (!loadedFrom_.empty()) std::filesystem::remove(loadedFrom_, ec);
    std::filesystem::remove(FilePath(), ec);
    entries_.clear();
    loadedFrom_.clear();
}

void UnfinishedTransactions::Sync() {
    std::string path = FilePath();
    if (path == loadedFrom_) return;
    // Recorded before reading, so a missing or broken file is tried and logged once, not at every
    // call.
    loadedFrom_ = path;
    entries_.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    const auto text = ReadFile(path, kMaxFileBytes);
    if (!text) {
        Log::Warning("Store: ignoring the kept purchases in " + path + " (unreadable or too large)");
        return;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which is tested first
    // below.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("unfinished") ||
        !doc["unfinished"].is_array()) {
        Log::Warning("Store: the kept purchases in " + path + " are not readable; keeping none");
        return;
    }
    std::vector<Entry> list;
    for (const auto& e : doc["unfinished"]) {
        if (!e.is_object() || !e.contains("product") || !e["product"].is_string() ||
            !e.contains("transaction") || !e["transaction"].is_string()) {
            Log::Warning("Store: skipping a kept purchase of " + path +
                         " without a product and a transaction");
            continue;
        }
        list.push_back({e["product"].get<std::string>(), e["transaction"].get<std::string>()});
    }
    entries_ = std::move(list);
}

void UnfinishedTransactions::Store() {
    const std::string& path = loadedFrom_;
    std::error_code ec;
    if (entries_.empty()) {
        std::filesystem::remove(path, ec);
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries_) list.push_back({{"product", e.product}, {"transaction", e.transaction}});
    nlohmann::json doc = {{"unfinished", list}};
    // Written beside and renamed over, so a crash never leaves half a file.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // The replace handler substitutes invalid UTF-8, where the default one would throw.
        out << doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // Flushed before the test, so that a failed write of buffered text shows in the stream's
        // state.
        out.flush();
        if (!out) {
            Log::Warning("Store: cannot keep the unfinished purchases in " + temp);
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) Log::Warning("Store: cannot replace " + path + ": " + ec.message());
}

}  // namespace engine
