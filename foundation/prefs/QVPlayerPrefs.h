/*
 * Puts typed, cached entries in front of engine::Prefs. QVPref holds the key, and the templates
 * built on it differ in how they encode a value, when they first read it and what makes them
 * write. For scalars and objects the default goes into the cached data first and a successful read
 * replaces it, so a missing entry leaves the default standing. Once loaded, gets are answered from
 * memory, so a change that other code makes in the store under the same key goes unnoticed.
 * Failures while decoding JSON are caught and logged as a warning instead of reaching the caller.
 */
#pragma once
// Preference entries as small objects: a key, a default and a cached value,
// read from the preferences store when first needed and written back when
// set. Scalars use the store's own kinds; objects (held by shared pointer)
// and lists are stored as JSON text, through nlohmann::json's to_json and
// from_json for the element type. "Clean" variants read on first use,
// "dirty" ones at construction.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>

#include "engine/prefs/Prefs.h"
#include "foundation/log/EditorDebug.h"
#include "foundation/utility/EventList.h"

namespace QVUtils::QVPlayerPrefs {

namespace detail {
template <class T>
std::string TypeName() {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with
    // std::free and not delete. For int it gives "int" where typeid gives "i"; if it fails, the
    // raw typeid name is returned below.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(T).name();
}
template <class T>
void WarnUnreadable(const std::string& key, const std::exception& e) {
    EditorDebug::LogWarning("SetUpPref:\"{0}\" of type {1} caught exception:\n{2}", key, TypeName<T>(),
                            e.what());
}
}  // namespace detail

class QVPref {
public:
    explicit QVPref(std::string key) : key(std::move(key)) {}
    virtual ~QVPref() = default;
    // Asks the store and not the cache: a preference showing its default because nothing was ever
    // saved answers false.
    bool HasKey() const { return engine::Prefs::HasKey(key); }
    // The scalars inherit this empty version, since their setter has already written the value.
    virtual void SaveData() {}

protected:
    std::string key;
};

// The shared working of the four scalar preferences.
template <class T>
class QVPrefScalar : public QVPref {
public:
    // The reference is to the cached value, so it shows later sets and must not be kept longer
    // than this object.
    const T& Value() {
        SetUpPref();
        return data;
    }
    void Value(const T& value) {
        data = value;
        // The value just given is the current one, so the next get need not read the store.
        firstGet = false;
        Store(key, data);
    }

protected:
    QVPrefScalar(const char* className, std::string key, T defaultVal)
        : QVPref(std::move(key)), data(defaultVal) {
        // Uses this->key because the parameter of the same name has already been moved from.
        EditorDebug::Log(std::string(className) + ": " + this->key +
                         "\nDefault:" + FormatArg(defaultVal).Text());
    }
    // Neither function has a general body, just the specialisations below for bool, int, float and
    // std::string; with another T the program fails to link.
    static T Read(const std::string& key, const T& fallback);
    static void Store(const std::string& key, const T& value);

    bool firstGet = true;
    T data;

private:
    void SetUpPref() {
        if (!firstGet) return;
        firstGet = false;
        // Until this read data holds the default, which is why it can serve as its own fallback.
        data = Read(key, data);
    }
};

template <>
inline bool QVPrefScalar<bool>::Read(const std::string& key, const bool& fallback) {
    // Bools are kept as the ints 1 and 0. Exactly 1 reads as true, so a stored 2 gives false; a
    // fallback of true is passed as 1 and so comes back as true.
    return engine::Prefs::GetInt(key, fallback ? 1 : 0) == 1;
}
template <>
inline void QVPrefScalar<bool>::Store(const std::string& key, const bool& value) {
    engine::Prefs::SetInt(key, value ? 1 : 0);
}
template <>
inline int QVPrefScalar<int>::Read(const std::string& key, const int& fallback) {
    return engine::Prefs::GetInt(key, fallback);
}
template <>
inline void QVPrefScalar<int>::Store(const std::string& key, const int& value) {
    engine::Prefs::SetInt(key, value);
}
template <>
inline float QVPrefScalar<float>::Read(const std::string& key, const float& fallback) {
    return engine::Prefs::GetFloat(key, fallback);
}
template <>
inline void QVPrefScalar<float>::Store(const std::string& key, const float& value) {
    engine::Prefs::SetFloat(key, value);
}
template <>
inline std::string QVPrefScalar<std::string>::Read(const std::string& key, const std::string& fallback) {
    return engine::Prefs::GetString(key, fallback);
}
template <>
inline void QVPrefScalar<std::string>::Store(const std::string& key, const std::string& value) {
    engine::Prefs::SetString(key, value);
}

class QVPrefBool : public QVPrefScalar<bool> {
public:
    QVPrefBool(std::string key, bool defaultVal) : QVPrefScalar("QVPrefBool", std::move(key), defaultVal) {}
    // This static pair goes straight to the store and past any object: a QVPrefBool that has
    // already read the same key keeps its old value.
    static bool GetBool(const std::string& key, bool defaultVal) { return Read(key, defaultVal); }
    static void SetBool(const std::string& key, bool value) { Store(key, value); }
};
class QVPrefInt : public QVPrefScalar<int> {
public:
    QVPrefInt(std::string key, int defaultVal) : QVPrefScalar("QVPrefInt", std::move(key), defaultVal) {}
};
class QVPrefFloat : public QVPrefScalar<float> {
public:
    QVPrefFloat(std::string key, float defaultVal)
        : QVPrefScalar("QVPrefFloat", std::move(key), defaultVal) {}
};
class QVPrefString : public QVPrefScalar<std::string> {
public:
    QVPrefString(std::string key, std::string defaultVal)
        : QVPrefScalar("QVPrefString", std::move(key), std::move(defaultVal)) {}
};

// An object stored as JSON. Values are compared by identity: giving the same
// object again saves nothing, so an object changed in place needs SaveData.
template <class T>
class QVPrefC : public QVPref {
public:
    explicit QVPrefC(std::string key) : QVPref(std::move(key)) {
        EditorDebug::Log("QVPrefC:" + this->key + "\n");
    }

