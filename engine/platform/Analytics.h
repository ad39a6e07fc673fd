#pragma once
// Analytics events: a login event and events with exactly one parameter.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnalyticsStandIn;

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogLogin() = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter, long long value) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter,
                          const std::string& value) = 0;

    static Analytics& Get();
    static void SetBackend(std::unique_ptr<Analytics> backend);
    static AnalyticsStandIn& StandIn();
};

// Local stand-in: keeps the events in memory and appends each as one JSON line to
// "analytics.jsonl" in the persistent data folder.
class AnalyticsStandIn : public Analytics {
public:
    struct Event {
        std::string name;
        std::string parameter;  // empty for the login event
        std::string value;      // the value as text
        bool numeric = false;
        bool login = false;
    };

    void LogLogin() override;
    void LogEvent(const std::string& name, const std::string& parameter, long long value) override;
    void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) override;

    const std::vector<Event>& events() const { return events_; }
    static std::string FilePath();
    void Reset() { events_.clear(); }

private:
    void Record(Event e);
    std::vector<Event> events_;
};

}  // namespace engine
