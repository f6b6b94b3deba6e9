// Multi-labels: the memory a list of large labels costs, against joining
// every file first and checking the size after, in the same run.
//  - twenty labels of 5 MB each (100 MB, ten times a class 1 message): ours looks at
//    the sizes and refuses before a byte is read;
//  - three labels that fit a class 1 message: ours reads each once into a
//    stream of the final size.
// Each reports the most memory held at once ("peak_MB"); both sides are
// checked to give the same result before they are timed.
#include "admin/LabelLists.h"
#include "admin/WholeFiles.h"
#include "bench/support/BenchRatios.h"
#include "link/PrinterFraming.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<int64_t> HeldBytes{0};
std::atomic<int64_t> PeakBytes{0};

void Held(int64_t change)
{
    const int64_t now = HeldBytes.fetch_add(change) + change;
    int64_t peak = PeakBytes.load();
    while (now > peak && !PeakBytes.compare_exchange_weak(peak, now)) {
    }
}

} // namespace

// Every allocation of the program is counted, to tell the most held at once.
void* operator new(size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    Held(int64_t(malloc_usable_size(p)));
    return p;
}

void operator delete(void* p) noexcept
{
    if (!p)
        return;
    Held(-int64_t(malloc_usable_size(p)));
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}

namespace {

const std::string LabelHead = "LABEL_TITLE Big\r\nLABEL_WIDTH 100\r\nLABEL_HEIGHT 50\r\n";

// A scratch folder, gone when the program ends.
struct TScratch {
    std::filesystem::path Folder =
        std::filesystem::temp_directory_path() / ("varnimo-bench-multilabel-" + std::to_string(::getpid()));
    ~TScratch()
    {
        std::error_code error;
        std::filesystem::remove_all(Folder, error);
    }
};

// Label files of `size` bytes in the scratch folder: a label's head and then
// zeros, sparse on disk.
std::vector<WideString> Labels(const char* name, int count, uint64_t size)
{
    static TScratch scratch;
    const std::filesystem::path& folder = scratch.Folder;
    std::filesystem::create_directories(folder);
    std::vector<WideString> files;
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path path = folder / (std::string(name) + std::to_string(i) + ".vnl");
        std::ofstream(path, std::ios::binary) << LabelHead;
        std::filesystem::resize_file(path, size);
        files.push_back(AnsiToWide(path.string()));
    }
    return files;
}

// The way the stream was built before: every file read whole and joined,
// then the size checked. False when it is over the limit.
bool JoinThenCheck(const std::vector<WideString>& files, size_t limit, std::string& stream)
{
    std::string joined = MultiLabelHead;
    for (const WideString& file : files) {
        std::string bytes;
        if (!ReadWholeFile(NativePathFromWide(file), bytes))
            return false;
        joined += bytes;
    }
    if (joined.size() > limit)
        return false;
    stream = std::move(joined);
    return true;
}

const size_t Class1Limit = MaxFrameBody(1);

template <class TBuild> void Measure(benchmark::State& state, TBuild build)
{
    int64_t peak = 0;
    for (auto _ : state) {
        PeakBytes = HeldBytes.load();
        const int64_t before = HeldBytes.load();
        build();
        peak = std::max(peak, PeakBytes.load() - before);
    }
    state.counters["peak_MB"] = double(peak) / (1 << 20);
}

void BM_TwentyHugeLabelsRefused(benchmark::State& state)
{
    const std::vector<WideString> files = Labels("huge", 20, uint64_t(5) << 20);
    std::string stream, joined;
    WideString file;
    uint64_t total = 0;
    if (BuildMultiLabel(files, Class1Limit, stream, file, total) != TMultiLabelProblem::TooLarge ||
        JoinThenCheck(files, Class1Limit, joined)) {
        state.SkipWithError("the two ways do not both refuse the list");
        return;
    }
    Measure(state,
            [&] { benchmark::DoNotOptimize(BuildMultiLabel(files, Class1Limit, stream, file, total)); });
}
BENCHMARK(BM_TwentyHugeLabelsRefused)->Unit(benchmark::kMillisecond);

void BM_TwentyHugeLabelsJoinedFirstBaseline(benchmark::State& state)
{
    const std::vector<WideString> files = Labels("huge", 20, uint64_t(5) << 20);
    std::string joined;
    Measure(state, [&] { benchmark::DoNotOptimize(JoinThenCheck(files, Class1Limit, joined)); });
}
BENCHMARK(BM_TwentyHugeLabelsJoinedFirstBaseline)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ThreeLabelsThatFit(benchmark::State& state)
{
    const std::vector<WideString> files = Labels("fit", 3, 3 << 20);
    std::string stream, joined;
    WideString file;
    uint64_t total = 0;
    if (BuildMultiLabel(files, Class1Limit, stream, file, total) != TMultiLabelProblem::None ||
        !JoinThenCheck(files, Class1Limit, joined) || stream != joined) {
        state.SkipWithError("the two ways do not give the same stream");
        return;
    }
    Measure(state, [&] {
        std::string built;
        benchmark::DoNotOptimize(BuildMultiLabel(files, Class1Limit, built, file, total));
    });
}
BENCHMARK(BM_ThreeLabelsThatFit)->Unit(benchmark::kMillisecond);

void BM_ThreeLabelsJoinedFirstBaseline(benchmark::State& state)
{
    const std::vector<WideString> files = Labels("fit", 3, 3 << 20);
    Measure(state, [&] {
        std::string built;
        benchmark::DoNotOptimize(JoinThenCheck(files, Class1Limit, built));
    });
}
BENCHMARK(BM_ThreeLabelsJoinedFirstBaseline)->Unit(benchmark::kMillisecond);

const int Ratios = [] {
    AddBenchRatio("twenty 5 MB labels refused / joined first", "BM_TwentyHugeLabelsRefused",
                  "BM_TwentyHugeLabelsJoinedFirstBaseline", "peak_MB: none read against 100 MB");
    AddBenchRatio("three labels that fit / joined first", "BM_ThreeLabelsThatFit",
                  "BM_ThreeLabelsJoinedFirstBaseline", "peak_MB: the stream once");
    return 0;
}();

} // namespace