    void SaveData() override {
        EditorDebug::Log("QVPrefC SaveData:" + key);
        // A null object is written as the JSON text null, which ReadStored turns back into a null
        // pointer. A cleared object is thus told apart from a key never saved, which leaves the
        // default.
        engine::Prefs::SetString(key, data ? nlohmann::json(*data).dump() : std::string("null"));
    }
    virtual std::shared_ptr<T> Value() { return nullptr; }
    virtual void Value(std::shared_ptr<T>) {}

    // Compares the pointers, so two preferences that each loaded the same JSON are unequal unless
    // both are null. The operands are not const because Value may have to read the store first.
    friend bool operator==(QVPrefC& a, QVPrefC& b) { return a.Value() == b.Value(); }

protected:
    // Reads the stored object into data; unreadable text keeps data as it was.
    void ReadStored() {
        if (!HasKey()) return;
        try {
            nlohmann::json j = nlohmann::json::parse(engine::Prefs::GetString(key));
            // Parsing and conversion finish before data is assigned, so an exception from either
            // leaves the previous object in place.
            data = j.is_null() ? nullptr : std::make_shared<T>(j.template get<T>());
        } catch (const std::exception& e) {
            detail::WarnUnreadable<T>(key, e);
        }
    }
    void Replace(std::shared_ptr<T> value) {
        if (value == data) return;
        // SaveData writes whatever data holds, so the assignment has to come first.
        data = std::move(value);
        SaveData();
    }
    std::shared_ptr<T> data;
};

template <class T>
class QVPrefCClean : public QVPrefC<T> {
public:
    QVPrefCClean(std::string key, std::shared_ptr<T> defaultVal) : QVPrefC<T>(std::move(key)) {
        this->data = std::move(defaultVal);
    }
    std::shared_ptr<T> Value() override { return firstGet ? SetUpPref() : this->data; }
    void Value(std::shared_ptr<T> value) override { this->Replace(std::move(value)); }

private:
    std::shared_ptr<T> SetUpPref() {
        // Cleared before the read and whatever its outcome, so unreadable text is tried and warned
        // about once, not on each get.
        firstGet = false;
        this->ReadStored();
        return this->data;
    }
    bool firstGet = true;
};

template <class T>
class QVPrefCDirty : public QVPrefC<T> {
public:
    QVPrefCDirty(std::string key, std::shared_ptr<T> defaultVal) : QVPrefC<T>(std::move(key)) {
        this->data = std::move(defaultVal);
        // Must follow the assignment of the default, which is what remains if the key is missing
        // or its text unreadable.
        this->ReadStored();
    }
    std::shared_ptr<T> Value() override { return this->data; }
    void Value(std::shared_ptr<T> value) override { this->Replace(std::move(value)); }
};

// A list stored as a JSON array; with autosave every change through the
// list's own operations writes the whole list at once.
template <class T>
class QVPrefList : public QVPref {
public:
    using List = EventList<T>;

    QVPrefList(std::string key, bool autosave) : QVPref(std::move(key)), autosave(autosave) {
        EditorDebug::Log("QVPrefList Create:" + this->key);
    }
    // The held list's autosave listener points at this object.
    QVPrefList(const QVPrefList&) = delete;
    QVPrefList& operator=(const QVPrefList&) = delete;

    void SaveData() override {
        EditorDebug::Log("QVPrefList SaveData:" + key);
        // A null list is saved as an empty array, so unlike a null object it does not come back as
        // null.
        engine::Prefs::SetString(key, data ? nlohmann::json(data->items()).dump() : std::string("[]"));
    }
    virtual std::shared_ptr<List> Value() { return nullptr; }
    virtual void Value(std::shared_ptr<List>) {}

