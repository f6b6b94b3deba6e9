// Label text both ways for a label of 100 objects with pictures (graphics,
// texts and barcodes in PC fonts, shapes), each against a baseline in the
// same run:
// - reading the label file into a label window, against splitting the same
//   bytes into lines at CR LF (the least any reader of label text does);
// - writing it as a label file (pictures drawn at printer resolution and
//   packed) and as a copy (raw pictures, no drawing);
// - writing its print text (the writer's print mode, about 147 KB with 70
//   pictures), against the floor of the same bytes from the pictures' 1-bit
//   rows made ready beforehand: the header and object lines and each
//   picture packed, nothing drawn. Before timing, the floor's bytes are
//   checked to be the print text's. Warm: the label, its fonts and its
//   barcodes' settings were used before, as when a label on screen is printed.
//
// What bounds the print text: drawing the 30 texts and 10 barcodes at
// printer resolution, a fresh picture of each (its pages are new to the
// process each time: about a fifth of the time is the kernel handing them
// out), the barcode's own steps (a 24-bit working picture, its average
// brightness, the threshold into the barcode's picture, that picture drawn
// into the object's), and packing all 70 pictures (about a quarter, the
// floor's own work). Turning pictures to one bit, six tenths of the time
// before, is now a few hundredths: at 16 pixels a step (MonochromeBench). On
// this machine the print text took 18 to 26 ms before and takes 10.6 to
// 11.4 ms now, in runs of the two side by side.
#include "bench/support/BenchRatios.h"
#include "label/BitmapScanLines.h"
#include "label/FormLabel.h"
#include "label/GraphicData.h"
#include "label/LabelScriptReader.h"
#include "label/LabelWriter.h"
#include "label/VariableText.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

ObjectProperties Record(int type, float x, float y, float width, float height)
{
    ObjectProperties r;
    r.ResetObject(false);
    r.SetType(type);
    r.SetX(x);
    r.SetY(y);
    r.SetWidth(width);
    r.SetHeight(height);
    r.SetLineWidth(0.4f);
    return r;
}

// A 1-bit picture like a dithered photograph: a shaded disc with grain.
std::unique_ptr<TImage> Photo(int width, int height, unsigned seed)
{
    auto image = std::make_unique<TImage>(nullptr);
    TBitmapScanLines rows(*image->GetPicture()->GetBitmap());
    rows.SetMonochromeSize(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = x - width / 2.0, dy = y - height / 2.0;
            const double shade = (dx * dx + dy * dy) / (width * width / 4.0);
            if (double(random() % 1000) / 1000 > shade)
                rows.ScanLine(y)[x / 8] &= (unsigned char)~(0x80 >> (x % 8));
        }
    return image;
}

// The label: 40 graphics, 30 texts, 10 barcodes and 20 shapes and lines.
TFormLabel* BenchLabel()
{
    static TFormLabel* label = [] {
        Application->Initialize();
        auto* made = new TFormLabel(Application);
        ActiveLabel = made;
        made->Title = "Benchmark";
        for (int i = 0; i < 40; ++i) {
            std::unique_ptr<TImage> picture = Photo(160 + i, 120, unsigned(i));
            ObjectProperties graphic = Record(otGraphic, float(i % 5) * 10, float(i / 5) * 10, 13, 10);
            graphic.SourceImage = picture.get();
            made->AddObject(0, 0, graphic);
        }
        for (int i = 0; i < 30; ++i) {
            ObjectProperties text = Record(otText, 1, float(i) * 3, 10, 3);
            text.SetText("Best before @DAY_OF_MONTH_2@/@MONTH_2@ lot " + std::to_string(i));
            text.SetFont(i % 3 == 0 ? "INTERNAL2" : "Liberation Sans");
            text.SetSize(8 + i % 5);
            made->AddObject(0, 0, text);
        }
        for (int i = 0; i < 10; ++i) {
            ObjectProperties barcode = Record(otBarcode, 2, float(i) * 12, 40, 10);
            barcode.SetBarType(19);
            barcode.SetText("VARNIMO-" + std::to_string(1000 + i));
            barcode.SetFont("Liberation Sans");
            barcode.SetSize(8);
            barcode.SetBarWidth(2);
            barcode.SetReadable(1);
            made->AddObject(0, 0, barcode);
        }
        for (int i = 0; i < 20; ++i)
            made->AddObject(0, 0, Record(i % 6 == 5 ? otLine : i % 6, float(i), float(i), 5 + float(i), 4));
        for (ObjectProperties& object : made->Objects)
            object.Selected = 1;
        return made;
    }();
    return label;
}

std::string Written(int32_t mode)
{
    TVariableTextAnswers answers(mode == wmPrint);
    TLabelTextString text;
    WriteLabelText(*BenchLabel(), text, mode, answers);
    return text.Text;
}

