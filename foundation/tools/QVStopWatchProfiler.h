#pragma once
// A named stopwatch: started at construction, Stop logs the milliseconds passed.
#include <chrono>
#include <string>

class QVStopWatchProfiler {
public:
    explicit QVStopWatchProfiler(std::string name);
    // Logs "Profiler Stopping [name]: <ms> ms".
    void Stop();

private:
    std::chrono::steady_clock::time_point m_Start;
    std::chrono::steady_clock::duration m_Elapsed{};
    bool m_Running = true;
    std::string m_Name;
};
