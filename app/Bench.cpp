/*
 * Runs the benchmark programs one after another through the shell and condenses their JSON reports
 * into one text table. RunBench picks the folder, lists and sorts the programs, and builds a
 * command line for each. Run captures what the command prints, ParseBenchReport folds that text
 * into rows, and FormatBenchTable lays out the collected rows at the end. A program that fails to
 * start or prints no usable JSON simply adds no rows, so the others still get measured.
 */
#include "app/Bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

namespace app {

namespace fs = std::filesystem;

namespace {
// The reporter writes NaN and infinities bare (a counter's spread over equal values), which JSON lacks.
std::string WithoutBareNumbers(const std::string& json) {
    // The leading colon ties the match to a value position, and the optional minus covers -nan:
    // `"x": -nan` becomes `"x": null`.
    static const std::regex bare(R"(:\s*-?(NaN|nan|inf|Infinity)\b)");
    return std::regex_replace(json, bare, ": null");
}
// A missing key or a non-number, including the null put in by WithoutBareNumbers, reads as 0.
double Number(const nlohmann::json& b, const char* key) {
    auto it = b.find(key);
    return it != b.end() && it->is_number() ? it->get<double>() : 0.0;
}
// Every time in the table is in microseconds, whatever unit a benchmark reports in.
double ToMicroseconds(double t, const std::string& unit) {
    // 2500 ns gives 2.5 and 3 ms gives 3000; a unit not listed here passes through as
    // microseconds.
    if (unit == "ns") return t / 1000.0;
    if (unit == "ms") return t * 1000.0;
    if (unit == "s") return t * 1e6;
    return t;
}
}  // namespace

std::vector<BenchRow> ParseBenchReport(const std::string& program, const std::string& json) {
    std::vector<BenchRow> rows;
    // The final false turns parse exceptions off, so bad or empty text comes back as a discarded
    // value, tested next.
    auto doc = nlohmann::json::parse(WithoutBareNumbers(json), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("benchmarks") ||
        !doc["benchmarks"].is_array())
        return rows;
    // With repetitions the report holds aggregates; a single run gives only iterations.
    std::map<std::string, BenchRow> byName;
    // The map sorts by name; this list keeps the order in which the report first mentions each
    // benchmark.
    std::vector<std::string> order;
    // Report fields that are not counters. Counters sit beside them in the same object, so a
    // numeric key missing from this list is shown as a counter.
    static const std::vector<std::string> kKnown = {"name",
                                                    "family_index",
                                                    "per_family_instance_index",
                                                    "run_name",
                                                    "run_type",
                                                    "repetitions",
                                                    "repetition_index",
                                                    "threads",
                                                    "iterations",
                                                    "real_time",
                                                    "cpu_time",
                                                    "time_unit",
                                                    "aggregate_name",
                                                    "aggregate_unit",
                                                    "error_occurred",
                                                    "error_message",
                                                    "label"};
    for (const auto& b : doc["benchmarks"]) {
        if (!b.is_object() || !b.contains("run_name") || !b["run_name"].is_string()) continue;
        // The repetitions and aggregates of one benchmark share run_name, which is what merges
        // them into one row.
        std::string name = b["run_name"].get<std::string>();
        if (!byName.count(name)) {
            order.push_back(name);
            byName[name] = BenchRow{program, name, 0.0, 0.0, "", ""};
        }
        BenchRow& row = byName[name];
        std::string type = b.contains("run_type") && b["run_type"].is_string()
                               ? b["run_type"].get<std::string>()
                               : "iteration";
        std::string agg = b.contains("aggregate_name") && b["aggregate_name"].is_string()
                              ? b["aggregate_name"].get<std::string>()
                              : "";
        std::string unit =
            b.contains("time_unit") && b["time_unit"].is_string() ? b["time_unit"].get<std::string>() : "ns";
        double t = ToMicroseconds(Number(b, "real_time"), unit);
        row.unit = "us";
        // Zero means no time yet, so the first non-zero iteration stands in until a median
        // aggregate replaces it: iterations of 4 and 6 leave 4, then a median of 5 makes it 5.
        if (type == "iteration" && row.median == 0.0) row.median = t;
        if (type == "aggregate" && agg == "median") row.median = t;
        if (type == "aggregate" && agg == "stddev") row.spread = t;
        // The other aggregates are skipped because their counter values are spreads or means,
        // which would overwrite the median's.
        if (type == "iteration" || agg == "median") {
            std::string counters;
            for (auto it = b.begin(); it != b.end(); ++it) {
                if (std::find(kKnown.begin(), kKnown.end(), it.key()) != kKnown.end() || !it->is_number())
                    continue;
                char buf[96];
                std::snprintf(buf, sizeof buf, "%s%s=%.4g", counters.empty() ? "" : " ", it.key().c_str(),
                              it->get<double>());
                counters += buf;
            }
            row.counters = counters;
        }
    }
    for (const auto& n : order) rows.push_back(byName[n]);
    return rows;
}

std::string FormatBenchTable(const std::vector<BenchRow>& rows) {
    // Nine is the length of the "benchmark" heading, the least width of the first column.
    size_t w = 9;
    for (const auto& r : rows) w = std::max(w, r.name.size());
    std::string out;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%-*s %14s %14s  %s\n", static_cast<int>(w), "benchmark", "median",
                  "spread", "counters");
    out += buf;
    for (const auto& r : rows) {
        // Number, space and unit take 11 + 1 + 2 = 14 characters, matching the %14s headings.
        std::snprintf(buf, sizeof buf, "%-*s %11.3f %-2s %11.3f %-2s  %s\n", static_cast<int>(w),
                      r.name.c_str(), r.median, r.unit.c_str(), r.spread, r.unit.c_str(), r.counters.c_str());
        out += buf;
    }
    return out;
}

