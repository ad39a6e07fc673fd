#pragma once
// --bench: runs every benchmark program briefly and prints their figures as one table.
#include <string>
#include <vector>

namespace app {

struct BenchRow {
    std::string program;   // bench_frame
    std::string name;      // BM_Frame
    double median = 0.0;   // microseconds
    double spread = 0.0;   // standard deviation over the repetitions, microseconds
    std::string unit;      // "us"
    std::string counters;  // "allocs=0 draws=12"
};

// Rows from one program's JSON report (Google Benchmark's --benchmark_format=json); a report that
// does not parse gives no rows.
std::vector<BenchRow> ParseBenchReport(const std::string& program, const std::string& json);
std::string FormatBenchTable(const std::vector<BenchRow>& rows);
// Finds the bench_ programs beside the game's build folder (or in `dir`), runs each, prints the table.
int RunBench(const std::string& dir = {});

}  // namespace app
