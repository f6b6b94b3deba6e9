/*
 * Holds the ratio and growth rows that benchmark files register, which must happen before
 * RunBenchmarksWithRatios is called, for example from static initializers. It then runs the
 * selected benchmarks through a console reporter that records each run's time per iteration under
 * its name. Each row's figure is built from the medians of its two named benchmarks. The process
 * exit code reflects whether any run failed.
 */
#include "bench/support/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

struct TRatioRow {
    std::string Row, Ours, Baseline, Aim;
};

std::vector<TRatioRow>& Rows()
{
    // A function-local static exists before first use, so registration from another file's static
    // initializer works whatever order the files initialise in.
    static std::vector<TRatioRow> rows;
    return rows;
}

// Growth rows: Ours is the larger run, Baseline the smaller.
std::vector<TRatioRow>& GrowthRows()
{
    static std::vector<TRatioRow> rows;
    return rows;
}

// The console's report, with each benchmark's time per iteration noted.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only, as the library's own console.
    TRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            Failed = Failed || run.error_occurred;
            // Aggregate rows such as the mean, failed runs and runs with zero iterations are left
            // out, which also keeps the division below away from zero.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            // The key is the function name plus any arguments, without suffixes such as
            // /real_time, so it matches the plain names given to AddBenchRatio.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const std::string full = run.benchmark_name();
            // Benchmarks timed in real or manual time are compared by wall-clock time, all others
            // by CPU time.
            const bool wall = full.find("/real_time") != std::string::npos ||
                              full.find("/manual_time") != std::string::npos;
            Seconds[name].push_back((wall ? run.real_accumulated_time : run.cpu_accumulated_time) /
                                    double(run.iterations));
        }
    }

    // The median time per iteration; 0 when it did not run.
    double Median(const std::string& name) const
    {
        const auto found = Seconds.find(name);
        if (found == Seconds.end())
            return 0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        // The list is never empty, since entries appear only through push_back. With an even count
        // this picks the upper middle: of four times, index 2.
        return times[times.size() / 2];
    }

    // A benchmark failed, or its check before timing did.
    bool Failed = false;

private:
    std::map<std::string, std::vector<double>> Seconds;
};

std::string Time(double seconds)
{
    char text[32];
    // For example, 0.0042 s prints as "4.2 ms" and 0.00005 s prints as "50 us".
    if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3g us", seconds * 1e6);
    return text;
}

} // namespace

int AddBenchRatio(const std::string& row, const std::string& ours, const std::string& baseline,
                  const std::string& aim)
{
    Rows().push_back({row, ours, baseline, aim});
    return 0;
}

int AddBenchGrowth(const std::string& row, const std::string& larger, const std::string& smaller,
                   const std::string& aim)
{
    GrowthRows().push_back({row, larger, smaller, aim});
    return 0;
}

int RunBenchmarksWithRatios()
{
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each row with its figure: `over` of the times (the first over the
    // second), a pair of which either side did not run printing none.
    auto print = [&](const std::vector<TRatioRow>& rows, const char* title, const char* first,
                     const char* second, auto over) {
        bool header = false;
        for (const TRatioRow& row : rows) {
            const double ours = reporter.Median(row.Ours), baseline = reporter.Median(row.Baseline);
            // A row is skipped when either side did not run, for example because a filter left it
            // out. The section header is printed only once some row qualifies.
            if (ours <= 0 || baseline <= 0)
                continue;
            if (!header) {
                std::printf("\n%s:\n", title);
                header = true;
            }
            std::printf("  %-58s %7.2fx  (%s %s, %s %s)\n", row.Row.c_str(), over(ours, baseline), first,
                        Time(ours).c_str(), second, Time(baseline).c_str());
            if (!row.Aim.empty())
                std::printf("  %-58s aim: %s\n", "", row.Aim.c_str());
        }
    };
    print(Rows(), "Ratios, the baseline's time over ours (higher is faster)", "ours", "baseline",
          [](double ours, double baseline) { return baseline / ours; });
    print(GrowthRows(), "Growth, the larger input's time over the smaller's (lower is nearer linear)",
          "larger", "smaller", [](double larger, double smaller) { return larger / smaller; });
    std::fflush(stdout);
    // Returns 1 when any run reported an error, including a check that failed before timing.
    return reporter.Failed ? 1 : 0;
}
