#include "engine/platform/Analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<Analytics>& Backend() {
    static std::unique_ptr<Analytics> b;
    return b;
}
}  // namespace

Analytics& Analytics::Get() {
    return Backend() ? *Backend() : StandIn();
}
void Analytics::SetBackend(std::unique_ptr<Analytics> backend) {
    Backend() = std::move(backend);
}
AnalyticsStandIn& Analytics::StandIn() {
    static AnalyticsStandIn s;
    return s;
}

std::string AnalyticsStandIn::FilePath() {
    return Application::persistentDataPath() + "/analytics.jsonl";
}

void AnalyticsStandIn::LogLogin() {
    Record({"login", "", "", false, true});
}

// The numeric flag makes Record write 42 as a JSON number, where the string overload would give it
// in quotes.
void AnalyticsStandIn::LogEvent(const std::string& name, const std::string& parameter, long long value) {
    Record({name, parameter, std::to_string(value), true, false});
}

void AnalyticsStandIn::LogEvent(const std::string& name, const std::string& parameter,
                                const std::string& value) {
    Record({name, parameter, value, false, false});
}

void AnalyticsStandIn::Record(Event e) {
    nlohmann::json line = {{"event", e.name}};
    if (!e.login) {
        line["parameter"] = e.parameter;
        if (e.numeric)
            line["value"] = std::stoll(e.value);
        else
            line["value"] = e.value;
    }
    // Moving empties e, so the JSON line has to be built before this.
    events_.push_back(std::move(e));
    std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
    // Invalid UTF-8 in a value is replaced rather than aborting the write.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Reached by a failed open as well as a failed write; the event stays in events_ either way.
    if (!out) Log::Warning("Analytics: cannot write " + FilePath());
}

}  // namespace engine
