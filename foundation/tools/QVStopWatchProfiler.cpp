/*
 * Times a span on the steady clock, which changes to the system time do not move.
 */
#include "foundation/tools/QVStopWatchProfiler.h"

#include "engine/core/Log.h"
#include "foundation/log/CompositeFormat.h"

QVStopWatchProfiler::QVStopWatchProfiler(std::string name)
    : m_Start(std::chrono::steady_clock::now()), m_Name(std::move(name)) {}

void QVStopWatchProfiler::Stop() {
    // Only the first call adds time; a later one logs the same total again.
    if (m_Running) {
        m_Elapsed += std::chrono::steady_clock::now() - m_Start;
        m_Running = false;
    }
    // Ticks of 100 ns, as a float, over 10000: milliseconds.
    float ticks =
        static_cast<float>(std::chrono::duration_cast<std::chrono::nanoseconds>(m_Elapsed).count() / 100);
    // 2,500,000 ns make 25,000 ticks, hence 2.5 ms.
    float ms = ticks / 10000.0f;
    engine::Log::Info("Profiler Stopping [" + m_Name + "]: " + QVUtils::FormatArg(ms).Text() + " ms");
}
