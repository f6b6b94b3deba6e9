// Check value over a whole label text (what model class 1 framing does before
// every send): ours (folded by carry-less multiplies where the processor has
// them, else through tables) against the bit-by-bit definition, against the
// table form alone, and against zlib's crc32 on the same bytes. Warm: the
// text is made once; each form is checked against the definition before
// timing.
#include "bench/support/BenchRatios.h"
#include "link/KeywordCrc.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>

namespace {

// About 300 KB of label text: header lines, object blocks and packed picture bytes.
const std::string& LabelText()
{
    static const std::string text = [] {
        std::string t = "LABEL_TITLE Pallet label\r\nLABEL_FILENAME pallet.vnl\r\nLABEL_WIDTH 1000\r\n"
                        "LABEL_HEIGHT 1500\r\nSET_PRINT_QUANTITY 00000\r\n";
        std::mt19937 random(7);
        int slot = 0;
        while (t.size() < 300 * 1024) {
            t += "FIELD " + std::to_string(slot++ % 100) +
                 "\r\nDRAW_TEXT\r\n  TEXT=Lot @COUNTER@\r\n"
                 "  X=12.500\r\n  Y=40.250\r\n  ANGLE=0\r\n  FONT=Arial\r\n  BOLD=FALSE\r\n"
                 "  ITALIC=FALSE\r\n  UNDERLINE=FALSE\r\n  BITMAP_WIDTH=320\r\n  BITMAP_HEIGHT=48\r\n"
                 "  DATA_SIZE=600\r\n  DATA=";
            for (int i = 0; i < 600; ++i)
                t += char(random() & 0xFF);
            t += "\r\n  INVERSE=FALSE\r\n  SIZE=12\r\n";
        }
        t.resize(300 * 1024);
        return t;
    }();
    return text;
}

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LabelText().size()));
}

void BM_KeywordCrcTable(benchmark::State& state)
{
    const std::string& text = LabelText();
    if (KeywordCrc(text) != KeywordCrcBitwise(text)) {
        state.SkipWithError("the check value differs from the bit-by-bit definition");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(KeywordCrc(text));
    SetBytes(state);
}
BENCHMARK(BM_KeywordCrcTable);

void BM_KeywordCrcPortable(benchmark::State& state)
{
    const std::string& text = LabelText();
    if (KeywordCrcPortable(text.data(), 0, uint32_t(text.size())) != KeywordCrcBitwise(text)) {
        state.SkipWithError("the table form differs from the bit-by-bit definition");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(KeywordCrcPortable(text.data(), 0, uint32_t(text.size())));
    SetBytes(state);
}
BENCHMARK(BM_KeywordCrcPortable);

void BM_KeywordCrcBitwiseBaseline(benchmark::State& state)
{
    const std::string& text = LabelText();
    for (auto _ : state)
        benchmark::DoNotOptimize(KeywordCrcBitwise(text));
    SetBytes(state);
}
BENCHMARK(BM_KeywordCrcBitwiseBaseline);

void BM_ZlibCrc32Baseline(benchmark::State& state)
{
    const std::string& text = LabelText();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
    SetBytes(state);
}
BENCHMARK(BM_ZlibCrc32Baseline);

const int Ratios = [] {
    AddBenchRatio("keyword check value / its bit-by-bit definition", "BM_KeywordCrcTable",
                  "BM_KeywordCrcBitwiseBaseline");
    AddBenchRatio("keyword check value / zlib's crc32 of the same bytes", "BM_KeywordCrcTable",
                  "BM_ZlibCrc32Baseline", "at least 1x: another check value of the same bytes");
    AddBenchRatio("keyword check value through tables alone / zlib's crc32", "BM_KeywordCrcPortable",
                  "BM_ZlibCrc32Baseline", "where the processor has no carry-less multiply");
    return 0;
}();

} // namespace
