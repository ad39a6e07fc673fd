#pragma once
// The game scene's touch hub: turns the first finger's strokes into swipe, tap
// and double-tap events once per frame, in every game state.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "run/input/Swipe.h"

class InputManager : public engine::Behaviour {
public:
    using TouchHandler = std::function<void(InputManager* sender, const engine::Touch& touch)>;
    using SwipeHandler = std::function<void(InputManager* sender, Swipe::SwipeDirection direction)>;

    // A subscriber list; handlers run in the order they subscribed.
    template <class Handler>
    class Event {
    public:
        int Subscribe(Handler h) {
            handlers_.push_back({++lastId_, std::make_shared<const Handler>(std::move(h))});
            return lastId_;
        }
        void Unsubscribe(int id) {
            std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
        }
        template <class... A>
        void Raise(A&&... args) const {
            // A snapshot, so a handler may subscribe or unsubscribe while the event runs. It is
            // kept between raises, so raising allocates nothing; a raise inside a handler of the
            // same event takes its own.
            if (raising_) {
                auto copy = handlers_;
                for (auto& [id, h] : copy) (*h)(args...);
                return;
            }
            raising_ = true;
            snapshot_.assign(handlers_.begin(), handlers_.end());
            for (auto& [id, h] : snapshot_) (*h)(args...);
            snapshot_.clear();
            raising_ = false;
        }
        size_t size() const { return handlers_.size(); }

    private:
        using Entry = std::pair<int, std::shared_ptr<const Handler>>;
        std::vector<Entry> handlers_;
        mutable std::vector<Entry> snapshot_;
        mutable bool raising_ = false;
        int lastId_ = 0;
    };

    static engine::Ref<InputManager> Instance;

    Event<TouchHandler> TouchBegin, TouchMoved, TouchEnded, TouchTap, TouchDoubleTap;
    Event<SwipeHandler> TouchSwipe;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    virtual void OnTouchBegin(const engine::Touch& t) { TouchBegin.Raise(this, t); }
    virtual void OnTouchMoved(const engine::Touch& t) { TouchMoved.Raise(this, t); }
    virtual void OnTouchEnded(const engine::Touch& t) { TouchEnded.Raise(this, t); }
    virtual void OnTouchSwipe(Swipe::SwipeDirection s) { TouchSwipe.Raise(this, s); }
    virtual void OnTouchTap(const engine::Touch& t) { TouchTap.Raise(this, t); }
    virtual void OnTouchDoubleTap(const engine::Touch& t) { TouchDoubleTap.Raise(this, t); }

    Swipe::SwipeDirection GetSwipeData();
    int SwipeDataAvailable() const { return static_cast<int>(m_SwipeQueue.size()); }
    void ClearSwipeData() { m_SwipeQueue.clear(); }
    bool HasDoubleTapped();

private:
    SwipeController swipeController;
    std::vector<Swipe::SwipeDirection> m_SwipeQueue;
    bool m_HasDoubleTapped = false;
};
