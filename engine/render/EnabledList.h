#pragma once
// The components of one kind that are switched on (enabled, on an active object in a scene), in the
// order they became so. Kept up to date by their enable and disable callbacks, so the renderer reads
// what to draw without walking the scene every frame.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class EnabledList {
public:
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    // Keeps the order of the rest (it breaks ties in the draw order).
    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
