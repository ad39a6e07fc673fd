#pragma once
// What the store stand-in keeps as a store keeps it on its own side: the purchases it has charged
// whose completion the game has not confirmed. They outlive the game's process (and its data
// folder's troubles) in one file, "<data folder>-store.json" beside the data folder unless the
// setting "services.store_file" names another; the file is there only while a purchase waits.
#include <string>
#include <vector>

namespace engine {

class UnfinishedTransactions {
public:
    struct Entry {
        std::string product;
        std::string transaction;
    };

    // The kept list, read again whenever the file's place has changed.
    const std::vector<Entry>& entries();
    void Add(const Entry& entry);
    void Remove(const std::string& transaction);
    // Forgets the list and removes its file (a fresh store, for tests).
    void Clear();

    static std::string FilePath();
    static constexpr size_t kMaxFileBytes = 256 * 1024;

private:
    void Sync();
    void Store();
    std::vector<Entry> entries_;
    std::string loadedFrom_;
};

}  // namespace engine