const std::string& LabelFile()
{
    static const std::string text = Written(wmSave);
    return text;
}

const std::string& CopyText()
{
    static const std::string text = Written(wmCopy);
    return text;
}

const std::string& PrintText()
{
    static const std::string text = Written(wmPrint);
    return text;
}

// The print text cut into what a writer must produce from pictures whose
// 1-bit rows are ready: the text between the pictures, and each picture's rows.
struct TReadyPrint {
    std::vector<std::string> Texts; // one more than Rows
    std::vector<std::vector<unsigned char>> Rows;
};

const TReadyPrint& ReadyPrint()
{
    static const TReadyPrint ready = [] {
        TReadyPrint made;
        const std::string& text = PrintText();
        const std::string size = "  DATA_SIZE=", data = "\r\n  DATA=";
        size_t from = 0;
        for (size_t at = text.find(size); at != std::string::npos; at = text.find(size, from)) {
            made.Texts.push_back(text.substr(from, at - from));
            const size_t digits = at + size.size(), end = text.find(data, digits);
            const size_t packed = std::stoul(text.substr(digits, end - digits));
            const auto* bytes = reinterpret_cast<const unsigned char*>(text.data() + end + data.size());
            std::vector<unsigned char> rows(1 << 24);
            rows.resize(size_t(LZ_Uncompress(bytes, rows.data(), uint32_t(packed), uint32_t(rows.size()))));
            made.Rows.push_back(std::move(rows));
            from = end + data.size() + packed;
        }
        made.Texts.push_back(text.substr(from));
        return made;
    }();
    return ready;
}

// The floor of writing the print text: the same bytes from ready 1-bit rows,
// each packed and put between the texts.
std::string PrintTextFromReadyRows()
{
    const TReadyPrint& ready = ReadyPrint();
    TLabelTextString text;
    for (size_t i = 0; i < ready.Rows.size(); ++i) {
        text.WriteLabelText(ready.Texts[i]);
        WriteGraphicDataPacked(text, ready.Rows[i].data(), uint32_t(ready.Rows[i].size()));
    }
    text.WriteLabelText(ready.Texts.back());
    return text.Text;
}

size_t SplitLines(std::string_view text)
{
    size_t lines = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        ++lines;
        benchmark::DoNotOptimize(
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 2;
    }
    return lines;
}

void Read(benchmark::State& state, const std::string& text, uint8_t mode)
{
    BenchLabel();
    auto* label = new TFormLabel(Application);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadLabelScript(*label, text, mode));
        state.PauseTiming();
        for (int slot = 0; slot < MaxLabelObjects; ++slot)
            label->DeleteObject(slot);
        state.ResumeTiming();
    }
    delete label;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void Split(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitLines(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void ReadLabelFile(benchmark::State& state)
{
    Read(state, LabelFile(), smOpen);
}
void ReadCopy(benchmark::State& state)
{
    Read(state, CopyText(), smPaste);
}
void SplitLabelFile(benchmark::State& state)
{
    Split(state, LabelFile());
}
void SplitCopy(benchmark::State& state)
{
    Split(state, CopyText());
}
void WriteLabelFile(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Written(wmSave));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LabelFile().size()));
}
void WriteCopy(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Written(wmCopy));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CopyText().size()));
}

// Warm: the label's pictures, fonts and barcodes have been drawn before, as
// when a label that is on screen is printed.
void WritePrintText(benchmark::State& state)
{
    if (Written(wmPrint) != PrintTextFromReadyRows()) {
        state.SkipWithError("the floor does not write the same print text");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Written(wmPrint));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PrintText().size()));
    state.SetLabel(std::to_string(ReadyPrint().Rows.size()) + " pictures, " +
                   std::to_string(PrintText().size() / 1024) + " KB");
}
void PrintTextFromReadyRowsFloor(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintTextFromReadyRows());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(PrintText().size()));
}

} // namespace

const int Ratios = [] {
    AddBenchRatio("print text of a label with pictures and PC-font texts / its floor", "WritePrintText",
                  "PrintTextFromReadyRowsFloor",
                  "a floor: the same bytes from ready 1-bit rows; ours draws each text and barcode "
                  "at printer resolution and turns it to 1 bit");
    AddBenchRatio("reading a label file / splitting it into lines", "ReadLabelFile", "SplitLabelFile",
                  "a floor: the least any reader does");
    AddBenchRatio("reading a copy / splitting it into lines", "ReadCopy", "SplitCopy", "a floor");
    return 0;
}();

BENCHMARK(WritePrintText)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintTextFromReadyRowsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(SplitLabelFile);
BENCHMARK(ReadLabelFile)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteLabelFile)->Unit(benchmark::kMillisecond);
BENCHMARK(SplitCopy);
BENCHMARK(ReadCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteCopy)->Unit(benchmark::kMillisecond);
