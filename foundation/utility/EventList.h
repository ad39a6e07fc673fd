#pragma once
// A list that raises OnChangeEvent after each add and remove made through it, so a
// listener (a list preference) can save the whole list each time. Insert, Set,
// Clear and Sort raise nothing: a list changed that way is saved by its owner.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "engine/ui/UIEvent.h"

namespace QVUtils {

template <class T>
class EventList {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    EventList() = default;
    EventList(std::initializer_list<T> items) : items_(items) {}
    explicit EventList(std::vector<T> items) : items_(std::move(items)) {}

    engine::EventList<> OnChangeEvent;

    void Add(T item) {
        items_.push_back(std::move(item));
        Changed();
    }
    template <class Range>
    void AddRange(const Range& range) {
        items_.insert(items_.end(), std::begin(range), std::end(range));
        Changed();
    }
    // True when the item was there; the event is raised either way.
    bool Remove(const T& item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        const bool found = it != items_.end();
        if (found) items_.erase(it);
        Changed();
        return found;
    }
    void RemoveAt(size_t index) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(CheckIndex(index)));
        Changed();
    }
    void RemoveRange(size_t index, size_t count) {
        if (index > items_.size() || count > items_.size() - index)
            throw std::out_of_range("EventList::RemoveRange");
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index),
                     items_.begin() + static_cast<std::ptrdiff_t>(index + count));
        Changed();
    }
    void Insert(size_t index, T item) {
        if (index > items_.size()) throw std::out_of_range("EventList::Insert");
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    }
    void Set(size_t index, T item) { items_[CheckIndex(index)] = std::move(item); }
    void Clear() { items_.clear(); }
    template <class Less = std::less<T>>
    void Sort(Less less = Less()) {
        std::stable_sort(items_.begin(), items_.end(), less);
    }

    const T& operator[](size_t index) const { return items_.at(index); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool Contains(const T& item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const std::vector<T>& items() const { return items_; }

private:
    size_t CheckIndex(size_t index) const {
        if (index >= items_.size()) throw std::out_of_range("EventList index");
        return index;
    }
    void Changed() { OnChangeEvent.Invoke(); }
    std::vector<T> items_;
};

}  // namespace QVUtils
