// Saving a label that holds the largest picture a label may hold: one
// graphic of 9,999 x 9,999 dots of sparse noise (a dot in sixteen set at
// random, as a noisy scan gives; 12.5 MB of rows), as the Save command does
// it (the picture's rows taken out, packed, written after the header into a
// new file beside the label file, which then replaces it), against writing
// the same bytes into the same file with a plain buffered write. Before
// timing, the baseline's bytes are the file the save wrote. "peak_MB": how
// much the process's resident set grows by at its peak during a save.
//
// What bounds it: packing the rows, which gives exactly the stream of the
// chained search (LzCodecBench), most of it building the rows' suffix array.
// Taking the rows out of the picture, the label text and the file cost a few
// hundredths of the save.
#include "bench/support/BenchRatios.h"
#include "bench/support/ProcessTempPath.h"
#include "bench/support/ResidentPeak.h"
#include "label/BitmapScanLines.h"
#include "label/FormLabel.h"
#include "label/LabelWriter.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/rtl/Conversions.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

namespace {

const benchsupport::TProcessTempPath LabelFile("varnimo-bench-largest-picture", ".vnl");

const std::string& LabelPath()
{
    static const std::string path = LabelFile.Path().string();
    return path;
}

TFormLabel* LargestPictureLabel()
{
    static std::unique_ptr<TImage> picture;
    static TFormLabel* label = [] {
        Application->Initialize();
        auto* made = new TFormLabel(Application);
        ActiveLabel = made;
        picture = std::make_unique<TImage>(nullptr);
        TBitmapScanLines rows(*picture->GetPicture()->GetBitmap());
        rows.SetMonochromeSize(9999, 9999);
        std::mt19937 random(5);
        for (int y = 0; y < 9999; ++y) {
            unsigned char* line = rows.ScanLine(y);
            for (int x = 0; x < 9999; ++x)
                if (random() % 16 == 0)
                    line[x / 8] &= (unsigned char)~(0x80 >> (x % 8));
        }
        ObjectProperties graphic;
        graphic.ResetObject(false);
        graphic.SetType(otGraphic);
        graphic.SetWidth(100);
        graphic.SetHeight(100);
        graphic.SourceImage = picture.get();
        made->AddObject(0, 0, graphic);
        return made;
    }();
    return label;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The label file as the save writes it, made once.
const std::string& SavedBytes()
{
    static const std::string bytes = [] {
        LargestPictureLabel();
        WriteLabel(nullptr, UTF8Decode(LabelPath()), wmSave);
        return FileBytes(LabelPath());
    }();
    return bytes;
}

template <typename Step> void TimeOnWallClock(benchmark::State& state, Step step)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SavedBytes().size()));
    state.counters["file_MB"] = double(SavedBytes().size()) / 1e6;
}

void BM_SaveLargestPicture(benchmark::State& state)
{
    SavedBytes();
    bool saved = true;
    int64_t peak = 0;
    TimeOnWallClock(state, [&] {
        peak = ResidentPeakOf([&] { saved = WriteLabel(nullptr, UTF8Decode(LabelPath()), wmSave) && saved; });
    });
    if (!saved || FileBytes(LabelPath()) != SavedBytes()) {
        state.SkipWithError("the save did not write the same file");
        return;
    }
    state.counters["peak_MB"] = double(peak) / 1e6;
}
BENCHMARK(BM_SaveLargestPicture)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesBaseline(benchmark::State& state)
{
    const std::string& bytes = SavedBytes();
    auto write = [&] {
        std::ofstream out(LabelPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    };
    write();
    if (FileBytes(LabelPath()) != bytes) {
        state.SkipWithError("the plain write did not write the same file");
        return;
    }
    TimeOnWallClock(state, write);
}
BENCHMARK(BM_WriteSameBytesBaseline)->UseManualTime()->Unit(benchmark::kMillisecond);

const int Ratios =
    AddBenchRatio("saving a label with a 9,999 x 9,999 picture of sparse noise / writing its bytes",
                  "BM_SaveLargestPicture", "BM_WriteSameBytesBaseline",
                  "within a few seconds: packing the rows is nearly all of it");

} // namespace
