#pragma once
// Subscribable handler lists for UI and tween events. A handler may name an
// owner: once that object is destroyed the handler is dropped, so a destroyed
// menu never hears a click meant for it.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class EventList {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler handler, const Object* owner = nullptr) {
        Entry e;
        e.id = nextId_++;
        e.fn = std::move(handler);
        if (owner) e.owner = owner->lifeToken();
        e.hasOwner = owner != nullptr;
        entries_.push_back(std::move(e));
        return entries_.back().id;
    }
    bool Remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { entries_.clear(); }
    // Live handlers.
    size_t size() const {
        size_t n = 0;
        for (const auto& e : entries_)
            if (Live(e)) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }

    // Calls every live handler in the order added. Handlers added or removed
    // while invoking take effect from the next call.
    void Invoke(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return !Live(e); });
        std::vector<Entry> snapshot = entries_;
        for (auto& e : snapshot)
            if (Live(e) && e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id = 0;
        Handler fn;
        std::shared_ptr<bool> owner;
        bool hasOwner = false;
    };
    static bool Live(const Entry& e) { return !e.hasOwner || (e.owner && *e.owner); }
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine
