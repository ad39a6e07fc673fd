/*
 * Sends each message to standard error while echo is on, then to the registered callbacks. One
 * shared registry holds the callback list, the echo flag and the nesting depth, and the typed
 * helpers only choose a type before calling Write. LogCapture is itself a callback that stores
 * what it hears until its destructor unregisters it.
 */
#include "engine/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <utility>

namespace engine {

namespace {
// nextId only counts up, so removing a callback does not free its id for a later one.
struct Registry {
    std::vector<std::pair<int, Log::Callback>> callbacks;
    int nextId = 1;
    bool echo = true;
    int depth = 0;
};
Registry& Reg() {
    static Registry r;
    return r;
}

std::string StackTrace() {
    void* frames[24];
    int n = backtrace(frames, 24);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    if (names) {
        // Starts at 2 to leave out this function and Write, provided neither is inlined.
        for (int i = 2; i < n; ++i) {
            out += names[i];
            out += '\n';
        }
        // backtrace_symbols puts the array and its strings in one malloc block, so a single free
        // releases both.
        free(names);
    }
    return out;
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void Log::Write(LogType type, std::string_view message) {
    Registry& r = Reg();
    // A string_view need not end in a null character, which %s requires.
    std::string msg(message);
    if (r.echo) {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), msg.c_str());
    }
    // A callback that logs must not recurse without bound.
    if (r.depth > 2 || r.callbacks.empty()) return;
    // Calls at depth 0, 1 and 2 reach the callbacks; one nested deeper is at most echoed.
    ++r.depth;
    std::string trace = (type == LogType::Log) ? std::string() : StackTrace();
    auto callbacks = r.callbacks;  // a callback may unregister itself
    for (auto& [id, cb] : callbacks) {
        // Calling an empty std::function would throw.
        if (cb) cb(msg, trace, type);
    }
    --r.depth;
}

void Log::Info(std::string_view m) {
    Write(LogType::Log, m);
}
void Log::Warning(std::string_view m) {
    Write(LogType::Warning, m);
}
void Log::Error(std::string_view m) {
    Write(LogType::Error, m);
}
void Log::Exception(std::string_view m) {
    Write(LogType::Exception, m);
}
void Log::Assert(std::string_view m) {
    Write(LogType::Assert, m);
}

int Log::AddCallback(Callback cb) {
    Registry& r = Reg();
    int id = r.nextId++;
    r.callbacks.emplace_back(id, std::move(cb));
    return id;
}

void Log::RemoveCallback(int id) {
    auto& cbs = Reg().callbacks;
    std::erase_if(cbs, [id](const auto& p) { return p.first == id; });
}

void Log::SetEcho(bool echo) {
    Reg().echo = echo;
}
bool Log::Echo() {
    return Reg().echo;
}

// The echo state is read before it is muted, so the destructor can put it back. Overlapping
// captures should therefore end in reverse order.
LogCapture::LogCapture(bool muteEcho) : previousEcho_(Log::Echo()) {
    if (muteEcho) Log::SetEcho(false);
    id_ = Log::AddCallback([this](const std::string& m, const std::string&, LogType t) {
        lines_.push_back({m, t});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveCallback(id_);
    Log::SetEcho(previousEcho_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.message.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view fragment, LogType type) const {
    for (auto& l : lines_)
        if (l.type == type && l.message.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.type == type) ++n;
    return n;
}

}  // namespace engine