namespace {
std::string Run(const std::string& command) {
    std::string out;
    // The command goes through a shell, which the variable assignments and redirection in RunBench
    // rely on.
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// Programs are ours, found by listing a folder; quoted all the same so a folder with spaces works.
std::string Quote(const std::string& s) {
    std::string q = "'";
    // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
    // quote added and the string reopened: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

int RunBench(const std::string& dirArg) {
    fs::path dir = dirArg;
    if (dir.empty()) {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // Two levels up from the executable: /x/build/bin/game leads to /x/build/bench.
        if (!ec) dir = exe.parent_path().parent_path() / "bench";
    }
    std::vector<fs::path> programs;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty listing instead of an exception, and
    // ends in the message below.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().filename().string().rfind("bench_", 0) == 0)
            programs.push_back(e.path());
    // Directory order is unspecified; sorting keeps the table's order steady between runs.
    std::sort(programs.begin(), programs.end());
    if (programs.empty()) {
        std::fprintf(stderr, "game: no benchmark programs in %s (build with GAME_BUILD_BENCH)\n",
                     dir.string().c_str());
        return 1;
    }
    bool display = std::getenv("DISPLAY") != nullptr;
    // A virtual display is looked for only when there is no real one; status 0 means the shell
    // found xvfb-run.
    bool xvfb = !display && std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    std::vector<BenchRow> rows;
    for (const auto& p : programs) {
        std::string name = p.filename().string();
        std::string cmd = "ALSOFT_DRIVERS=null ";
        // The rendered frame is measured on Mesa's software renderer, the same on every machine.
        if (name == "bench_render") cmd += "LIBGL_ALWAYS_SOFTWARE=1 ";
        // This must follow the variable assignments, which the shell accepts only before the
        // command word; -a picks a free display number.
        if (xvfb && name == "bench_render") cmd += "xvfb-run -a -s '-screen 0 1920x1080x24' ";
        cmd += Quote(p.string()) +
               " --benchmark_format=json --benchmark_min_time=0.05 --benchmark_repetitions=5"
               " --benchmark_report_aggregates_only=true 2>/dev/null";
        auto got = ParseBenchReport(name, Run(cmd));
        if (got.empty()) std::fprintf(stderr, "game: %s gave no figures\n", name.c_str());
        rows.insert(rows.end(), got.begin(), got.end());
    }
    std::printf("%s", FormatBenchTable(rows).c_str());
    std::fflush(stdout);
    // One silent program does not fail the whole run; only a table without rows does.
    return rows.empty() ? 1 : 0;
}

}  // namespace app
