#pragma once
// The rows `make bench` ends each benchmark program with: for each pair of
// benchmarks declared here, the baseline's time over ours, higher is faster
// (2x: ours takes half the baseline's time). Times are CPU time per
// iteration (the calling thread's, or every thread's of the process for
// benchmarks that measure the process), or wall time for benchmarks timed on
// the wall clock or by hand; with repetitions, the median. A pair of which either side did not run (filtered
// out, or failed its check) prints no row.
#include <string>

// Declares a row; `ours` and `baseline` are benchmark names as the console
// shows them, without "/real_time", "/manual_time", "/process_time", "/iterations:n" or
// repetition suffixes.
// `aim` (may be empty) says what the ratio should reach, and what bounds it
// where it does not. Returns 0, for use in a static initialiser.
int AddBenchRatio(const std::string& row, const std::string& ours, const std::string& baseline,
                  const std::string& aim = {});

// Declares a row of growth: the time of `larger` (a run on more of the same
// input) over the time of `smaller`, lower is closer to linear; printed
// after the ratios. Returns 0, for use in a static initialiser.
int AddBenchGrowth(const std::string& row, const std::string& larger, const std::string& smaller,
                   const std::string& aim = {});

// Runs the benchmarks selected by the command line (after
// benchmark::Initialize) on the console, then prints the rows. Returns the
// program's exit code: 1 when a benchmark failed (a check before timing
// included), so that its CTest run fails too; else 0.
int RunBenchmarksWithRatios();
