#pragma once
// Handles to engine objects that read as none once the object is destroyed.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything a handle can point to: scene objects and components.
class Object {
public:
    Object() : life_(std::make_shared<bool>(true)), id_(NextId()) {}
    Object(const Object&) : Object() {}  // a copy is a new object; assignment keeps each side's identity
    Object& operator=(const Object&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Object() { *life_ = false; }

    // False once destroyed; handles share this token.
    bool alive() const { return *life_; }
    const std::shared_ptr<bool>& lifeToken() const { return life_; }
    uint64_t instanceId() const { return id_; }

protected:
    void MarkDead() { *life_ = false; }

private:
    static uint64_t NextId() {
        static uint64_t next = 1;
        return next++;
    }
    std::shared_ptr<bool> life_;
    uint64_t id_;
    friend class World;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? static_cast<const Object*>(p)->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.get() ? o.token() : nullptr) {}

    T* get() const { return (life_ && *life_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    // Compares what the handles read as: two dead handles are equal to none.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    const std::shared_ptr<bool>& token() const { return life_; }
    // The raw pointer even if dead; only for identity (map keys), never to dereference.
    const T* identity() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> life_;
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