    friend bool operator==(QVPrefList& a, QVPrefList& b) { return a.Value() == b.Value(); }

protected:
    void AddAutoSave() {
        if (!autosave || !data) return;
        // The listener may sit in a list that callers still hold after this preference is
        // destroyed. It keeps a weak pointer because a shared one would itself keep the flag
        // alive, and the lock would then succeed with a dangling this.
        std::weak_ptr<bool> alive = alive_;
        data->OnChangeEvent.Add([this, alive] {
            if (alive.lock()) SaveData();
        });
    }
    void SetUpPref() {
        std::string text = engine::Prefs::GetString(key, "");
        std::shared_ptr<List> list;
        if (!text.empty()) {
            try {
                nlohmann::json j = nlohmann::json::parse(text);
                if (!j.is_null()) list = std::make_shared<List>(j.template get<std::vector<T>>());
            } catch (const std::exception& e) {
                detail::WarnUnreadable<T>(key, e);
            }
        }
        // Missing text, a JSON null and unreadable text all end as a new empty list, so data is
        // not null after set-up. The listener is added once the list is filled, so loading does
        // not trigger a save.
        data = list ? list : std::make_shared<List>();
        AddAutoSave();
    }
    void Replace(std::shared_ptr<List> list) {
        if (list == data) return;
        data = std::move(list);
        AddAutoSave();
        // Saves even without autosave, which governs just the changes made inside the list.
        SaveData();
    }

    bool autosave;
    std::shared_ptr<List> data;

private:
    // Lets a list that outlives its preference stop saving through it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T>
class QVPrefListClean : public QVPrefList<T> {
public:
    using typename QVPrefList<T>::List;
    QVPrefListClean(std::string key, bool autosave) : QVPrefList<T>(std::move(key), autosave) {}
    std::shared_ptr<List> Value() override {
        // A null list is the sign that nothing is loaded. After Value(nullptr) the next get
        // therefore loads again, finds the "[]" that Replace saved and gives a new empty list.
        if (!this->data) this->SetUpPref();
        return this->data;
    }
    void Value(std::shared_ptr<List> list) override { this->Replace(std::move(list)); }
};

template <class T>
class QVPrefListDirty : public QVPrefList<T> {
public:
    using typename QVPrefList<T>::List;
    QVPrefListDirty(std::string key, bool autosave) : QVPrefList<T>(std::move(key), autosave) {
        this->SetUpPref();
    }
    std::shared_ptr<List> Value() override { return this->data; }
    void Value(std::shared_ptr<List> list) override { this->Replace(std::move(list)); }
};

// Value twins of the object preferences: the value is held by copy, and every
// write saves it.
template <class T>
class QVPrefS : public QVPref {
public:
    explicit QVPrefS(std::string key) : QVPref(std::move(key)) {
        EditorDebug::Log("QVPrefS:" + this->key + "\n");
    }
    void SaveData() override {
        EditorDebug::Log("QVPrefS SaveData:" + key);
        engine::Prefs::SetString(key, nlohmann::json(data).dump());
    }
    // Hands out a copy, so changing the result has no effect until it is passed back to the
    // setter.
    virtual T Value() { return data; }
    virtual void Value(T value) {
        data = std::move(value);
        SaveData();
    }

protected:
    void ReadStored() {
        if (!HasKey()) return;
        try {
            data = nlohmann::json::parse(engine::Prefs::GetString(key)).template get<T>();
        } catch (const std::exception& e) {
            detail::WarnUnreadable<T>(key, e);
        }
    }
    // Value-initialised because this constructor finishes before the subclass puts its default in;
    // a plain number would otherwise be indeterminate until then.
    T data{};
};

template <class T>
class QVPrefSClean : public QVPrefS<T> {
public:
    QVPrefSClean(std::string key, T defaultVal) : QVPrefS<T>(std::move(key)) {
        this->data = std::move(defaultVal);
    }
    T Value() override { return firstGet ? SetUpPref() : this->data; }
    void Value(T value) override {
        firstGet = false;
        // The qualified name calls the base version directly; an unqualified call would be virtual
        // and come back here without end.
        QVPrefS<T>::Value(std::move(value));
    }

private:
    T SetUpPref() {
        firstGet = false;
        this->ReadStored();
        return this->data;
    }
    bool firstGet = true;
};

template <class T>
class QVPrefSDirty : public QVPrefS<T> {
public:
    // Loading is complete when construction ends, so the inherited Value pair serves as it is and
    // needs no first-read flag.
    QVPrefSDirty(std::string key, T defaultVal) : QVPrefS<T>(std::move(key)) {
        this->data = std::move(defaultVal);
        this->ReadStored();
    }
};

}  // namespace QVUtils::QVPlayerPrefs
