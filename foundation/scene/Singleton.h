#pragma once
// Base of the scene components the game wants exactly one of, reachable from
// anywhere: class X : public Singleton<X>. The one object is either placed in
// a scene (found in any loaded scene, inactive ones included) or created on
// first use; any further copy destroys its whole scene object, so keep each
// singleton on an object of its own. One-time set-up goes in Constructor,
// which runs once per object after it has registered. The base never keeps
// its object across scene loads; a subclass that wants that says so in its
// Constructor.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "foundation/log/EditorDebug.h"

template <class T>
class Singleton : public engine::Behaviour {
public:
    // The registered object; found or created when there is none. None while quitting.
    static T* Instance() {
        if (T* registered = Registered().get()) return registered;
        if (QuittingFlag()) return nullptr;
        std::vector<T*> candidates = FindObjectsOfTypeAll();
        if (candidates.empty()) {
            T* added = engine::SceneObject::Create()->template AddComponent<T>();
            // Inside a scene build the creation step waits; register now so
            // every caller gets this same object meanwhile.
            if (!Registered()) Registered() = added;
            return added;
        }
        T* first = candidates.front();
        Registered() = first;
        // A candidate on an inactive object is registered here but runs its
        // Constructor only when that object is first activated.
        for (size_t i = 1; i < candidates.size(); ++i) {
            if (candidates[i]->sceneObject() == first->sceneObject())
                engine::World::Destroy(candidates[i]);  // never the registered one's own object
            else
                engine::World::Destroy(candidates[i]->sceneObject());
        }
        return first;
    }

    static bool InstanceExists() { return static_cast<bool>(Registered()); }
    // Set when the application quits; never cleared within the process.
    static bool Quitting() { return QuittingFlag(); }

    // The one-time set-up: logs, then runs Constructor; later calls do nothing.
    void Create() {
        if (created) return;
        QVUtils::EditorDebug::Log("Created Singleton: {0}", sceneObject()->name());
        created = true;
        Constructor();
    }

    // Forgets the registered object and the quitting flag (tests).
    static void ResetForTests() {
        Registered().reset();
        QuittingFlag() = false;
    }

protected:
    virtual void Constructor() {}
    // Subclasses set up in Constructor; creation is the registration step.
    void Awake() final { Register(); }
    void OnApplicationQuit() override { QuittingFlag() = true; }

    bool created = false;
    bool destroyed = false;

private:
    void Register() {
        T* self = static_cast<T*>(this);
        if (T* registered = Registered().get(); registered && registered != self) {
            engine::World::Destroy(sceneObject());
            created = true;
            destroyed = true;
            return;
        }
        Registered() = self;
        sceneObject()->setName(ShortTypeName());
        Create();
    }

    static std::vector<T*> FindObjectsOfTypeAll() { return engine::World::FindObjectsOfType<T>(true); }

    // The type's name without its namespaces: QVUtils::WebRequest gives "WebRequest".
    static std::string ShortTypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string full = status == 0 && demangled ? demangled.get() : typeid(T).name();
        size_t colon = full.rfind("::");
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }

    static engine::Ref<T>& Registered() {
        static engine::Ref<T> registered;
        return registered;
    }
    static bool& QuittingFlag() {
        static bool quitting = false;
        return quitting;
    }
};
