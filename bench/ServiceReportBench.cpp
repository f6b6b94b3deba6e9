// A service report of 1,000 comment lines and the 78 settings, written and
// read back as the diagnostics window does it (one text in one pass, one
// read of the file), against the profile calls key by key (each write and
// each read going through the whole file, as the report was made before).
// Both must give the same report before anything is timed.
#include "bench/support/BenchRatios.h"
#include "diagnostics/ServiceReport.h"
#include "platform/os/ProfileStrings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int CommentLines = 1000;

struct TReportBench {
    std::filesystem::path Folder;
    TVisitDetails Visit{"Acme Foods", "Ann", "14/12/2026 02:30", {}};
    std::vector<TReportSetting> Settings;
    TReportBench()
    {
        char folder[] = "/tmp/varnimo-bench-report-XXXXXX";
        Folder = mkdtemp(folder);
        setenv("VARNIMO_HOME", Folder.c_str(), 1);
        for (int i = 0; i < CommentLines; ++i)
            Visit.Comments.push_back("Line " + std::to_string(i) + ": foil path cleaned, density checked");
        for (int i = 0; i < 78; ++i)
            Settings.push_back({"READ_SETTING_" + std::to_string(i), std::to_string(i * 7)});
    }
    ~TReportBench() { std::filesystem::remove_all(Folder); }
    TReportBench(const TReportBench&) = delete;
    TReportBench& operator=(const TReportBench&) = delete;
    std::string File(const char* name) const { return (Folder / name).string(); }
};

TReportBench& Bench()
{
    static TReportBench bench;
    return bench;
}

// The report the way it was made: every key written and read by the profile calls.
void WriteKeyByKey(const std::string& file, const TReportBench& b)
{
    std::filesystem::remove(file);
    auto put = [&](const char* section, const std::string& key, const std::string& value) {
        WritePrivateProfileStringA(section, key.c_str(), value.c_str(), file.c_str());
    };
    put(VisitDetailsSection, "Customer", b.Visit.Customer);
    put(VisitDetailsSection, "Engineer", b.Visit.Engineer);
    put(VisitDetailsSection, "Date", b.Visit.Date);
    for (size_t i = 0; i < b.Visit.Comments.size(); ++i)
        put(VisitDetailsSection, "Comments" + std::to_string(i), b.Visit.Comments[i]);
    for (const TReportSetting& s : b.Settings)
        put(PrinterSetupSection, s.Read, s.Value);
}

std::vector<AnsiString> ReadKeyByKey(const std::string& file)
{
    std::vector<AnsiString> comments;
    for (size_t i = 0;; ++i) {
        const AnsiString line = ReadIniValue(VisitDetailsSection, "Comments" + std::to_string(i), file);
        if (line.empty())
            break;
        comments.push_back(line);
    }
    return comments;
}

void OnePass(benchmark::State& state)
{
    TReportBench& b = Bench();
    const std::string file = b.File("one-pass.txt");
    if (!WriteServiceReport(file, b.Visit, b.Settings) ||
        TServiceReportFile(file).Visit().Comments != b.Visit.Comments) {
        state.SkipWithError("the report did not come back whole");
        return;
    }
    for (auto _ : state) {
        WriteServiceReport(file, b.Visit, b.Settings);
        benchmark::DoNotOptimize(TServiceReportFile(file).Visit().Comments.size());
    }
}

void KeyByKey(benchmark::State& state)
{
    TReportBench& b = Bench();
    const std::string file = b.File("key-by-key.txt");
    WriteKeyByKey(file, b);
    if (ReadKeyByKey(file) != b.Visit.Comments ||
        TServiceReportFile(file).Setting("READ_SETTING_77") != b.Settings.back().Value) {
        state.SkipWithError("the profile calls did not give the same report");
        return;
    }
    for (auto _ : state) {
        WriteKeyByKey(file, b);
        benchmark::DoNotOptimize(ReadKeyByKey(file).size());
    }
}

BENCHMARK(OnePass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KeyByKey)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

const int Row = AddBenchRatio(
    "a report of 1,000 comment lines saved and opened / the profile calls key by key", "OnePass", "KeyByKey",
    "far above 1, growing with the lines: ours is linear, key by key quadratic");

} // namespace
