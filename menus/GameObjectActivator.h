#pragma once
// Open requests per type that may come before any instance exists:
// GameObjectActivator<T>::Activate() opens every live instance, and is kept
// for the next instance when there is none. Subclasses show themselves in Open.
#include "engine/core/Behaviour.h"
#include "engine/ui/UIEvent.h"

template <class T>
class GameObjectActivator : public engine::Behaviour {
public:
    // An open request waiting for the next instance.
    static inline bool activate = false;
    static inline engine::EventList<> OnOpenInvoke;

    static void Activate() { Activate(false); }
    // Without showNow the request is also kept, so an instance created later opens at its creation.
    static void Activate(bool showNow) {
        if (!showNow) activate = true;
        OnOpenInvoke.Invoke();
    }

    virtual void Open() { activate = false; }

    // Forgets the request and every handler (tests).
    static void ResetForTests() {
        activate = false;
        OnOpenInvoke.Clear();
    }

protected:
    void Awake() override {
        // The owner drops the handler as well, should the destroy step never run.
        handler_ = OnOpenInvoke.Add([this] { Open(); }, this);
        if (activate) Open();
    }
    void OnDestroy() override {
        OnOpenInvoke.Remove(handler_);
        handler_ = 0;
    }

private:
    int handler_ = 0;
};

// The pop-up flavour; it adds nothing yet.
template <class T>
class PopUpActivator : public GameObjectActivator<T> {
public:
    void Open() override { GameObjectActivator<T>::Open(); }
};
