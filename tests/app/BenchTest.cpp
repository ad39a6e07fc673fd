/*
 * Checks how benchmark reports in JSON become rows and how rows become a text table. kAggregates
 * feeds both the first test and the table test, so a change to it alters the expected values in
 * the two; the middle test brings its own inputs.
 */
#include <gtest/gtest.h>

#include "app/Bench.h"

namespace {

// Shaped like the reporter's JSON with repetitions: aggregates only, and a counter whose spread over
// equal values came out as a bare NaN.
const char* kAggregates = R"({
  "context": {"date": "x"},
  "benchmarks": [
    {"name": "BM_GameLogicFrame_mean", "run_name": "BM_GameLogicFrame", "run_type": "aggregate",
     "aggregate_name": "mean", "real_time": 130.0, "cpu_time": 1.0, "time_unit": "us", "allocs_per_frame": 0},
    {"name": "BM_GameLogicFrame_median", "run_name": "BM_GameLogicFrame", "run_type": "aggregate",
     "aggregate_name": "median", "real_time": 120.5, "cpu_time": 1.0, "time_unit": "us", "iterations": 5,
     "allocs_per_frame": 0, "live_objects": 412},
    {"name": "BM_GameLogicFrame_stddev", "run_name": "BM_GameLogicFrame", "run_type": "aggregate",
     "aggregate_name": "stddev", "real_time": 7.25, "cpu_time": 1.0, "time_unit": "us", "allocs_per_frame": 0},
    {"name": "BM_GameLogicFrame_cv", "run_name": "BM_GameLogicFrame", "run_type": "aggregate",
     "aggregate_name": "cv", "real_time": 0.06, "cpu_time": 1.0, "time_unit": "us", "allocs_per_frame": NaN},
    {"name": "BM_Startup_median", "run_name": "BM_Startup", "run_type": "aggregate",
     "aggregate_name": "median", "real_time": 38.5, "time_unit": "ms"},
    {"name": "BM_Startup_stddev", "run_name": "BM_Startup", "run_type": "aggregate",
     "aggregate_name": "stddev", "real_time": 1.5, "time_unit": "ms"}
  ]
})";

TEST(BenchReportTest, MediansAndSpreadsInMicrosecondsWithTheMedianRunsCounters) {
    auto rows = app::ParseBenchReport("bench_x", kAggregates);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].program, "bench_x");
    EXPECT_EQ(rows[0].name, "BM_GameLogicFrame");
    EXPECT_DOUBLE_EQ(rows[0].median, 120.5);
    EXPECT_DOUBLE_EQ(rows[0].spread, 7.25);
    EXPECT_EQ(rows[0].counters, "allocs_per_frame=0 live_objects=412");
    EXPECT_EQ(rows[1].name, "BM_Startup");
    EXPECT_DOUBLE_EQ(rows[1].median, 38500.0);
    EXPECT_DOUBLE_EQ(rows[1].spread, 1500.0);
}

// One plain run has no stddev, so its spread is 0, and 2500 ns is read as 2.5 us.
TEST(BenchReportTest, ASingleRunInNanosecondsAndReportsThatDoNotParse) {
    auto rows = app::ParseBenchReport(
        "bench_y", R"({"benchmarks": [{"name": "BM_A", "run_name": "BM_A", "run_type": "iteration",
                                        "iterations": 10, "real_time": 2500.0, "time_unit": "ns", "draws": 8}]})");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].median, 2.5);
    EXPECT_DOUBLE_EQ(rows[0].spread, 0.0);
    EXPECT_EQ(rows[0].counters, "draws=8");

    // Broken text, a wrong top-level shape and entries of the wrong type must yield no rows rather
    // than an exception.
    for (const char* bad : {"", "bench_render: no display; skipped", "{\"benchmarks\": 3}", "[1,2]",
                            "{\"benchmarks\": [{\"name\": 1}, 7]}"})
        EXPECT_TRUE(app::ParseBenchReport("bench_z", bad).empty()) << bad;
}

// Times have three decimals and are aligned to the right under their headings; a benchmark without
// counters still ends in the two separating spaces, which the exact comparison requires.
TEST(BenchReportTest, TableHasOneLinePerBenchmarkUnderAHeader) {
    auto table = app::FormatBenchTable(app::ParseBenchReport("bench_x", kAggregates));
    EXPECT_EQ(table,
              "benchmark                 median         spread  counters\n"
              "BM_GameLogicFrame     120.500 us       7.250 us  allocs_per_frame=0 live_objects=412\n"
              "BM_Startup          38500.000 us    1500.000 us  \n");
}

}  // namespace
